// A host that loads its project on another thread while the editor is
// shown: the state waits for the GUI thread, and nothing of it is lost.

#include <thread>

#include "PluginGUI/SkinGUITestSupport.h"

using namespace SkinGUITest;

namespace {

Serialization::CMemDataObject OwnSkin(const std::string& path) {
  Serialization::CMemDataObject state;
  state.WriteInt("version", 1);
  state.WriteBool("useDefault", false);
  state.WriteString("skinFile", path.c_str());
  return state;
}

std::string StoredSkin(CGUIRig& rig) {
  char* text = nullptr;
  const auto state = rig.State();
  if (!state->ReadString("skinFile", text)) return "";
  const std::unique_ptr<char[]> owned(text);
  return text;
}

TEST(SkinGUIThreadsTest, AStateReadOnAnotherThreadWaitsForTheGUIThread) {
  CScriptedUser user;
  CGUIRig rig;
  rig.WriteSkin("data/Skins/default.xml", kGreen, 200, 100);
  const std::string red = rig.WriteSkin("user/Skins/red.xml", kRed, 200, 100);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.Shows(kGreen));
  const Serialization::CMemDataObject state = OwnSkin(red);
  std::thread host([&] {
    rig.gui.SuspendModel();
    rig.gui.DeSerialize(state);
    rig.gui.ResumeModel();
  });
  host.join();
  // Not applied yet, but a save meanwhile writes what was read.
  EXPECT_TRUE(rig.gui.UsesDefaultSkin());
  EXPECT_EQ(StoredSkin(rig), red);
  EXPECT_TRUE(rig.Shows(kRed));
  EXPECT_FALSE(rig.gui.UsesDefaultSkin());
  EXPECT_TRUE(rig.gui.GetSkinWidget().GetSkinUI().GetSkinModel().IsEnabled());
}

// Closing the editor before the GUI thread ran the read applies it then.
TEST(SkinGUIThreadsTest, ClosingBeforeThePostRanKeepsTheRead) {
  CScriptedUser user;
  CGUIRig rig;
  rig.WriteSkin("data/Skins/default.xml", kGreen, 200, 100);
  const std::string red = rig.WriteSkin("user/Skins/red.xml", kRed, 200, 100);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.Shows(kGreen));
  const Serialization::CMemDataObject state = OwnSkin(red);
  std::thread host([&] { rig.gui.DeSerialize(state); });
  host.join();
  rig.gui.Close();
  EXPECT_FALSE(rig.gui.UsesDefaultSkin());
  EXPECT_EQ(std::string(rig.gui.GetSkinFilePath()), red);
  ASSERT_TRUE(rig.Open());
  EXPECT_TRUE(rig.Shows(kRed));
}

}  // namespace
