// The interface's connections: what each one brings, what a null set takes
// away, and the options that switch actions off.

#include "PluginGUI/SkinGUITestSupport.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"

using namespace SkinGUITest;

namespace {

TEST(GUIConnections, ANullSetTakesAwayWhatTheSetBrought) {
  CScriptedUser user;
  Serialization::CIncrementalHistoryManager history;
  int idles = 0;
  TestSupport::CFunctionCommand idle([&] { ++idles; });
  CGUIRig rig;
  rig.WriteSkin("data/Skins/default.xml", kBlue, 100, 100);
  rig.connections.historyManager = &history;
  rig.connections.guiIdleCommand = &idle;
  rig.Connect();
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  EXPECT_NE(rig.gui.FindAction("Undo"), nullptr);
  EXPECT_NE(rig.gui.FindAction("Redo"), nullptr);
  EXPECT_TRUE(GUITest::PumpUntil([&] { return idles >= 2; }));

  const std::string skin = rig.gui.GetSkinFilePath();
  rig.gui.SetConnections(nullptr);
  EXPECT_EQ(rig.gui.FindAction("Undo"), nullptr);
  EXPECT_EQ(rig.gui.FindAction("Redo"), nullptr);
  EXPECT_EQ(rig.gui.GetSkinFilePath(), skin);
  const int before = idles;
  GUITest::PumpUntil([] { return false; }, 350);
  EXPECT_EQ(idles, before);
}

// Without a state to save, the saving actions stay off whatever the preset.
TEST(GUIConnections, WithoutAStateToSaveTheSaveActionsAreOff) {
  for (const bool saveState : {true, false}) {
    SCOPED_TRACE(saveState ? "state saved" : "no state");
    CScriptedUser user;
    CGUIRig rig;
    rig.connections.options.saveState = saveState;
    rig.Connect();
    EXPECT_EQ(rig.gui.GetSaveAsAction().IsEnabled(), saveState);
    EXPECT_EQ(rig.gui.GetSaveAsUserDefaultAction().IsEnabled(), saveState);
    // No user preset file is current.
    EXPECT_FALSE(rig.gui.GetSaveAction().IsEnabled());
  }
}

}  // namespace
