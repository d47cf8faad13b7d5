// The preset actions and the presets menu over a real plug-in instance:
// preset files in its factory and user folders, its state, its default
// settings.

#include <algorithm>
#include <ostream>

#include "Plugin/PresetsFixture.h"
#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/Serialization/ObjectClipboard.h"
#include "Vexlo/System/Clipboard.h"

using namespace SkinGUITest;

namespace {

// A menu as text: one line per item, sub-menus indented, "-" for a
// separator, "[x]" before a checked item, "(off)" before a disabled one.
void Describe(const GUI::CMenuModel& menu, const std::string& indent, std::vector<std::string>& lines) {
  for (const GUI::CMenuItemModel& item : menu.items) {
    if (item.separator) {
      lines.push_back(indent + "-");
      continue;
    }
    lines.push_back(indent + (item.checked ? "[x] " : "") + (item.enabled ? "" : "(off) ") + item.title.GetString() +
                    (item.subMenu != nullptr ? " >" : ""));
    if (item.subMenu != nullptr) Describe(*item.subMenu, indent + "  ", lines);
  }
}

// The menu up to its first separator: the presets part.
std::vector<std::string> PresetLines(CAudioPluginSkinGUI& gui) {
  GUI::CPopupMenu menu;
  gui.BuildPresetsMenu(menu);
  std::vector<std::string> lines;
  Describe(menu.GetModel(), "", lines);
  std::vector<std::string> presets;
  for (const std::string& line : lines) {
    if (line == "-") break;
    presets.push_back(line);
  }
  return presets;
}

// The presets manager lists folders and files in the order it finds them:
// the menu's shape (numbers, nesting) is compared with the names blanked,
// the names themselves as a sorted list.
struct CMenuShape {
  std::vector<std::string> lines;
  std::vector<std::string> names;
  bool operator==(const CMenuShape&) const = default;
};

CMenuShape ShapeOf(const std::vector<std::string>& lines) {
  CMenuShape shape;
  for (const std::string& line : lines) {
    const size_t text = line.find_first_not_of(' ');
    const bool folder = line.size() > 2 && line.compare(line.size() - 2, 2, " >") == 0;
    if (line.find("(None)") != std::string::npos) {
      shape.lines.push_back(line);
      continue;
    }
    const size_t dash = line.find(" - ");
    const size_t nameAt = dash != std::string::npos ? dash + 3 : text;
    const size_t nameEnd = folder ? line.size() - 2 : line.size();
    shape.names.push_back(line.substr(nameAt, nameEnd - nameAt));
    shape.lines.push_back(line.substr(0, nameAt) + "*" + (folder ? " >" : ""));
  }
  std::sort(shape.names.begin(), shape.names.end());
  return shape;
}

void PrintTo(const CMenuShape& shape, std::ostream* out) {
  for (const std::string& line : shape.lines) *out << "[" << line << "]";
  *out << " names";
  for (const std::string& name : shape.names) *out << " [" << name << "]";
}

class CPresetsRig {
 public:
  explicit CPresetsRig(const char* name) : fixture(name) {
    gui = new CAudioPluginSkinGUI();
    fixture.Options().gui = gui;
  }
  // The instance, once the test has laid out its files.
  CAudioPluginSkinGUI& GUI() {
    fixture.Harness();
    return *gui;
  }

