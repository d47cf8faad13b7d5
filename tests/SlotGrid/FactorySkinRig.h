#pragma once
// The factory skins of the source tree (Resources/) shown by an edition
// made in this process, as its module makes it: the interface is connected
// to the running instance's own objects, with the factory files read from
// the tree and the user's files in a scratch folder. Both edition suites
// (the instrument's and the effect's) run the same checks on it.

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PluginGUI/SkinGUITestSupport.h"
#include "VSTPlugin/TestHost.h"
#include "Vexlo/AppEngine/GUISkinAboutDialog.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/GUI/X11/X11Window.h"
#include "tools/VSTRender/RenderChunk.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Runtime/TypeInfo.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

#ifndef VEXLO_RESOURCES_DIR
#error "VEXLO_RESOURCES_DIR names the tree's Resources folder"
#endif

namespace FactorySkinTesting {

using namespace Vexlo;
using VSTPluginTesting::CTestHost;
namespace VST2 = Platform::VST2;

inline std::string ResourcePath(const std::string& relative) { return std::string(VEXLO_RESOURCES_DIR) + "/" + relative; }

inline std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Factory content from the tree, the user's folders in the scratch root.
class CTreePaths : public Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CTreePaths(const std::string& root) {
    defaultSkinFile = ResourcePath("Skins/default.xml").c_str();
    factorySkinsFolder = ResourcePath("Skins/").c_str();
    aboutFile = ResourcePath("About/about.xml").c_str();
    factoryPresetsFolder = (root + "/data/Presets/").c_str();
    userSkinsFolder = (root + "/user/Skins/").c_str();
    userPresetsFolder = (root + "/user/Presets/").c_str();
    userDataFolder = (root + "/user/").c_str();
    userPreferencesFolder = (root + "/prefs/").c_str();
    globalPreferencesFile = (root + "/prefs/global.pref").c_str();
  }
};

// What the edition's metered channels make of the private outputs: two per
// metered input, then two per metered output.
struct CEditionMeters {
  int inputs;
  int outputs;
};

class CFactorySkinRig {
 public:
  explicit CFactorySkinRig(int width = 1100, int height = 700)
      : paths(root.Path()), settings(paths, VEXLO_RESOURCES_DIR), window(width, height) {
    for (const char* folder : {"user/Skins", "prefs"}) std::filesystem::create_directories(root / folder);
    effect = VexloExt::VSTPlugin::VSTPluginEntry(&CTestHost::Callback);
    if (effect == nullptr) return;
    VSTPluginTesting::Start(effect);
    connections.CopyFrom(&Plug().GetInternals().GetGUIConnections());
    connections.dataPath = &paths;
    connections.defaultSettings = &settings;
    gui.SetConnections(&connections);
  }
  ~CFactorySkinRig() {
    gui.Close();
    gui.SetConnections(nullptr);
    if (effect != nullptr) VSTPluginTesting::Close(effect);
  }
  CFactorySkinRig(const CFactorySkinRig&) = delete;
  CFactorySkinRig& operator=(const CFactorySkinRig&) = delete;

