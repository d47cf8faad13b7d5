#pragma once
// What the skin UI suites share: skin documents written into a temporary
// folder, a skin widget loaded into a host window of the private X server,
// and a plain receiver of a skin (no native widget) for the tests of the
// SKIN element and of the element handler that need no window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/PNGTestFiles.h"
#include "SkinUI/StubSkinWidget.h"
#include "TestSupport/GUITestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/AppEngine/GUISkinData.h"
#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIFactory.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/ResourcesManager.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/Runtime/TypeInfo.h"

namespace SkinUITest {

using namespace Vexlo;
using namespace Vexlo::AppEngine;

inline std::string Skin(const std::string& attributes, const std::string& content) {
  return "<SKIN " + attributes + ">" + content + "</SKIN>";
}

// An opaque RGB image whose pixel colours (0xRRGGBB) the function gives.
template <class Color>
std::string WriteImage(const TempFolder& folder, const std::string& name, int width, int height, Color color) {
  GraphicsTesting::CPNGSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colorType = PNG_COLOR_TYPE_RGB;
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte> row;
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = color(x, y);
      row.insert(row.end(), {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                             static_cast<png_byte>(rgb)});
    }
    spec.rows.push_back(row);
  }
  const std::string path = folder.Write(name, "");
  EXPECT_TRUE(GraphicsTesting::WritePNG(path, spec));
  return path;
}

// Counts its runs.
class CCountCommand : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// A writable parameter of a loaded skin's model, or null.
inline ParamKind::W* FindParam(CGUISkinWidget& widget, const char* id) {
  Runtime::IDynamicObject* object = widget.GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(id);
  return object ? static_cast<ParamKind::W*>(object->GetMember(Runtime::TTypeInfo<ParamKind::W>::kTypeId))
                : nullptr;
}

// The messages of a log, in order.
inline std::vector<std::string> MessagesOf(const CoreUtilities::CMemMessageLog& log) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < log.GetCount(); ++i) texts.emplace_back(log.GetMessageText(static_cast<int>(i)));
  return texts;
}

inline bool HasMessage(const CoreUtilities::CMemMessageLog& log, const std::string& text) {
  for (const std::string& message : MessagesOf(log))
    if (message.find(text) != std::string::npos)
      return true;
  return false;
}

// A factory over a stub receiver, as a skin widget holds one.
struct CFactoryRig {
  CStubSkinWidget widget;
  CSkinParser parser{&widget.log};
  CSkinUIFactory factory{&widget.log, parser, widget, GUI::CResourcesManager::GetInstance(), nullptr};

  // From an empty skin data, as a skin widget's load starts.
  bool Parse(const std::string& document) {
    widget.log.Clear();
    factory.ResetHandlerState();
    widget.data.Clear();
    return factory.ParseSkinString(document.c_str(), nullptr);
  }
  CSkinUIElementsHandler& Handler() { return factory.GetElementsHandler(); }
  uint32_t Errors() const { return widget.log.GetMessagesCount(Core::IMessageLog::kError); }
};

// A skin widget in a host window of its own, its load report off.
class CLoadedSkin {
 public:
  CLoadedSkin(int width, int height) : host(width, height) { widget.SetShowLoadReport(false); }
  ~CLoadedSkin() { widget.Destroy(); }

  // Both passes, as the owner runs them; false when the widget was not
  // created.
  bool Load(const std::string& path) {
    if (!host.IsValid())
      return false;
    widget.PreParseSkin(path.c_str());
    return widget.SetSkinFilePath(GUI::GetViewOfXWindow(host.GetWindow()), path.c_str(), true);
  }
  bool LoadText(const std::string& document) { return Load(folder.Write("skin.xml", document)); }
  CGUISkinData& Data() { return dynamic_cast<CGUISkinData&>(widget.GetSkinUI()); }
  // Saved only when a folder is asked for (VEXLO_SCREENSHOTS).
  void Shot(const std::string& name) {
    const std::string shots = GUITest::ScreenshotFolder();
    if (!shots.empty()) {
      GUITest::Settle();
      EXPECT_TRUE(host.SaveScreenshot(shots + "/" + name + ".png"));
    }
  }

  TempFolder folder;
  GUITest::CHostWindow host;
  CGUISkinWidget widget;
};

}  // namespace SkinUITest