  PluginTesting::PresetsFixture fixture;
  CAudioPluginSkinGUI* gui;  // the instance owns it
};

TEST(PresetsMenu, ListsFoldersAndNumbersThemByBankAndProgram) {
  CScriptedUser user;
  const struct {
    const char* name;
    int channel;
    std::vector<std::string> factory, user;
    std::vector<std::string> expected;
  } cases[] = {
      {"nothing", 0, {}, {}, {"(off) (None)"}},
      {"factory presets, program change off", -1, {"A.preset", "B.preset"}, {}, {"Factory >", "  A", "  B"}},
      {"factory presets, program change on", 0, {"A.preset", "B.preset"}, {},
       {"000 - Factory >", "  000/000 - A", "  000/001 - B"}},
      {"user folders are banks of their own", 3, {}, {"X/x.preset", "Y/y.preset", "p1.preset", "p2.preset", "p3.preset"},
       {"001 - X >", "  001/000 - x", "002 - Y >", "  002/000 - y", "003/000 - p1", "003/001 - p2", "003/002 - p3"}},
      {"an empty user folder", -1, {}, {"Empty/", "p.preset"}, {"Empty >", "  (off) (None)", "p"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPresetsRig rig("presets-menu");
    for (const std::string& file : c.factory) PluginTesting::WriteTextFile(rig.fixture.factory + file, PluginTesting::kStateDocument);
    for (const std::string& file : c.user) {
      if (file.back() == '/')
        std::filesystem::create_directories(rig.fixture.user + file);
      else
        PluginTesting::WriteTextFile(rig.fixture.user + file, PluginTesting::kStateDocument);
    }
    rig.fixture.DefaultSettings().SetProgramChangeChannel(c.channel);
    std::vector<std::string> lines = PresetLines(rig.GUI());
    // The factory folder's own name is the instance's.
    const std::string factoryName = rig.fixture.Presets().GetFactoryPresetsFolder().GetName();
    for (std::string& line : lines) {
      const size_t at = line.find(factoryName + " >");
      if (!factoryName.empty() && at != std::string::npos) line.replace(at, factoryName.size(), "Factory");
    }
    EXPECT_EQ(ShapeOf(lines), ShapeOf(c.expected));
  }
}

// A bank numbers 128 programs; the presets after them carry no number.
TEST(PresetsMenu, PresetsPastTheLastProgramCarryNoNumber) {
  CScriptedUser user;
  CPresetsRig rig("presets-bank");
  for (int i = 0; i < 130; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%03d.preset", i);
    PluginTesting::WriteTextFile(rig.fixture.user + name, PluginTesting::kStateDocument);
  }
  rig.fixture.DefaultSettings().SetProgramChangeChannel(0);
  const std::vector<std::string> lines = PresetLines(rig.GUI());
  ASSERT_EQ(lines.size(), 130u);
  EXPECT_EQ(lines[0].substr(0, 10), "001/000 - ");
  EXPECT_EQ(lines[127].substr(0, 10), "001/127 - ");
  EXPECT_EQ(lines[128].find(" - "), std::string::npos);
  EXPECT_EQ(lines[129].find(" - "), std::string::npos);
  EXPECT_EQ(ShapeOf(lines).names.back(), "p129");
}

TEST(PresetsMenu, ChoosesTheProgramChangeChannel) {
  CScriptedUser user;
  CPresetsRig rig("presets-channel");
  rig.GUI();
  // The instance's connections with default settings that count their
  // saves.
  CTestPaths paths(rig.fixture.factory);
  CCountingSettings settings(paths, nullptr);
  settings.SetProgramChangeChannel(3);
  Audio::Plugin::CGUIConnections connections;
  connections.CopyFrom(&rig.fixture.Presets().GetGUIConnections());
  connections.defaultSettings = &settings;
  rig.gui->SetConnections(&connections);
  GUI::CPopupMenu menu;
  rig.gui->BuildPresetsMenu(menu);
  const GUI::CMenuModel* channels = nullptr;
  int channelsIndex = -1;
  for (size_t i = 0; i < menu.GetModel().items.size(); ++i)
    if (menu.GetModel().items[i].title == "MIDI Program Change") {
      channels = menu.GetModel().items[i].subMenu;
      channelsIndex = static_cast<int>(i);
    }
  ASSERT_NE(channels, nullptr);
  ASSERT_EQ(channels->items.size(), 18u);
  EXPECT_EQ(channels->items[0].title, "Disabled");
  EXPECT_EQ(channels->items[1].title, "All Channels");
  EXPECT_EQ(channels->items[17].title, "Channel 16");
  int checked = 0;
  for (const GUI::CMenuItemModel& item : channels->items) checked += item.checked ? 1 : 0;
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(channels->items[4].checked);
  // Chosen through the menu's own command, as a click does.
  ASSERT_NE(channels->choose, nullptr);
  channels->choose->Execute(17);
  EXPECT_EQ(settings.GetProgramChangeChannel(), 16);
  EXPECT_EQ(settings.saves, 1);
  EXPECT_GE(channelsIndex, 0);
  rig.gui->SetConnections(&rig.fixture.Presets().GetGUIConnections());
}

// The menu pops up over the skin; a preset chosen in it is loaded and is no
// longer modified.
TEST(PresetsMenu, APresetChosenInThePopUpLoads) {
  CScriptedUser user;
  CPresetsRig rig("presets-popup");
  PluginTesting::WriteTextFile(rig.fixture.factory + "Chosen.preset", "<Preset version=\"4\" progName=\"Chosen\"/>");
  CAudioPluginSkinGUI& gui = rig.GUI();
  GUITest::CHostWindow host(200, 100);
  ASSERT_TRUE(gui.Open(reinterpret_cast<void*>(static_cast<uintptr_t>(host.GetWindow()))));
  int menus = 0;
  user.onMenu = [&](const GUI::CMenuBase& menu) {
    ++menus;
    const GUI::CMenuModel* factory = menu.GetModel().items.at(0).subMenu;
    if (factory != nullptr && factory->choose != nullptr) factory->choose->Execute(0);
    return -1;
  };
  gui.MarkModified();
  gui.ShowPresetsMenu();
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(PluginTesting::Text(rig.fixture.Presets().GetCurrentPresetName()), "Chosen");
  EXPECT_FALSE(gui.IsPresetModified());
  gui.Close();
}

TEST(PresetActions, CopyThenPasteRestoresAndOnlyTheSamePackagePastes) {
  CScriptedUser user;
  CPresetsRig rig("presets-clipboard");
  CAudioPluginSkinGUI& gui = rig.GUI();
  rig.fixture.SetParam(1, 0.25);
  gui.CopyPreset();
  EXPECT_TRUE(gui.CanPastePreset());
  rig.fixture.SetParam(1, 0.75);
  gui.PastePreset();
  EXPECT_DOUBLE_EQ(rig.fixture.Param(1), 0.25);

  // Another package's preset: nothing to paste here.
  Serialization::CObjectClipboard clipboard(&System::CClipboard::GetInstance());
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(clipboard.Copy(rig.fixture.Presets(), "Preset_Other_Package_", nullptr));
  EXPECT_FALSE(gui.CanPastePreset());
  rig.fixture.SetParam(1, 0.5);
  gui.PastePreset();
  EXPECT_DOUBLE_EQ(rig.fixture.Param(1), 0.5);
  EXPECT_EQ(user.transcript,
            std::vector<std::string>{"box: Could not paste preset from clipboard. | Paste Preset Error"});
}

// Junk under the preset's own clipboard type is refused whole.
TEST(PresetActions, ClipboardJunkChangesNothing) {
  CScriptedUser user;
  CPresetsRig rig("presets-junk");
  CAudioPluginSkinGUI& gui = rig.GUI();
  rig.fixture.SetParam(1, 0.25);
  gui.CopyPreset();
  // The type the copy used, now holding other data.
  System::CClipboard& system = System::CClipboard::GetInstance();
  Containers::IConstValueIterator<const char*>* formats = system.GetFormats();
  std::string type;
  for (formats->First(); !formats->IsDone(); formats->Next())
    if (std::string(formats->GetValue()).find("Preset_") != std::string::npos) type = formats->GetValue();
  delete formats;
  ASSERT_FALSE(type.empty());
  for (const std::string& junk : {std::string("<ClipboardData><Data><x/></Data></ClipboardData>"), std::string("\x01\x02 not xml")}) {
    ASSERT_TRUE(system.Open());
    ASSERT_TRUE(system.SetData(junk.data(), static_cast<int>(junk.size()), type.c_str()));
    rig.fixture.SetParam(1, 0.75);
    gui.PastePreset();
    EXPECT_DOUBLE_EQ(rig.fixture.Param(1), 0.75);
  }
  EXPECT_EQ(user.transcript, std::vector<std::string>(2, "box: Could not paste preset from clipboard. | Paste Preset Error"));
}

// A load or a save that fails says so and leaves the preset modified.
TEST(PresetActions, FailedLoadsAndSavesSaySoAndKeepThePresetModified) {
  CScriptedUser user;
  CPresetsRig rig("presets-failures");
  CAudioPluginSkinGUI& gui = rig.GUI();
  const std::string junk = rig.fixture.user + "junk.preset";
  PluginTesting::WriteTextFile(junk, "not a preset");
  // A preset file cut in the middle.
  const std::string cut = rig.fixture.user + "cut.preset";
  ASSERT_TRUE(rig.fixture.Presets().SavePresetFile(cut.c_str()));
  const auto size = std::filesystem::file_size(cut);
  std::filesystem::resize_file(cut, size / 2);
  // A file where a folder should be: no one can write below it.
  const std::string blocked = rig.fixture.user + "blocked";
  PluginTesting::WriteTextFile(blocked, "");
  const struct {
    const char* name;
    void (CAudioPluginSkinGUI::*action)();
    std::string choice;
    std::vector<std::string> transcript;
  } cases[] = {
      {"load", &CAudioPluginSkinGUI::LoadPresetFromFile, junk,
       {"dialog: Load Preset", "box: Could not load preset file. Invalid preset file. | Load Preset Error"}},
      {"cut preset", &CAudioPluginSkinGUI::LoadPresetFromFile, cut,
       {"dialog: Load Preset", "box: Could not load preset file. Invalid preset file. | Load Preset Error"}},
      {"save as", &CAudioPluginSkinGUI::SavePresetAs, blocked + "/new.preset",
       {"dialog: Save Preset As", "box: Could not save preset file. | Save Preset Error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    user.transcript.clear();
    gui.MarkModified();
    user.WillChoose(c.choice);
    (gui.*c.action)();
    EXPECT_EQ(user.transcript, c.transcript);
    EXPECT_TRUE(gui.IsPresetModified());
  }
  // A save that works makes the preset unmodified.
  user.transcript.clear();
  user.WillChoose(rig.fixture.user + "saved.preset");
  gui.SavePresetAs();
  EXPECT_FALSE(gui.IsPresetModified());
  EXPECT_TRUE(std::filesystem::exists(rig.fixture.user + "saved.preset"));
}

}  // namespace
