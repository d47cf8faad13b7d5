#pragma once
// What the settings dialog suites share: parameter lists, a user who lets
// the dialog show and hands its window to a script, pixels and screenshots
// of a dialog's window, and the interface connected to a MIDI controller,
// the default settings and the preset's MIDI-default flags.

#include <memory>
#include <string>
#include <vector>

#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/GUI/PluginSettingsDialog.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace SettingsTest {

using namespace Vexlo;
using Audio::Plugin::CPluginSettingsDialog;
using Audio::Plugin::IMIDICCSetting;

// Parameters named "<prefix> 1", "<prefix> 2", ... ranging 0 to 10 in Hz.
class CTestParams : public Containers::IVector<Audio::Plugin::Connections::CaptureParam> {
 public:
  CTestParams(int count, const std::string& prefix) {
    for (int i = 0; i < count; ++i) {
      auto& param = params_.emplace_back(std::make_unique<DataModel::Objects::CCaptureParam>());
      param->GetInfo().SetName((prefix + " " + std::to_string(i + 1)).c_str());
      param->GetInfo().SetUnit("Hz");
      param->GetInfo().SetMaxValue(10.0);
    }
  }
  int GetCount() const override { return static_cast<int>(params_.size()); }
  const Audio::Plugin::Connections::CaptureParam& GetItem(int i) const override {
    return *params_[static_cast<size_t>(i)];
  }
  Audio::Plugin::Connections::CaptureParam& GetItem(int i) override { return *params_[static_cast<size_t>(i)]; }

 private:
  std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params_;
};

// The descriptions of a parameter list, as the default settings take them.
class CTestInfos : public Containers::IConstVector<DataModel::Objects::IConstParamInfo> {
 public:
  explicit CTestInfos(const CTestParams& params) {
    for (int i = 0; i < params.GetCount(); ++i)
      infos_.push_back(std::make_unique<DataModel::Objects::CParamInfo>(params.GetItem(i).GetInfo()));
  }
  int GetCount() const override { return static_cast<int>(infos_.size()); }
  const DataModel::Objects::IConstParamInfo& GetItem(int i) const override { return *infos_[static_cast<size_t>(i)]; }

 private:
  std::vector<std::unique_ptr<DataModel::Objects::CParamInfo>> infos_;
};

// A click on the box as its handler makes it: one edit gesture.
inline void Tick(DataModel::GUIWidgets::CGUISysParamCheckBox& box, bool on) {
  DataModel::Controls::CParamControl& control = box.GetControl();
  control.BeginCapture();
  control.SetPosition(on ? 1.0 : 0.0);
  control.EndCapture();
}

inline Window XWindowOf(GUI::CWindow& window) {
  GUI::CX11Window* native = GUI::CX11Window::FromHandle(window.GetNativeHandle());
  return native != nullptr ? native->GetXWindow() : 0;
}

// The pixel of a window of ours as the server holds it, 0xRRGGBB.
inline uint32_t PixelOf(GUI::CWindow& window, int x, int y) {
  Display* display = GUI::CX11Display::Get().GetDisplay();
  XSync(display, False);
  XImage* image = XGetImage(display, XWindowOf(window), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFFFF;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

// The pixel at a point of a widget of the window.
inline uint32_t PixelOfWidget(GUI::CWindow& window, GUI::IWidget& widget, int x, int y) {
  Core::C2DPoint point(x, y);
  GUI::WidgetToScreen(widget, point);
  const Core::C2DPoint origin = window.GetPosition();
  return PixelOf(window, point.x - origin.x, point.y - origin.y);
}

inline void Shot(GUI::CWindow& window, const std::string& name) {
  const std::string folder = GUITest::ScreenshotFolder();
  if (folder.empty()) return;
  GUITest::Settle();
  EXPECT_TRUE(GUITest::SaveWindowScreenshot(GUI::CX11Display::Get().GetDisplay(), XWindowOf(window),
                                            folder + "/" + name + ".png"));
}

// What a window manager sends when the close button is clicked.
inline void SendDeleteWindow(GUI::CWindow& window) {
  Display* display = GUI::CX11Display::Get().GetDisplay();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = XWindowOf(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, XWindowOf(window), False, NoEventMask, &event);
  XSync(display, False);
}

// Lets every modal run show and keeps the settings dialog that runs; file
// dialogs are answered as SkinGUITest's user does, with the request kept.
class CDialogUser : public SkinGUITest::CScriptedUser {
 public:
  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    if (request.kind == GUI::EModalKind::kModalRun)
      dialog = dynamic_cast<CPluginSettingsDialog*>(static_cast<GUI::CWindow*>(const_cast<void*>(request.subject)));
    return CScriptedUser::Answer(request, answer);
  }
  bool Run(const GUI::Dialogs::CFileDialogRequest& request, Core::CCharString& path) override {
    fileRequests.emplace_back(std::string(request.folder), std::string(request.file));
    return CScriptedUser::Run(request, path);
  }
  int GetNestedLoopDeadlineMs() override { return 15000; }

  CPluginSettingsDialog* dialog = nullptr;
  std::vector<std::pair<std::string, std::string>> fileRequests;
};

// The interface with four input and two output parameters, each with its
// MIDI CC setting, the preset's MIDI-default flags off, and a skin.
struct CSettingsRig : SkinGUITest::CGUIRig {
  explicit CSettingsRig(int inputs = 4, int outputs = 2)
      : inputParams(inputs, "In"), outputParams(outputs, "Out"), midi(inputs, outputs) {
    connections.midiController = &midi;
    connections.midiInputUsesDefaults = &inputDefaults;
    connections.midiOutputUsesDefaults = &outputDefaults;
    connections.inputParams = &inputParams;
    connections.outputParams = &outputParams;
    connections.productInfo = &product;
    globalSkin = WriteSkin("data/Skins/default.xml", SkinGUITest::kBlue, 120, 80);
    ownSkin = WriteSkin("user/Skins/own.xml", SkinGUITest::kRed, 120, 80);
    settings.SetSkinFile(globalSkin.c_str());
    settings.SetParameterInfos(CTestInfos(inputParams), CTestInfos(outputParams));
  }
  ~CSettingsRig() {
    gui.Close();
    gui.SetConnections(nullptr);
  }
  IMIDICCSetting& Input(int k) { return midi.GetInputSettings().GetItem(k); }
  IMIDICCSetting& Output(int k) { return midi.GetOutputSettings().GetItem(k); }

  Audio::DSP::CFilterProductInfo product{"Acme Audio", "Plate", "1.0"};
  CTestParams inputParams;
  CTestParams outputParams;
  Audio::Plugin::CMIDIController midi;
  Core::TValue<bool> inputDefaults{false};
  Core::TValue<bool> outputDefaults{false};
  std::string globalSkin;
  std::string ownSkin;
};

}  // namespace SettingsTest