  VexloExt::VSTPlugin::CVSTPlug& Plug() {
    return *static_cast<VexloExt::VSTPlugin::CVSTPlug*>(static_cast<VexloExt::VSTPlugin::CVSTEffectBase*>(effect->object));
  }
  bool Open() { return gui.Open(reinterpret_cast<void*>(static_cast<uintptr_t>(window.GetWindow()))); }
  Runtime::IDynamicObject* Published(const std::string& id) {
    return gui.GetSkinWidget().GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(id.c_str());
  }
  AppEngine::ParamKind::R* Param(const std::string& id) {
    Runtime::IDynamicObject* object = Published(id);
    return object == nullptr ? nullptr
                             : static_cast<AppEngine::ParamKind::R*>(
                                   object->GetMember(Runtime::TTypeInfo<AppEngine::ParamKind::R>::kTypeId));
  }
  // The errors and warnings the last load left in the skin's log.
  std::vector<std::string> Complaints() { return ComplaintsOf(gui); }
  static std::vector<std::string> ComplaintsOf(Audio::Plugin::CAudioPluginSkinGUI& interface) {
    return ComplaintsOf(interface.GetSkinWidget());
  }
  static std::vector<std::string> ComplaintsOf(AppEngine::CGUISkinWidget& skin) {
    std::vector<std::string> found;
    CoreUtilities::CMemMessageLog& log = skin.GetMessageLog();
    for (int i = 0; i < static_cast<int>(log.GetCount()); ++i) {
      const int type = log.GetMessageType(i);
      if (type == Core::IMessageLog::kError || type == Core::IMessageLog::kWarning)
        found.push_back(std::string(type == Core::IMessageLog::kError ? "error: " : "warning: ") + log.GetMessageText(i));
    }
    return found;
  }
  uint32_t Pixel(int x, int y) { return window.GetPixel(x, y); }
  // Where a screenshot of that name goes ("" when none is asked for): the
  // two editions' suites run side by side, each file names its edition.
  std::string ShotPath(const std::string& name) {
    const std::string shots = GUITest::ScreenshotFolder();
    if (shots.empty()) return shots;
    std::string edition;
    const char* product = connections.GetProductInfo() != nullptr ? connections.GetProductInfo()->GetName() : nullptr;
    for (const char* c = product != nullptr ? product : ""; *c != '\0'; ++c) {
      const auto letter = static_cast<unsigned char>(*c);
      if (std::isalnum(letter))
        edition += static_cast<char>(std::tolower(letter));
      else if (letter == ' ' && !edition.empty() && edition.back() != '-')
        edition += '-';
    }
    return shots + "/factory-" + edition + "-" + name + ".png";
  }
  void Shot(const std::string& name) {
    const std::string path = ShotPath(name);
    if (path.empty()) return;
    GUITest::Settle();
    EXPECT_TRUE(window.SaveScreenshot(path));
  }
  // Pumps the interface, with the host's idle calls that run the
  // instance's main-thread work, until the condition holds.
  bool PumpUntil(const std::function<bool()>& condition) {
    return GUITest::PumpUntil([&] {
      VSTPluginTesting::Dispatch(effect, VST2::effEditIdle);
      return condition();
    });
  }
  // A host parameter (normalised, as a host sets it).
  void SetHostParameter(int index, float value) { effect->setParameter(effect, index, value); }

  TempFolder root;
  CTreePaths paths;
  SkinGUITest::CCountingSettings settings;
  CTestHost host;
  VST2::AEffect* effect = nullptr;
  Audio::Plugin::CGUIConnections connections;
  GUITest::CHostWindow window;
  Audio::Plugin::CAudioPluginSkinGUI gui;
};

