// The skin widget in a host window: what a skin shows once loaded, and how
// loads fail.

#include "SkinUITestSupport.h"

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
