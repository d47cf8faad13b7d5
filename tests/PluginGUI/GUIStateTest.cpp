// The interface's part of the plug-in state: what it writes, how stored
// skin paths travel, what a read changes, and that a state whose skin
// cannot be shown here goes back unchanged.

#include "PluginGUI/SkinGUITestSupport.h"
#include "TestSupport/FunctionCommand.h"

using namespace SkinGUITest;

namespace {


std::string ReadText(const Serialization::IReadDataStream& state, const char* name) {
  char* text = nullptr;
  if (!state.ReadString(name, text)) return "<absent>";
  std::string value = text != nullptr ? text : "";
  delete[] text;
  return value;
}

std::string ReadFlag(const Serialization::IReadDataStream& state, const char* name) {
  bool value = false;
  if (!state.ReadBool(name, value)) return "<absent>";
  return value ? "true" : "false";
}

Serialization::CMemDataObject OwnSkinState(const std::string& skinFile, int version = 1) {
  Serialization::CMemDataObject state;
  if (version >= 0) state.WriteInt("version", version);
  state.WriteBool("useDefault", false);
  state.WriteString("skinFile", skinFile.c_str());
  return state;
}

TEST(GUIState, WritesTheSkinInPortableForm) {
  CScriptedUser user;
  CGUIRig rig;
  rig.Connect();
  const struct {
    const char* name;
    std::string path;  // empty: the global skin
    std::string stored;
  } cases[] = {
      {"global skin", "", "<absent>"},
      {"factory skin", rig.root / "data/Skins/Dark/dark.xml", "%FACTORY_SKINS_PATH%/Dark/dark.xml"},
      {"user skin", rig.root / "user/Skins/mine.xml", "%USER_SKINS_PATH%/mine.xml"},
      {"elsewhere", rig.root / "elsewhere/skin.xml", rig.root / "elsewhere/skin.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.path.empty()) rig.gui.SetSkinFile(c.path.c_str());
    const auto state = rig.State();
    int32_t version = 0;
    EXPECT_TRUE(state->ReadInt("version", version));
    EXPECT_EQ(version, 1);
    EXPECT_EQ(ReadFlag(*state, "useDefault"), c.path.empty() ? "true" : "false");
    EXPECT_EQ(ReadText(*state, "skinFile"), c.stored);
    EXPECT_EQ(ReadFlag(*state, "changedSincePresetLoaded"), c.path.empty() ? "false" : "true");
    EXPECT_TRUE(state->HasValue("skin"));
    // Read back by another interface, the path is the one written.
    CAudioPluginSkinGUI other;
    other.SetConnections(&rig.connections);
    other.DeSerialize(*state);
    EXPECT_EQ(std::string(other.GetSkinFilePath()),
              c.path.empty() ? std::string(rig.paths.GetDefaultSkinFilePath()) : c.path);
  }
}

TEST(GUIState, ReadsStoredPathsAndTheModifiedFlag) {
  CScriptedUser user;
  CGUIRig rig;
  rig.Connect();
  const std::string dataFolder = rig.gui.GetDataFolder();
  const struct {
    const char* name;
    int version;  // -1: none stored
    std::string stored;
    std::string expected;
  } cases[] = {
      {"user placeholder", 1, "%USER_SKINS_PATH%/a.xml", rig.root / "user/Skins/a.xml"},
      {"factory placeholder", 1, "%FACTORY_SKINS_PATH%/b/c.xml", rig.root / "data/Skins/b/c.xml"},
      {"relative path", 1, "Skins//x.xml", dataFolder + (dataFolder.back() == '/' ? "" : "/") + "Skins/x.xml"},
      {"absolute path", -1, "/opt/skins/y.xml", "/opt/skins/y.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serialization::CMemDataObject state = OwnSkinState(c.stored, c.version);
    state.WriteBool("changedSincePresetLoaded", true);
    rig.gui.ClearModified();
    int notified = 0;
    TestSupport::CFunctionCommand counter([&] { ++notified; });
    rig.gui.GetModifiedChangedEvent().AddListener(&counter);
    rig.gui.DeSerialize(state);
    rig.gui.GetModifiedChangedEvent().RemoveListenerAll(&counter);
    EXPECT_EQ(std::string(rig.gui.GetSkinFilePath()), c.expected);
    EXPECT_FALSE(rig.gui.UsesDefaultSkin());
    // Only a versioned state carries the flag.
    EXPECT_EQ(rig.gui.IsPresetModified(), c.version > 0);
    EXPECT_EQ(notified, c.version > 0 ? 1 : 0);
  }
  // "useDefault" true ignores the stored path.
  Serialization::CMemDataObject global = OwnSkinState("/opt/skins/y.xml");
  global.WriteBool("useDefault", true);
  rig.gui.DeSerialize(global);
  EXPECT_TRUE(rig.gui.UsesDefaultSkin());
  EXPECT_EQ(std::string(rig.gui.GetSkinFilePath()), rig.paths.GetDefaultSkinFilePath());
}

// Read before the editor opens, a state only sets the fields; the next
// Open loads its skin. Read while shown, an equal skin is not reloaded.
TEST(GUIState, ReadingLoadsOnlyWhenShownAndOnlyAnotherSkin) {
  CScriptedUser user;
  CGUIRig rig;
  const std::string green = rig.WriteSkin("green.xml", kGreen, 200, 100);
  const std::string red = rig.WriteSkin("red.xml", kRed, 200, 100);
  rig.Connect();
  rig.gui.DeSerialize(OwnSkinState(green));
  EXPECT_FALSE(rig.gui.GetSkinWidget().IsCreated());
  int loads = 0;
  TestSupport::CFunctionCommand counter([&] {
    if (rig.gui.GetSkinWidget().IsLoaded()) ++loads;
  });
  rig.gui.GetSkinWidget().GetLoadedChangedEvent().AddListener(&counter);
  ASSERT_TRUE(rig.Open());
  EXPECT_TRUE(rig.Shows(kGreen));
  EXPECT_EQ(loads, 1);
  rig.gui.DeSerialize(OwnSkinState(green));
  EXPECT_EQ(loads, 1);
  rig.gui.DeSerialize(OwnSkinState(red));
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(rig.Shows(kRed));
  // Closed, a state naming another skin waits for the next Open.
  rig.gui.Close();
  rig.gui.DeSerialize(OwnSkinState(green));
  EXPECT_EQ(loads, 2);
  ASSERT_TRUE(rig.Open());
  EXPECT_EQ(loads, 3);
  EXPECT_TRUE(rig.Shows(kGreen));
  rig.gui.GetSkinWidget().GetLoadedChangedEvent().RemoveListenerAll(&counter);
  EXPECT_TRUE(user.transcript.empty());
}

// A project saved with a skin this machine does not have: the editor shows
// the global skin, and the project's state goes back as it came, whatever
// the path held.
TEST(GUIState, AStateWhoseSkinCannotBeShownIsWrittenBackAsRead) {
  const std::string huge(1 << 20, 'k');
  const struct {
    const char* name;
    std::string skinFile;
  } cases[] = {
      {"missing skin", "%USER_SKINS_PATH%/Gone/gone.xml"},
      {"a folder", "%USER_SKINS_PATH%/"},
      {"a megabyte of path", huge},
      {"not UTF-8", "/tmp/\xff\xfe\xc3(skin.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool open : {false, true}) {
      SCOPED_TRACE(open ? "opened" : "closed");
      CScriptedUser user;
      CGUIRig rig;
      rig.WriteSkin("data/Skins/default.xml", kGreen, 200, 100);
      rig.Connect();
      Serialization::CMemDataObject stored = OwnSkinState(c.skinFile);
      stored.WriteBool("changedSincePresetLoaded", true);
      Serialization::CMemDataObject skinState;
      skinState.WriteInt("version", 2);
      stored.WriteObject("skin", skinState);
      rig.gui.DeSerialize(stored);
      if (open) {
        ASSERT_TRUE(rig.Open());
        EXPECT_TRUE(rig.Shows(kGreen));
        ASSERT_FALSE(user.transcript.empty());
        EXPECT_EQ(user.transcript.front(),
                  "box: Could not load skin. Please choose a valid skin file or cancel. | Error");
      }
      const auto written = rig.State();
      EXPECT_EQ(ReadText(*written, "skinFile"), c.skinFile);
      EXPECT_EQ(ReadFlag(*written, "useDefault"), "false");
      EXPECT_EQ(ReadFlag(*written, "changedSincePresetLoaded"), "true");
      int32_t version = 0;
      EXPECT_TRUE(written->ReadInt("version", version));
      EXPECT_TRUE(written->HasValue("skin"));
    }
  }
}

// Once the user picks a skin, the state is what is shown again.
TEST(GUIState, APickedSkinReplacesTheUnshownState) {
  CScriptedUser user;
  CGUIRig rig;
  const std::string picked = rig.WriteSkin("user/Skins/picked.xml", kRed, 200, 100);
  rig.Connect();
  rig.gui.DeSerialize(OwnSkinState("/nowhere/skin.xml"));
  user.WillChoose(picked);
  ASSERT_TRUE(rig.Open());
  EXPECT_TRUE(rig.Shows(kRed));
  EXPECT_EQ(ReadText(*rig.State(), "skinFile"), "%USER_SKINS_PATH%/picked.xml");
}

}  // namespace