// Every object identifier a skin file names in its attributes, without
// the ones it declares itself and without those built from variables.
inline std::set<std::string> NamedIds(const std::string& text) {
  std::set<std::string> declared;
  const std::regex declaration(R"re(<(?:STRING|PARAM|FORMULA_PARAM|ACTION|SLOT_ACTION)\s[^>]*?\bid="([^"]+)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
    declared.insert((*it)[1]);
  std::set<std::string> named;
  const std::regex reference(R"re(\b[a-z_]*_ids?="([^"]*)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
    std::stringstream items((*it)[1].str());
    for (std::string item; std::getline(items, item, ';');)
      if (!item.empty() && item.find('$') == std::string::npos && declared.count(item) == 0) named.insert(item);
  }
  return named;
}

}  // namespace FactorySkinTesting

namespace FactorySkinTesting {

inline std::string ParamName(CFactorySkinRig& rig, const std::string& id) {
  AppEngine::ParamKind::R* param = rig.Param(id);
  return param == nullptr ? std::string("<not published>") : std::string(param->GetInfo().GetName());
}

// The default skin loads without an error or a warning, and every object it
// names is one the running instance or the interface publishes.
inline void CheckDefaultSkinLoadsCleanly(const CEditionMeters& meters) {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
  EXPECT_EQ(std::filesystem::path(rig.gui.GetSkinWidget().GetSkinFilePath()),
            std::filesystem::path(ResourcePath("Skins/default.xml")));
  EXPECT_EQ(rig.Complaints(), std::vector<std::string>{});
  EXPECT_EQ(user.transcript, std::vector<std::string>{});

  const std::set<std::string> named = NamedIds(ReadText(ResourcePath("Skins/default.xml")));
  EXPECT_GT(named.size(), 80u);
  for (const std::string& id : named) EXPECT_NE(rig.Published(id), nullptr) << id;

  // The DSP inputs come after the host's bypass.
  const std::pair<const char*, const char*> inputs[] = {
      {"dsp.input1", "Columns"},     {"dsp.input2", "Rows"},
      {"dsp.input3", "Mix"},        {"dsp.input4", "In Gain"},     {"dsp.input5", "Out Gain"},
      {"dsp.input8", "Power 1"},    {"dsp.input40", "Control 01"}, {"dsp.input79", "Control 40"},
      {"dsp.input87", "Solo 8"}};
  for (const auto& [id, name] : inputs) {
    EXPECT_EQ(named.count(id), 1u) << id;
    EXPECT_EQ(ParamName(rig, id), name) << id;
  }
  // The meters' outputs, built from the edition's channel counts.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(ParamName(rig, "dsp.private_output" + std::to_string(2 * k)), "In Level " + std::to_string(k + 1));
    EXPECT_EQ(ParamName(rig, "dsp.private_output" + std::to_string(2 * meters.inputs + 2 * k)),
              "Out Level " + std::to_string(k + 1));
  }
  rig.Shot("default-skin-" + std::to_string(meters.inputs) + "-in");
}

}  // namespace FactorySkinTesting

namespace FactorySkinTesting {

// An area of the rig's window read from the server at once (a pixel at a
// time is too slow for a scan on a loaded machine).
class CScreenArea {
 public:
  CScreenArea(CFactorySkinRig& rig, int x, int y, int width, int height) : x_(x), y_(y) {
    Display* display = rig.window.GetDisplay();
    XSync(display, False);
    image_ = XGetImage(display, rig.window.GetWindow(), x, y, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), AllPlanes, ZPixmap);
  }
  ~CScreenArea() {
    if (image_ != nullptr) XDestroyImage(image_);
  }
  CScreenArea(const CScreenArea&) = delete;
  CScreenArea& operator=(const CScreenArea&) = delete;
  // 0xRRGGBB at a window position inside the area; 0xFFFFFFFF when unread.
  uint32_t At(int x, int y) const {
    return image_ == nullptr ? 0xFFFFFFFF : static_cast<uint32_t>(XGetPixel(image_, x - x_, y - y_) & 0xFFFFFF);
  }

 private:
  XImage* image_ = nullptr;
  int x_, y_;
};

// The default skin's grid on screen: cell (c, r) lies at a fixed step from
// the first; its fill tells an active cell from a dimmed one.
class CGridOnScreen {
 public:
  static constexpr uint32_t kActive = 0x27333F;
  static constexpr uint32_t kDimmed = 0x17212A;
  static constexpr uint32_t kLoaded = 0x2D5544;
  static constexpr int kStepX = 88, kStepY = 34;

  explicit CGridOnScreen(CFactorySkinRig& rig) : rig_(rig) {}
  // The first pixel of an empty cell's fill, in reading order: inside
  // cell (0, 0), which is always active.
  bool Find() {
    return GUITest::PumpUntil([&] {
      const CScreenArea corner(rig_, 0, 0, 200, 200);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
          if (corner.At(x, y) == kActive) {
            x0_ = x + 4;
            y0_ = y + 4;
            return true;
          }
      return false;
    });
  }
  uint32_t Fill(int c, int r) { return rig_.Pixel(X(c), Y(r)); }
  // A point inside cell (c, r), near its top left corner.
  int X(int c) const { return x0_ + kStepX * c; }
  int Y(int r) const { return y0_ + kStepY * r; }
  // "a" for an active cell, "-" for a dimmed one, "?" otherwise; a row a line.
  std::string Map() {
    std::string map;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const uint32_t fill = Fill(c, r);
        map += fill == kActive ? 'a' : fill == kDimmed ? '-' : '?';
      }
      map += '\n';
    }
    return map;
  }

 private:
  CFactorySkinRig& rig_;
  int x0_ = 0, y0_ = 0;
};

// "Columns" C runs the input column, the C - 2 middle ones and the output
// column; "Rows" R their first R rows. The rest is dimmed.
inline std::string ExpectedGrid(int columns, int rows) {
  std::string map;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) map += r < rows && (c == 0 || c == 7 || c <= columns - 2) ? 'a' : '-';
    map += '\n';
  }
  return map;
}

