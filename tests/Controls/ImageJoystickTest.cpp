// The image joystick: where the thumb sits for x and y, the drag travel
// following the pad and its margins, what a move repaints, and the image
// drawn per state.

#include <gtest/gtest.h>

#include <vector>

#include "Controls/ImageGraphicsTestSupport.h"
#include "Controls/KnobTestSupport.h"
#include "Controls/PlotTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ImageJoystick.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::Graphics::CColor;

namespace {

class CJoystickInvalidations : public Vexlo::Core::TArgCommand<CJoystickInvalidations, const C2DRectangle&> {
 public:
  explicit CJoystickInvalidations(Vexlo::Graphics::I2DGraphics& graphics)
      : TArgCommand(this, &CJoystickInvalidations::Note), m_graphics(graphics) {
    m_graphics.GetInvalidateEvent().AddListener(*this);
  }
  ~CJoystickInvalidations() override { m_graphics.GetInvalidateEvent().RemoveListenerAll(this); }
  void Note(const C2DRectangle& rectangle) { rectangles.push_back(rectangle); }
  std::vector<C2DRectangle> rectangles;

 private:
  Vexlo::Graphics::I2DGraphics& m_graphics;
};

// Pad 100 x 100, margins 10, a 20 x 20 thumb (centre 10, 10), every
// parameter 0..1.
class Joystick : public ::testing::Test {
 protected:
  Joystick() : joystick(x, y, z) {
    for (CCaptureParam* param : {&x, &y, &z}) SetUpParam(*param, 2, 0, 1, 0, 0.5);
    for (int state = 0; state < PushableWidget::kStateCount; ++state) {
      images.push_back(SolidImage(20, 20, CColor(static_cast<uint8_t>(40 * state + 20), 0, 0)));
      Graphics().SetStateImage(state, *images.back(), nullptr);
    }
    Graphics().SetHMargin(10);
    Graphics().SetVMargin(10);
    Graphics().SetSize(C2DSize(100, 100));
  }
  CImageJoystickGraphics& Graphics() { return joystick.GetJoystickGraphics(); }
  Vexlo::GUI::IMouseTarget& Mouse() { return *joystick.GetMouseTarget(); }
  void Drag(C2DPoint from, C2DPoint to) {
    Mouse().OnLeftButtonDown(CMouse(from.x, from.y));
    Mouse().OnMouseDrag(CMouse(to.x, to.y));
    Mouse().OnLeftButtonUp(CMouse(to.x, to.y));
  }

  CCaptureParam x, y, z;
  std::vector<Owned<Vexlo::Graphics::ISharedImage>> images;
  CGUIImageParamJoystick joystick;
};

TEST_F(Joystick, TheThumbShowsXLeftToRightAndYBottomToTop) {
  const struct {
    double x, y;
    int left, top;
  } cases[] = {{0, 0, 0, 80}, {1, 1, 80, 0}, {0.5, 0.5, 40, 40}, {0.25, 1, 20, 0}};
  for (const auto& c : cases) {
    x.SetValue(c.x);
    y.SetValue(c.y);
    const C2DPoint at = Graphics().GetThumbPosition();
    EXPECT_EQ(c.left, at.x) << c.x << ", " << c.y;
    EXPECT_EQ(c.top, at.y) << c.x << ", " << c.y;
  }
}

TEST_F(Joystick, ADragAcrossTheTravelCoversTheWholeRangeAndFollowsTheMargins) {
  // 80 pixels of travel: the thumb stays under the pointer.
  Drag(C2DPoint(10, 90), C2DPoint(90, 10));
  EXPECT_DOUBLE_EQ(1.0, x.GetValue());
  EXPECT_DOUBLE_EQ(1.0, y.GetValue());
  // A margin set after the size shortens the travel at once.
  Graphics().SetHMargin(20);
  x.SetValue(0);
  Drag(C2DPoint(20, 50), C2DPoint(50, 50));
  EXPECT_DOUBLE_EQ(0.5, x.GetValue());
  // A pad smaller than twice its margins has a negative travel: the drag
  // runs the other way.
  Graphics().SetHMargin(10);
  Graphics().SetSize(C2DSize(15, 15));
  x.SetValue(0.5);
  Drag(C2DPoint(7, 7), C2DPoint(8, 7));
  EXPECT_LT(x.GetValue(), 0.5);
}

TEST_F(Joystick, AMoveRepaintsOnlyTheOldAndNewThumb) {
  CJoystickInvalidations invalidations(Graphics());
  x.SetValue(0.5);
  ASSERT_EQ(2u, invalidations.rectangles.size());
  const C2DRectangle& old = invalidations.rectangles[0];
  const C2DRectangle& now = invalidations.rectangles[1];
  EXPECT_EQ(0, old.origin.x);
  EXPECT_EQ(80, old.origin.y);
  EXPECT_EQ(40, now.origin.x);
  EXPECT_EQ(80, now.origin.y);
  EXPECT_EQ(20, now.size.width);
  EXPECT_EQ(20, now.size.height);
  // A state change repaints the pad.
  invalidations.rectangles.clear();
  joystick.Enable(false);
  ASSERT_FALSE(invalidations.rectangles.empty());
  EXPECT_EQ(100, invalidations.rectangles.back().size.width);
}

TEST_F(Joystick, OnlyTheThumbCatchesThePointerAndDisabledShowsItsImage) {
  x.SetValue(0.5);
  y.SetValue(0.5);
  EXPECT_TRUE(Graphics().HitTest(C2DPoint(50, 50)));
  EXPECT_FALSE(Graphics().HitTest(C2DPoint(10, 10)));
  const auto redAt = [&](int px, int py) {
    PlotTest::CPlotCanvas canvas(100, 100);
    Graphics().Draw(canvas.surface, nullptr);
    return (PlotTest::PixelAt(canvas.bitmap, px, py) >> 16) & 0xff;
  };
  EXPECT_EQ(40u * PushableWidget::kNormal + 20, redAt(50, 50));
  EXPECT_EQ(255u, redAt(10, 10));  // the pad itself is not drawn
  joystick.Enable(false);
  EXPECT_EQ(40u * PushableWidget::kDisabled + 20, redAt(50, 50));
}

}  // namespace
