#pragma once
// What the plug-in GUI suites share: a user who answers the interface's
// message boxes and file dialogs from a script and writes down what they
// showed, file locations under a scratch folder with factory and user skins
// folders, and the interface open in a host window of the private X server.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport/GUITestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace SkinGUITest {

using namespace Vexlo;
using Audio::Plugin::CAudioPluginSkinGUI;

// Message boxes are answered with OK, file dialogs with the next scripted
// path (an empty one cancels, as does an empty script). The transcript
// holds "box: <message> | <heading>" and "dialog: <title>".
class CScriptedUser : public GUI::IModalResponder, public GUI::Dialogs::IFileDialogProvider {
 public:
  CScriptedUser() {
    GUI::SetModalResponder(this);
    GUI::Dialogs::SetFileDialogProvider(this);
  }
  ~CScriptedUser() override {
    GUI::SetModalResponder(nullptr);
    GUI::Dialogs::SetFileDialogProvider(nullptr);
  }
  CScriptedUser(const CScriptedUser&) = delete;
  CScriptedUser& operator=(const CScriptedUser&) = delete;

  void WillChoose(const std::string& path) { choices.push_back(path); }

  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    if (request.kind == GUI::EModalKind::kMenu && onMenu) {
      answer = onMenu(*static_cast<const GUI::CMenuBase*>(request.subject));
      return true;
    }
    if (request.kind == GUI::EModalKind::kModalRun && onModalRun)
      onModalRun(*const_cast<GUI::CWindow*>(static_cast<const GUI::CWindow*>(request.subject)));
    if (request.kind != GUI::EModalKind::kMessageBox) return false;
    const auto* box = static_cast<const GUI::CMessageBoxDescription*>(request.subject);
    transcript.push_back(std::string("box: ") + (box->message ? box->message : "") + " | " +
                         (box->title ? box->title : ""));
    answer = 0;
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 5000; }
  bool Run(const GUI::Dialogs::CFileDialogRequest& request, Core::CCharString& path) override {
    transcript.push_back(std::string("dialog: ") + (request.title ? request.title : ""));
    if (choices.empty()) return false;
    const std::string choice = choices.front();
    choices.pop_front();
    path = choice.c_str();
    return !choice.empty();
  }

  std::vector<std::string> transcript;
  std::deque<std::string> choices;
  // Answers a pop-up menu: the index chosen among its own items.
  std::function<int(const GUI::CMenuBase&)> onMenu;
  // Told of a window about to run modally (which then runs, within the
  // deadline).
  std::function<void(GUI::CWindow&)> onModalRun;
};

// Factory content in "<root>/data/" (skins in "Skins/", the manual, the
// about skin in "About/", the legal folder "Legal/"), user skins in
// "<root>/user/Skins/", preferences in "<root>/prefs/".
class CTestPaths : public Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CTestPaths(const std::string& root) {
    defaultSkinFile = (root + "/data/Skins/default.xml").c_str();
    factorySkinsFolder = (root + "/data/Skins/").c_str();
    factoryPresetsFolder = (root + "/data/Presets/").c_str();
    userSkinsFolder = (root + "/user/Skins/").c_str();
    userPresetsFolder = (root + "/user/Presets/").c_str();
    userDataFolder = (root + "/user/").c_str();
    userPreferencesFolder = (root + "/prefs/").c_str();
    globalPreferencesFile = (root + "/prefs/global.pref").c_str();
    manualFile = (root + "/data/Manual.pdf").c_str();
    aboutFile = (root + "/data/About/about.xml").c_str();
    legalFolder = (root + "/data/Legal/").c_str();
  }
};

class CCountingSettings : public Audio::Plugin::CAudioPluginDefaultSettings {
 public:
  CCountingSettings(const Audio::Plugin::IAudioPluginDataPath& paths, const char* dataFolder)
      : CAudioPluginDefaultSettings(paths, dataFolder) {}
  bool Save() override {
    ++saves;
    return CAudioPluginDefaultSettings::Save();
  }
  int saves = 0;
};

inline constexpr const char* kRed = "#C02020";
inline constexpr const char* kGreen = "#20A040";
inline constexpr const char* kBlue = "#2040C0";
inline constexpr const char* kYellow = "#C0C020";

inline std::string SkinText(const std::string& color, int width, int height, const std::string& content = "") {
  return "<SKIN background_color=\"" + color + "\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\">" + content + "</SKIN>";
}

inline uint32_t ColorValue(const std::string& color) { return static_cast<uint32_t>(std::stoul(color.substr(1), nullptr, 16)); }

// An interface connected to the scratch locations and default settings, and
// a host window to open it in.
class CGUIRig {
 public:
  CGUIRig(int width = 400, int height = 300)
      : paths(root.Path()), settings(paths, (root.Path() + "/data").c_str()), host(width, height) {
    for (const char* folder : {"data/Skins", "user/Skins", "prefs"})
      std::filesystem::create_directories(root / folder);
    connections.dataPath = &paths;
    connections.defaultSettings = &settings;
  }
  ~CGUIRig() { gui.Close(); }

  // A skin file with a background colour and size, under the root.
  std::string WriteSkin(const std::string& relative, const std::string& color, int width, int height,
                        const std::string& content = "") {
    return Write(relative, SkinText(color, width, height, content));
  }
  std::string Write(const std::string& relative, const std::string& text) {
    const std::string path = root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void Connect() { gui.SetConnections(&connections); }
  bool Open() { return gui.Open(reinterpret_cast<void*>(static_cast<uintptr_t>(host.GetWindow()))); }
  uint32_t Pixel(int x, int y) { return host.GetPixel(x, y); }
  bool Shows(const std::string& color, int x = 5, int y = 5) {
    return GUITest::PumpUntil([&] { return host.GetPixel(x, y) == ColorValue(color); });
  }
  void Shot(const std::string& name) {
    const std::string shots = GUITest::ScreenshotFolder();
    if (shots.empty()) return;
    GUITest::Settle();
    EXPECT_TRUE(host.SaveScreenshot(shots + "/" + name + ".png"));
  }
  // The GUI state as the internals would store it.
  std::unique_ptr<Serialization::CMemDataObject> State() {
    auto state = std::make_unique<Serialization::CMemDataObject>();
    gui.Serialize(*state);
    return state;
  }
  Runtime::IDynamicObject* Published(const char* id) {
    return gui.GetSkinWidget().GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(id);
  }

  TempFolder root;
  CTestPaths paths;
  CCountingSettings settings;
  Audio::Plugin::CGUIConnections connections;
  GUITest::CHostWindow host;
  CAudioPluginSkinGUI gui;
};

}  // namespace SkinGUITest