inline void CheckGridFollowsColumnsAndRows() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  CGridOnScreen grid(rig);
  ASSERT_TRUE(grid.Find());
  // The defaults: three columns, two rows.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return grid.Map() == ExpectedGrid(3, 2); })) << grid.Map();
  // Host parameters 1 and 2 ("Columns", "Rows", 1 to 8) after the bypass.
  const std::pair<int, int> sizes[] = {{5, 3}, {8, 8}, {1, 1}, {2, 5}};
  for (const auto& [columns, rows] : sizes) {
    rig.SetHostParameter(1, static_cast<float>(columns - 1) / 7.0f);
    rig.SetHostParameter(2, static_cast<float>(rows - 1) / 7.0f);
    EXPECT_TRUE(GUITest::PumpUntil([&] { return grid.Map() == ExpectedGrid(columns, rows); }))
        << columns << " x " << rows << "\n" << grid.Map();
    if (columns == 5) rig.Shot("default-skin-5x3");
  }
}

}  // namespace FactorySkinTesting

namespace FactorySkinTesting {

// "About" shows the about skin in its modal box, filled with the product
// and the shown skin, without a complaint; its "Close" closes the box.
inline void CheckAboutShowsTheAboutSkin() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  ASSERT_NE(rig.connections.productInfo, nullptr);
  AppEngine::CGUISkinAboutDialog* dialog = nullptr;
  std::vector<std::string> complaints;
  std::map<std::string, std::string> defines;
  std::vector<std::string> unpublished;
  user.onModalRun = [&](GUI::CWindow& window) {
    dialog = dynamic_cast<AppEngine::CGUISkinAboutDialog*>(&window);
    if (dialog == nullptr) return;
    complaints = CFactorySkinRig::ComplaintsOf(dialog->GetSkinWidget());
    Containers::INamedAttributes& given =
        dialog->GetSkinWidget().GetFactory().GetElementsHandler().GetModelFactory().GetDefines();
    for (const char* name : {"SOFTWARE_NAME", "SKIN_NAME", "SKIN_AUTHOR", "SKIN_ENGINE_VERSION"})
      defines[name] = given.GetValue(name) != nullptr ? given.GetValue(name) : "<none>";
    for (const std::string& id : NamedIds(ReadText(ResourcePath("About/about.xml"))))
      if (dialog->GetSkinWidget().GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(id.c_str()) == nullptr)
        unpublished.push_back(id);
  };
  Display* display = rig.window.GetDisplay();
  const auto aboutWindow = [&]() -> Window {
    GUI::CX11Window* native = dialog != nullptr ? GUI::CX11Window::FromHandle(dialog->GetNativeHandle()) : nullptr;
    return native != nullptr ? native->GetXWindow() : 0;
  };
  bool drawn = false;
  GUITest::CScript script({[&] {
                             const Window window = aboutWindow();
                             XWindowAttributes attributes{};
                             if (window == 0 || !XGetWindowAttributes(display, window, &attributes) ||
                                 attributes.map_state != IsViewable)
                               return false;
                             XImage* image = XGetImage(display, window, 2, 2, 1, 1, AllPlanes, ZPixmap);
                             if (image == nullptr) return false;
                             drawn = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0x1E2A36;
                             XDestroyImage(image);
                             return drawn;
                           },
                           [&] {
                             const std::string shot = rig.ShotPath("about-box");
                             if (!shot.empty()) {
                               EXPECT_TRUE(GUITest::SaveWindowScreenshot(display, aboutWindow(), shot));
                             }
                             // What its "Close" button runs.
                             Runtime::IDynamicObject* close =
                                 dialog->GetSkinWidget().GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(
                                     "CloseWindow");
                             auto* action = close == nullptr ? nullptr
                                                             : static_cast<DataModel::Objects::IConstAction*>(close->GetMember(
                                                                   Runtime::TTypeInfo<DataModel::Objects::IConstAction>::kTypeId));
                             EXPECT_NE(action, nullptr);
                             if (action != nullptr) const_cast<DataModel::Objects::IConstAction*>(action)->Execute();
                             return true;
                           }});
  const auto start = std::chrono::steady_clock::now();
  rig.gui.DisplayAbout();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
  EXPECT_TRUE(script.Finished());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(complaints, std::vector<std::string>{});
  EXPECT_EQ(unpublished, std::vector<std::string>{});
  EXPECT_EQ(defines["SOFTWARE_NAME"], rig.connections.productInfo->GetName());
  EXPECT_EQ(defines["SKIN_NAME"], "Default");
  EXPECT_EQ(defines["SKIN_AUTHOR"], rig.connections.productInfo->GetVendorName());
  EXPECT_EQ(defines["SKIN_ENGINE_VERSION"], "2.0");
  // The about box, not the text box.
  EXPECT_EQ(user.transcript, std::vector<std::string>{});
}

