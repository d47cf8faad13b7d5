// The nine-part frame: where its parts go at a size, what it paints, where
// it catches the mouse and when it lets what lies behind show through.

#include <gtest/gtest.h>

#include <array>

#include "Controls/ImageGraphicsTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ImageGroupBox.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GraphicsTesting::CCanvas;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::Graphics::CColor;

namespace {

// These values are both the part numbers handed to the graphics and the indices into images. They
// run row by row from the top left, so neither their order nor their start at 0 can change on its
// own.
enum { kTopLeft, kTopEdge, kTopRight, kLeftEdge, kCentre, kRightEdge, kBottomLeft, kBottomEdge, kBottomRight };

// Corners red, edges green, the centre blue; each part 10 x 10.
class GroupBoxTest : public ::testing::Test {
 protected:
  // Parts left out of the list keep no image, which is how a test opens a hole in the frame.
  void Give(std::initializer_list<int> parts) {
    for (int part : parts) {
      const bool corner = part == kTopLeft || part == kTopRight || part == kBottomLeft || part == kBottomRight;
      images[part] = SolidImage(10, 10, corner ? CColor(255, 0, 0) : part == kCentre ? CColor(0, 0, 255)
                                                                                      : CColor(0, 255, 0));
      graphics.SetPartImage(part, *images[part], nullptr);
    }
  }
  // x, y, width, height.
  std::array<int, 4> Part(int index) const {
    const C2DPoint at = graphics.GetPartPosition(index);
    const C2DSize size = graphics.GetPartSize(index);
    return {at.x, at.y, size.width, size.height};
  }
  static std::array<int, 4> At(int x, int y, int width, int height) { return {x, y, width, height}; }

  CImageGroupBoxGraphics graphics;
  Owned<Vexlo::Graphics::ISharedImage> images[9];
};

TEST_F(GroupBoxTest, EdgesAndCentreTakeWhatTheCornersLeave) {
  Give({kTopLeft, kTopEdge, kTopRight, kLeftEdge, kCentre, kRightEdge, kBottomLeft, kBottomEdge, kBottomRight});
  // With 10 pixel corners the edges get 100 - 10 - 10 = 80 across and 60 - 10 - 10 = 40 down, and
  // the centre gets both.
  graphics.SetSize(C2DSize(100, 60));
  EXPECT_EQ(At(10, 0, 80, 10), Part(kTopEdge));
  EXPECT_EQ(At(90, 10, 10, 40), Part(kRightEdge));
  EXPECT_EQ(At(10, 10, 80, 40), Part(kCentre));
  EXPECT_EQ(At(90, 50, 10, 10), Part(kBottomRight));

  // Too small: no length left, the right corners over the left ones.
  graphics.SetSize(C2DSize(15, 15));
  // 15 - 10 - 10 is negative, so the length has to stop at 0.
  EXPECT_EQ(At(10, 0, 0, 10), Part(kTopEdge));
  EXPECT_EQ(At(10, 10, 0, 0), Part(kCentre));
  // The right column starts at 15 - 10 = 5 and so overlaps pixels 5 to 9 of the left corners.
  EXPECT_EQ(At(5, 0, 10, 10), Part(kTopRight));
  EXPECT_EQ(At(5, 5, 10, 10), Part(kBottomRight));
}

TEST_F(GroupBoxTest, PaintsEachPartInItsPlaceTiledOrStretched) {
  Give({kTopLeft, kTopEdge, kTopRight, kLeftEdge, kCentre, kRightEdge, kBottomLeft, kBottomEdge, kBottomRight});
  graphics.SetSize(C2DSize(100, 60));
  // Solid images look the same in both modes, so one set of sample points serves for both. The
  // loop checks coverage, not which mode repeats an image and which scales it.
  for (int mode : {1, 2}) {
    graphics.SetFillMode(mode);
    CCanvas canvas(100, 60);
    graphics.Draw(*canvas.surface, nullptr);
    // The mask drops the top byte, so the comparison is of red, green and blue alone.
    EXPECT_EQ(0xff0000u, canvas.At(5, 5) & 0xffffff);
    EXPECT_EQ(0x00ff00u, canvas.At(50, 5) & 0xffffff);
    EXPECT_EQ(0x0000ffu, canvas.At(50, 30) & 0xffffff);
    EXPECT_EQ(0x00ff00u, canvas.At(95, 30) & 0xffffff);
    EXPECT_EQ(0xff0000u, canvas.At(95, 55) & 0xffffff);
  }
  EXPECT_TRUE(graphics.HitTest(C2DPoint(50, 30)));
}

TEST_F(GroupBoxTest, OnlyItsImagesCatchTheMouse) {
  Give({kTopLeft, kTopRight, kBottomLeft, kBottomRight});
  graphics.SetSize(C2DSize(100, 60));
  EXPECT_TRUE(graphics.HitTest(C2DPoint(5, 5)));
  EXPECT_TRUE(graphics.HitTest(C2DPoint(95, 55)));
  // Both points lie inside the box, where the centre and the top edge would be, but no image was
  // given for either.
  EXPECT_FALSE(graphics.HitTest(C2DPoint(50, 30)));
  EXPECT_FALSE(graphics.HitTest(C2DPoint(50, 5)));
}

// The last case is the subtle one: a row that is complete in itself still leaves the box
// transparent, while a lone centre makes it opaque.
TEST_F(GroupBoxTest, TransparentWhereSomeLineOfTheGridHasAHole) {
  const struct {
    const char* name;
    std::initializer_list<int> parts;
    bool transparent;
  } cases[] = {
      {"nothing", {}, true},
      {"only the centre", {kCentre}, false},
      {"only the corners", {kTopLeft, kTopRight, kBottomLeft, kBottomRight}, true},
      {"all nine", {kTopLeft, kTopEdge, kTopRight, kLeftEdge, kCentre, kRightEdge, kBottomLeft, kBottomEdge, kBottomRight}, false},
      {"the middle row", {kLeftEdge, kCentre, kRightEdge}, true},
  };
  for (const auto& c : cases) {
    // A new box for each case keeps the parts of the case before from filling its holes.
    CImageGroupBoxGraphics box;
    for (int part : c.parts) {
      images[part] = SolidImage(10, 10, CColor(1, 2, 3));
      box.SetPartImage(part, *images[part], nullptr);
    }
    EXPECT_EQ(c.transparent, box.IsTransparent()) << c.name;
  }
}

TEST(GroupBoxWidget, LetsTheMouseThrough) {
  CGUIImageGroupBox box;
  EXPECT_FALSE(box.IsMouseInputEnabled());
}

}  // namespace
