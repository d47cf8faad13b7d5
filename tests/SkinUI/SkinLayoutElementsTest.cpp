// Tables, cells, images and fonts of a skin: their messages, and a skin
// laid out on screen whose pixels are checked where the layout puts each
// image.

#include <string>

#include "SkinUITestSupport.h"

using namespace SkinUITest;

namespace {

TEST(SkinLayoutElements, MisplacedRowsAndFontsWithoutFilesAreReported) {
  CFactoryRig rig;
  EXPECT_FALSE(rig.Parse(Skin("", "<TABLE_ROW/>")));
  EXPECT_TRUE(HasMessage(rig.widget.log, "Cannot TABLE_ROW element outside a TABLE element."));
  EXPECT_FALSE(rig.Parse(Skin("", "<LOAD_FONT/>")));
  EXPECT_TRUE(HasMessage(rig.widget.log, "Cannot load font. \"file\" attribute missing."));
  TempFolder folder;
  const std::string notAFont = folder.Write("broken.ttf", "not a font");
  EXPECT_FALSE(rig.Parse(Skin("", "<LOAD_FONT file=\"" + notAFont + "\"/>")));
  EXPECT_TRUE(HasMessage(rig.widget.log, "Could not load font " + notAFont));
}

// Solid images: red, green, blue, yellow, and a 10 x 10 quartered one.
class SkinLayoutScreen : public ::testing::Test {
 protected:
  std::string Solid(const char* name, uint32_t rgb) {
    return WriteImage(skin.folder, name, 10, 10, [rgb](int, int) { return rgb; });
  }
  std::string Image(const std::string& path, const std::string& more = "") {
    return "<IMAGE image=\"" + path + "\" " + more + "/>";
  }
  uint32_t At(int x, int y) { return skin.host.GetPixel(x, y); }

  CLoadedSkin skin{160, 120};
};

TEST_F(SkinLayoutScreen, CellsTablesAndImagesLandWhereTheLayoutSays) {
  const std::string red = Solid("red.png", 0xff0000), green = Solid("green.png", 0x00ff00),
                    blue = Solid("blue.png", 0x0000ff), yellow = Solid("yellow.png", 0xffff00);
  const std::string quarters = WriteImage(skin.folder, "quarters.png", 10, 10, [](int x, int y) {
    return x < 5 ? (y < 5 ? 0xff0000u : 0x00ff00u) : (y < 5 ? 0x0000ffu : 0xffffffu);
  });
  ASSERT_TRUE(skin.LoadText(Skin(
      "width=\"160\" height=\"120\" layout_type=\"row\"",
      "<CELL layout_type=\"zigzag\">" + Image(red) + Image(green) + "</CELL>"
      "<TABLE height=\"100\">"
      "<TABLE_ROW height=\"25%\">" + Image(blue) + "</TABLE_ROW>"
      "<TABLE_ROW height=\"25\">" + Image(yellow) + "</TABLE_ROW>"
      "<TABLE_ROW>" + Image(red) + "</TABLE_ROW>"
      "</TABLE>" +
      Image(quarters, "repeat=\"true\" width=\"30\" height=\"10\"") +
      Image(quarters, "repeat=\"true\" stretch=\"true\" width=\"40\" height=\"20\"")))) 
      << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  ASSERT_TRUE(GUITest::PumpUntil([&] { return At(40, 55) == 0xff0000u; }));
  skin.Shot("skin-layout-elements");
  // A cell of an unknown layout type is a column.
  EXPECT_EQ(0x00ff00u, At(40, 65));
  // The table's rows: 25% of its 100 pixels, then 25 pixels, each image
  // centred in its row.
  int blueTop = -1, yellowTop = -1;
  for (int y = 119; y >= 0; --y) {
    if (At(50, y) == 0x0000ffu)
      blueTop = y;
    if (At(50, y) == 0xffff00u)
      yellowTop = y;
  }
  ASSERT_GE(blueTop, 0);
  EXPECT_EQ(25, yellowTop - blueTop);
  EXPECT_EQ(0xff0000u, At(50, yellowTop + 25));
  // Tiled over 30 pixels: the quarters again at 10 and 20.
  for (int tile = 0; tile < 3; ++tile) {
    EXPECT_EQ(0xff0000u, At(57 + 10 * tile, 57)) << tile;
    EXPECT_EQ(0xffffffu, At(62 + 10 * tile, 62)) << tile;
  }
  // Stretched (over repeat) to 40 x 20: one quarter per corner.
  EXPECT_EQ(0xff0000u, At(87, 52));
  EXPECT_EQ(0x0000ffu, At(122, 52));
  EXPECT_EQ(0x00ff00u, At(87, 67));
  EXPECT_EQ(0xffffffu, At(122, 67));
}

// The parts are found by their suffixes inserted into the base image's name.
TEST_F(SkinLayoutScreen, AGroupBoxFramesItsSizeWithItsNineParts) {
  for (const char* corner : {"_top_left", "_top_right", "_bottom_left", "_bottom_right"})
    Solid((std::string("frame") + corner + ".png").c_str(), 0xff0000);
  for (const char* edge : {"_top", "_left", "_right", "_bottom"})
    Solid((std::string("frame") + edge + ".png").c_str(), 0x00ff00);
  Solid("frame_center.png", 0x0000ff);
  ASSERT_TRUE(skin.LoadText(Skin("width=\"160\" height=\"120\"",
                                 "<IMAGE_GROUP_BOX image=\"" + skin.folder / "frame.png" +
                                     "\" width=\"100\" height=\"60\" stretch=\"true\"/>")))
      << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  // Centred in the skin: the box spans (30, 30) to (130, 90).
  ASSERT_TRUE(GUITest::PumpUntil([&] { return At(35, 35) == 0xff0000u; })) << std::hex << At(35, 35);
  skin.Shot("skin-group-box");
  EXPECT_EQ(0x00ff00u, At(80, 35));
  EXPECT_EQ(0x00ff00u, At(125, 60));
  EXPECT_EQ(0x0000ffu, At(80, 60));
  EXPECT_EQ(0xff0000u, At(125, 85));
  EXPECT_EQ(0x000000u, At(131, 60));
}

}  // namespace