// The generic editor of a plug-in without one: connected, as the slot
// gives it, to the plug-in's description, process information and input
// parameters only (the running instance stands in for the hosted plug-in);
// a knob drag moves its parameter.
inline void CheckGenericEditorShowsEveryParameter() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig(700, 900);
  ASSERT_NE(rig.effect, nullptr);
  Audio::Plugin::CGUIConnections only;
  only.productInfo = rig.connections.productInfo;
  only.processInfo = rig.connections.processInfo;
  only.inputParams = rig.connections.inputParams;
  Audio::Plugin::CAudioPluginSkinGUI editor;
  editor.SetPollingMode(true);
  editor.SetConnections(&only);
  editor.SetSkinFile(ResourcePath("GenericEditor/generic.xml").c_str());
  ASSERT_TRUE(editor.Open(reinterpret_cast<void*>(static_cast<uintptr_t>(rig.window.GetWindow()))));
  ASSERT_TRUE(editor.GetSkinWidget().IsLoaded());
  EXPECT_EQ(CFactorySkinRig::ComplaintsOf(editor), std::vector<std::string>{});
  const int count = only.inputParams->GetCount();
  ASSERT_GT(count, 80);
  Runtime::IDynamicObject* first = nullptr;
  for (int i = 0; i < count; ++i) {
    Runtime::IDynamicObject* object =
        editor.GetSkinWidget().GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(
            ("dsp.input" + std::to_string(i)).c_str());
    EXPECT_NE(object, nullptr) << i;
    if (i == 0) first = object;
  }
  ASSERT_NE(first, nullptr);
  const std::string shot = rig.ShotPath("generic-editor");
  if (!shot.empty()) {
    GUITest::Settle();
    EXPECT_TRUE(rig.window.SaveScreenshot(shot));
  }
  // A drag down on the first row's fourth knob, "Mix" (100 % by default),
  // moves its value.
  Runtime::IDynamicObject* mixObject =
      editor.GetSkinWidget().GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject("dsp.input3");
  auto* mix = mixObject == nullptr ? nullptr
                                   : static_cast<AppEngine::ParamKind::R*>(
                                         mixObject->GetMember(Runtime::TTypeInfo<AppEngine::ParamKind::R>::kTypeId));
  ASSERT_NE(mix, nullptr);
  EXPECT_STREQ(mix->GetInfo().GetName(), "Mix");
  const double before = mix->GetValue();
  rig.window.MovePointer(320, 46);
  GUITest::Settle();
  rig.window.Press(1);
  for (int step = 1; step <= 6; ++step) {
    rig.window.MovePointer(320, 46 + 6 * step);
    GUITest::Settle();
  }
  rig.window.Release(1);
  EXPECT_TRUE(rig.PumpUntil([&] { return mix->GetValue() < before; })) << mix->GetValue();
  editor.Close();
  editor.SetConnections(nullptr);
}

}  // namespace FactorySkinTesting

