// The interface in the host's editor window: the skin drawn at its size,
// the editor following the skin's size, and reopening.

#include "PluginGUI/SkinGUITestSupport.h"
#include "TestSupport/FunctionCommand.h"

using namespace SkinGUITest;

namespace {

TEST(EditorWindow, ShowsTheSkinAtItsSizeInTheHostWindow) {
  CScriptedUser user;
  CGUIRig rig(400, 300);
  rig.WriteSkin("data/Skins/default.xml", kBlue, 300, 200);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.Shows(kBlue, 150, 100));
  EXPECT_EQ(rig.gui.GetSize().width, 300);
  EXPECT_EQ(rig.gui.GetSize().height, 200);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {299, 0}, {0, 199}, {299, 199}})
    EXPECT_EQ(rig.Pixel(x, y), ColorValue(kBlue)) << x << "," << y;
  EXPECT_NE(rig.Pixel(300, 100), ColorValue(kBlue));
  EXPECT_NE(rig.Pixel(150, 200), ColorValue(kBlue));
  EXPECT_TRUE(user.transcript.empty());
  rig.Shot("plugingui-skin-in-host");
}

// However often the skin grows before the GUI thread runs again, the
// editor is resized once and tells the host once.
TEST(EditorWindow, SeveralGrowthsBeforeAPumpMakeOneResize) {
  CScriptedUser user;
  CGUIRig rig(400, 300);
  rig.WriteSkin("data/Skins/default.xml", kBlue, 200, 100);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.Shows(kBlue));
  int notified = 0;
  TestSupport::CFunctionCommand counter([&] { ++notified; });
  rig.gui.GetSizeChangedEvent().AddListener(&counter);
  for (const int width : {220, 240, 260}) rig.gui.GetSkinWidget().SetSize(Core::C2DSize(width, 120));
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(rig.gui.GetSize().width, 200);
  GUITest::PumpUntil([&] { return notified > 0; });
  GUITest::Settle();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(rig.gui.GetSize().width, 260);
  EXPECT_EQ(rig.gui.GetSize().height, 120);
  rig.gui.GetSizeChangedEvent().RemoveListenerAll(&counter);
}

// A host that closes the editor and opens it in another window gets the
// same skin moved there, not a new load.
TEST(EditorWindow, ReopeningMovesTheSkinWithoutReloading) {
  CScriptedUser user;
  CGUIRig rig(400, 300);
  rig.WriteSkin("data/Skins/default.xml", kGreen, 200, 100);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.Shows(kGreen));
  int loadChanges = 0;
  TestSupport::CFunctionCommand counter([&] { ++loadChanges; });
  rig.gui.GetSkinWidget().GetLoadedChangedEvent().AddListener(&counter);
  rig.gui.Close();
  GUITest::CHostWindow second(300, 200);
  ASSERT_TRUE(rig.gui.Open(reinterpret_cast<void*>(static_cast<uintptr_t>(second.GetWindow()))));
  EXPECT_TRUE(GUITest::PumpUntil([&] { return second.GetPixel(100, 50) == ColorValue(kGreen); }));
  EXPECT_EQ(loadChanges, 0);
  rig.gui.GetSkinWidget().GetLoadedChangedEvent().RemoveListenerAll(&counter);
  rig.gui.Close();
  EXPECT_FALSE(rig.gui.Open(nullptr));
}

}  // namespace
