// The skin widget in a host window: what a skin shows once loaded, and how
// loads fail.

#include <X11/keysym.h>

#include "SkinUITestSupport.h"
#include "Vexlo/DataModel/Objects/Action.h"

using namespace SkinUITest;
using GUITest::PumpUntil;

namespace {

TEST(SkinWidget, BackgroundColourFillsTheSkinsSize) {
  CLoadedSkin skin(400, 300);
  ASSERT_TRUE(skin.LoadText(Skin(R"(background_color="#204060" width="300" height="200")", "")));
  EXPECT_TRUE(skin.widget.IsLoaded());
  ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(150, 100) == 0x204060u; }));
  EXPECT_EQ(300, skin.widget.GetSize().width);
  EXPECT_EQ(200, skin.widget.GetSize().height);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {299, 0}, {0, 199}, {299, 199}})
    EXPECT_EQ(0x204060u, skin.host.GetPixel(x, y)) << x << "," << y;
  // Nothing beyond the skin's size.
  EXPECT_NE(0x204060u, skin.host.GetPixel(300, 100));
  EXPECT_NE(0x204060u, skin.host.GetPixel(150, 200));
  skin.Shot("skin-background-color");
}

// A background image tiles only with "repeat", and then the skin keeps its
// size from its content; without it the skin takes the image's size.
TEST(SkinWidget, BackgroundImageTilesOrGivesTheSize) {
  constexpr uint32_t kLeft = 0xC02020, kRight = 0x20A040;
  for (const bool repeat : {true, false}) {
    SCOPED_TRACE(repeat ? "repeat" : "once");
    CLoadedSkin skin(200, 100);
    WriteImage(skin.folder, "bg.png", 20, 10, [](int x, int) { return x < 10 ? kLeft : kRight; });
    const std::string attributes = std::string(R"(background_image="bg.png")") + (repeat ? R"( repeat="true")" : "");
    ASSERT_TRUE(skin.LoadText(Skin(attributes, R"(<WIDGET width="50" height="25"/>)")));
    ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(5, 5) == kLeft; }));
    if (repeat) {
      EXPECT_EQ(50, skin.widget.GetSize().width);
      EXPECT_EQ(25, skin.widget.GetSize().height);
      EXPECT_EQ(kRight, skin.host.GetPixel(15, 5));
      EXPECT_EQ(kLeft, skin.host.GetPixel(25, 15));
      EXPECT_EQ(kRight, skin.host.GetPixel(35, 24));
      EXPECT_EQ(kLeft, skin.host.GetPixel(45, 24));
    } else {
      EXPECT_EQ(20, skin.widget.GetSize().width);
      EXPECT_EQ(10, skin.widget.GetSize().height);
      EXPECT_EQ(kRight, skin.host.GetPixel(15, 5));
      EXPECT_NE(kLeft, skin.host.GetPixel(25, 5));
    }
    skin.Shot(repeat ? "skin-background-repeat" : "skin-background-image");
  }
}

// Right clicks and Control-clicks on the background run the owner's
// action unless the skin turns them off.
TEST(SkinWidget, RightClicksRunTheOwnersActionUnlessTheSkinTurnsThemOff) {
  CCountCommand count;
  int& runs = count.count;
  DataModel::Objects::CAction ownerAction(&count, false);
  for (const bool off : {false, true}) {
    SCOPED_TRACE(off ? "off" : "owner's");
    runs = 0;
    CLoadedSkin skin(100, 100);
    skin.widget.SetDefaultRightClickAction(&ownerAction);
    ASSERT_TRUE(skin.LoadText(Skin(std::string(R"(width="80" height="80" background_color="#808080")") +
                                       (off ? R"( right_click_action="")" : ""),
                                   "")));
    ASSERT_TRUE(PumpUntil([&] { return skin.host.GetPixel(40, 40) == 0x808080u; }));
    // Apart, so that no two clicks make a double click.
    skin.host.Click(3, 40, 40);
    GUITest::Settle();
    skin.host.Click(1, 10, 70);
    GUITest::Settle();
    skin.host.KeyDown(XK_Control_L);
    skin.host.Click(1, 70, 10);
    skin.host.KeyUp(XK_Control_L);
    if (off) {
      GUITest::Settle();
      EXPECT_EQ(0, runs);
    } else {
      EXPECT_TRUE(PumpUntil([&] { return runs == 2; }));
      GUITest::Settle();
      EXPECT_EQ(2, runs);
    }
  }
}

TEST(SkinWidget, MissingFileFailsBothStepsAndResetsTheParser) {
  CLoadedSkin skin(100, 100);
  const std::string path = skin.folder.Path() + "/absent.xml";
  EXPECT_EQ(nullptr, skin.widget.PreParseSkin(path.c_str()));
  EXPECT_FALSE(skin.widget.SetSkinFilePath(GUI::GetViewOfXWindow(skin.host.GetWindow()), path.c_str(), true));
  EXPECT_FALSE(skin.widget.IsLoaded());
  EXPECT_FALSE(skin.widget.IsCreated());
  // No handler of the failed load is left on the parser.
  skin.widget.GetMessageLog().Clear();
  skin.widget.GetParser().ParseString("<SKIN><COLUMN/></SKIN>");
  EXPECT_TRUE(HasMessage(skin.widget.GetMessageLog(), "Skipping 'SKIN': unknown tag"));
}

TEST(SkinWidget, WarningsAloneDoNotFailTheLoad) {
  CLoadedSkin skin(100, 100);
  ASSERT_TRUE(skin.LoadText(Skin("", R"(<WIDGET cursor="c.cur" width="10" height="10"/>)")));
  EXPECT_TRUE(skin.widget.IsLoaded());
}

}  // namespace