namespace FactorySkinTesting {

inline std::string StringValue(CFactorySkinRig& rig, const std::string& id) {
  Runtime::IDynamicObject* object = rig.Published(id);
  auto* text = object == nullptr ? nullptr
                                 : static_cast<AppEngine::StringKind::R*>(
                                       object->GetMember(Runtime::TTypeInfo<AppEngine::StringKind::R>::kTypeId));
  return text == nullptr || text->GetValue() == nullptr ? std::string("<none>") : std::string(text->GetValue());
}

// A state with a plug-in in one slot and a missing one in another: each
// cell's action shows its slot's state.
inline void CheckCellsShowTheirSlots() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  CGridOnScreen grid(rig);
  ASSERT_TRUE(grid.Find());
  // Before anything is loaded every cell reads "No Plug-in".
  for (int s = 0; s < 64; ++s) EXPECT_EQ(StringValue(rig, "slot" + std::to_string(s) + ".name"), "No Plug-in") << s;
  // Slot 8c + r: column 1, row 1; the output column's first row.
  const std::string chunk = VSTRender::MakeChunk(
      rig.effect, {{9, "/usr/lib/vst/MaFreeverb-vst.so"}, {56, rig.root / "gone/Missing-vst.so"}});
  ASSERT_FALSE(chunk.empty());
  ASSERT_EQ(VSTPluginTesting::Dispatch(rig.effect, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                                       const_cast<char*>(chunk.data())),
            1);
  EXPECT_TRUE(rig.PumpUntil([&] { return grid.Fill(1, 1) == CGridOnScreen::kLoaded; })) << std::hex << grid.Fill(1, 1);
  EXPECT_NE(StringValue(rig, "slot9.name").find("Freeverb"), std::string::npos) << StringValue(rig, "slot9.name");
  AppEngine::ParamKind::R* loaded = rig.Param("slot9.loaded");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetValue(), 1.0);
  AppEngine::ParamKind::R* error = rig.Param("slot56.error");
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(rig.PumpUntil([&] { return error->GetValue() == 1.0; }));
  EXPECT_EQ(StringValue(rig, "slot56.name"), "Plug-In Missing!");
  EXPECT_EQ(grid.Fill(7, 0), CGridOnScreen::kActive);
  EXPECT_EQ(StringValue(rig, "slot0.name"), "No Plug-in");
  rig.Shot("default-skin-slots");
}

}  // namespace FactorySkinTesting

namespace FactorySkinTesting {

// A right click on the panel's background shows the skin menu.
inline void CheckRightClickShowsTheSkinMenu() {
  SkinGUITest::CScriptedUser user;
  std::vector<std::string> titles;
  user.onMenu = [&](const GUI::CMenuBase& menu) {
    for (const GUI::CMenuItemModel& item : menu.GetModel().items)
      if (!item.separator) titles.push_back(item.title.GetString());
    return -1;
  };
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  CGridOnScreen grid(rig);
  ASSERT_TRUE(grid.Find());
  rig.window.Click(3, 4, 300);
  EXPECT_TRUE(rig.PumpUntil([&] { return !titles.empty(); }));
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Preset Skin"), titles.end()) << titles.size();
}

}  // namespace FactorySkinTesting
