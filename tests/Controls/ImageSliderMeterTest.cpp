// The image slider and the two image meters without a window: where the
// track and the thumb go, what the pixels show in each state, what a value
// change repaints, and the slider's click on the track. The slider under
// XTest is in its Xvfb test.

#include <gtest/gtest.h>

#include <vector>

#include "Controls/KnobTestSupport.h"
#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/DataModel/GUIWidgets/ImageLinearSlider.h"
#include "Vexlo/DataModel/GUIWidgets/ImageMeters.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GraphicsTesting::CCanvas;
using GraphicsTesting::Opaque;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::Graphics::CColor;

namespace {

// Track images by state index: blue 40 * (index + 1); the thumb green.
CColor TrackColor(int state) { return CColor(0, 0, 40 * (state + 1)); }
// Each layer has a colour channel of its own and each state a level, so one pixel tells both: red
// 80 is the selected image of state 1.
CColor SelectedColor(int state) { return CColor(40 * (state + 1), 0, 0); }
CColor ThumbColor(int state) { return CColor(0, 40 * (state + 1), 0); }

// Every rectangle a drawable asks to repaint.
class CInvalidations {
 public:
  // Recording starts here, so a test creates this after its setup to leave the setup's own
  // repaints out.
  explicit CInvalidations(Vexlo::Graphics::I2DGraphics& graphics) : m_graphics(graphics) {
    m_graphics.GetInvalidateEvent().AddListener(&m_listener);
  }
  // The graphics would otherwise keep a pointer to a listener that is gone. The graphics must
  // therefore outlive this object, as it does where a test declares this later or in an inner
  // block.
  ~CInvalidations() { m_graphics.GetInvalidateEvent().RemoveListenerAll(&m_listener); }
  // Asks whether the recorded rectangles together reach a point, so tests need not depend on how a
  // repaint is split up or ordered.
  bool Covers(int x, int y) const {
    for (const C2DRectangle& r : rectangles)
      if (r.Contains(C2DPoint(x, y)))
        return true;
    return false;
  }
  std::vector<C2DRectangle> rectangles;

 private:
  void Record(const C2DRectangle& r) { rectangles.push_back(r); }
  Vexlo::Graphics::I2DGraphics& m_graphics;
  Vexlo::Core::TArgCommand<CInvalidations, const C2DRectangle&> m_listener{this, &CInvalidations::Record};
};

class SliderTest : public ::testing::Test {
 protected:
  // A slider on a continuous 0..1 parameter, its track (length x 10 along
  // its direction) with a track and selected image per state, an 11 x 11
  // thumb per state.
  void Build(bool horizontal, int length, bool selected, double value = 0.0) {
    SetUpParam(param, 2, 0, 1, value, 0.5);
    slider = std::make_unique<CSkinLinearParamSlider>(param);
    // There is no host window; the manager alone stands in for focus handling. It is declared
    // before the slider and so outlives it.
    slider->SetHost(nullptr, &manager);
    slider->SetHorizontal(horizontal);
    CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    for (int state = 0; state < 4; ++state) {
      // Length runs along the slider's direction and the thickness is 10, so a vertical slider
      // simply swaps the two.
      const int w = horizontal ? length : 10, h = horizontal ? 10 : length;
      images.push_back(SolidImage(w, h, TrackColor(state)));
      // The reference is to the image itself, not to the vector's element, so later push_backs
      // that move the elements leave it valid.
      graphics.GetTrackDrawer().GetTrackImages().SetImage(state, *images.back(), nullptr);
      if (selected) {
        images.push_back(SolidImage(w, h, SelectedColor(state)));
        graphics.GetTrackDrawer().GetSelectedImages().SetImage(state, *images.back(), nullptr);
      }
      images.push_back(SolidImage(11, 11, ThumbColor(state)));
      graphics.GetThumbDrawer().GetCatalog().SetImage(state, *images.back(), nullptr);
    }
    // Comes after the images and the direction, since the size is worked out from both.
    graphics.FitSizeToImages();
  }
  // Lets the slider go while its images are still there; by declaration order they would be
  // destroyed first.
  void TearDown() override { slider.reset(); }

  uint32_t Pixel(int x, int y) {
    const C2DSize size = slider->GetSliderGraphics().GetSize();
    // On black, whatever the slider leaves unpainted reads as 0 in all three colours. The slider
    // is drawn anew for each call, so a pixel always shows the current value and state.
    CCanvas canvas(size.width, size.height, CColor(0, 0, 0));
    slider->GetGraphics()->Draw(*canvas.surface, nullptr);
    return canvas.At(x, y);
  }
  CSkinParamLinearSliderGraphics& Graphics() { return slider->GetSliderGraphics(); }
  void Click(int x, int y, int modifiers = 0) {
    slider->GetMouseTarget()->OnLeftButtonDown(CMouse(x, y, modifiers));
    slider->GetMouseTarget()->OnLeftButtonUp(CMouse(x, y, modifiers));
  }

  CFocusManager manager;
  CCaptureParam param;
  std::unique_ptr<CSkinLinearParamSlider> slider;
  std::vector<Owned<Vexlo::Graphics::ISharedImage>> images;
};

TEST_F(SliderTest, HorizontalThumbOverhangIsTakenOffTheTrackAndAClickCentresTheThumb) {
  Build(true, 100, true);
  Graphics().SetSize(C2DSize(100, 11));
  // The 11 pixel thumb reaches 5 pixels past its centre on either side, so 100 - 5 - 5 = 90 are
  // left for the track, which starts at x = 5.
  EXPECT_EQ(90, Graphics().GetTrackDrawer().GetSize().width);
  EXPECT_EQ(10, Graphics().GetTrackDrawer().GetSize().height);
  EXPECT_EQ(5, Graphics().GetTrackOffset().x);
  EXPECT_EQ(1, Graphics().GetTrackOffset().y);
  EXPECT_EQ(100, Graphics().GetContentSize().width);
  EXPECT_EQ(11, Graphics().GetContentSize().height);
  EXPECT_EQ(0, Graphics().GetThumbPosition().x);
  EXPECT_EQ(90, slider->GetMouseControl().GetPixelRange());
  EXPECT_EQ(90, slider->GetKeyboardControl().GetPixelRange());
  param.SetValue(1.0);
  // The thumb's centre runs from the first track pixel to the last, 5 to 94, so its left edge
  // moves by 89 and not 90.
  EXPECT_EQ(89, Graphics().GetThumbPosition().x);
  EXPECT_EQ(0, Graphics().GetThumbPosition().y);

  // A click on the track away from the thumb jumps there, in one gesture.
  param.SetValue(0.0);
  CEventCounter begins(param.GetCaptureBeginEvent());
  CEventCounter ends(param.GetCaptureEndEvent());
  Click(50, 5);
  // x = 50 is 45 pixels into the track, and 45 / 90 = 0.5.
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  // The thumb is 11 wide, so its left edge plus 5 is its middle column, now under the pointer.
  EXPECT_EQ(50, Graphics().GetThumbPosition().x + 5);
  EXPECT_EQ(1, begins.count);
  EXPECT_EQ(1, ends.count);
  // The thumb itself is dragged from where it is, without a jump; so is a
  // reset click anywhere.
  Click(52, 5);
  // The thumb covers 45 to 55, so x = 52 takes hold of it off centre. A jump would have given 47 /
  // 90.
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  Click(80, 5, kAlt);
  // Alt resets to the default, which Build set to 0.5. Had the click been taken as a jump, it
  // would have given 75 / 90, as the plain click below does.
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  Click(80, 5);
  EXPECT_NEAR(0.8333, param.GetValue(), 1e-3);

  // Pixels: the selected image up to the fill, the track after it, the
  // thumb on top at the value.
  param.SetValue(0.5);
  // The level 40 * 2 is that of state 1, the one shown when the slider is enabled and not hovered.
  EXPECT_EQ(Opaque(40 * 2, 0, 0), Pixel(20, 5));
  EXPECT_EQ(Opaque(0, 0, 40 * 2), Pixel(80, 5));
  // Row 0 lies above the track, which starts at y = 1, so the thumb alone can colour it.
  EXPECT_EQ(Opaque(0, 40 * 2, 0), Pixel(50, 0));
}

TEST_F(SliderTest, VerticalRunsUpwardAndTheMarginBeforeLiftsTheStart) {
  Build(false, 100, false, 1.0);
  // The top is the maximum: at 1.0 the thumb touches y = 0.
  EXPECT_EQ(0, Graphics().GetThumbPosition().y);
  Click(5, 6);
  EXPECT_GT(param.GetValue(), 0.98);

  param.SetValue(0.0);
  // The row of the thumb's centre, counted from the top of the track. At the minimum it is 99, the
  // last of the track's 100 rows.
  const int bottomRow = Graphics().GetThumbPosition().y + 5 - Graphics().GetTrackOffset().y;
  EXPECT_EQ(99, bottomRow);
  Graphics().SetMarginBefore(10);
  Graphics().FitSizeToImages();
  // The margin lies before the start, which is at the bottom, so the lowest centre moves up by 10
  // rows and the travel shrinks to 100 - 10 = 90.
  EXPECT_EQ(89, Graphics().GetThumbPosition().y + 5 - Graphics().GetTrackOffset().y);
  EXPECT_EQ(90, slider->GetMouseControl().GetPixelRange());
}

TEST_F(SliderTest, StatesPickTrackSelectedAndThumbImages) {
  Build(true, 100, true, 0.5);
  Graphics().SetSize(C2DSize(100, 11));
  // True if all three layers show the given state at once. The points are chosen for a value of
  // 0.5: x = 20 in the fill, x = 80 past it, and row 0 at x = 50 on the thumb.
  const auto shown = [&](int state) {
    return Pixel(20, 5) == Opaque(40 * (state + 1), 0, 0) && Pixel(80, 5) == Opaque(0, 0, 40 * (state + 1)) &&
           Pixel(50, 0) == Opaque(0, 40 * (state + 1), 0);
  };
  EXPECT_TRUE(shown(1));
  slider->Enable(false);
  // State 0 is the disabled one, 1 the normal and 3 the hovered, as the checks from here on show.
  EXPECT_TRUE(shown(0));
  slider->Enable(true);
  EXPECT_TRUE(shown(1));
  CPointEvent event;
  slider->GetLightMouseTarget()->OnMouseEnter(event);
  EXPECT_TRUE(shown(3));
  // Pressing does not show a pushed image.
  slider->GetMouseTarget()->OnLeftButtonDown(CMouse(50, 5));
  EXPECT_TRUE(slider->GetPushableState().IsPushed());
  // The slider is pushed and hovered together, and the hovered images stay.
  EXPECT_TRUE(shown(3));
  slider->GetMouseTarget()->OnLeftButtonUp(CMouse(50, 5));
}

TEST_F(SliderTest, AnOutsideChangeRepaintsTheThumbsAndTheFillBetweenThemOnly) {
  Build(true, 100, true, 0.5);
  Graphics().SetSize(C2DSize(100, 11));
  {
    CInvalidations damage(Graphics());
    // The thumb's left edge goes from 45 to 0.55 * 89 = 48.95, rounded to 49.
    param.SetValue(0.55);
    // The old thumb at 45..55, the new one at 49..59: the fill moved
    // inside them.
    ASSERT_FALSE(damage.rectangles.empty());
    for (const C2DRectangle& r : damage.rectangles) {
      EXPECT_GE(r.origin.x, 45);
      // A right edge of 60 is exclusive, so 59, the new thumb's last column, is the furthest pixel
      // allowed.
      EXPECT_LE(r.origin.x + r.size.width, 60);
    }
    EXPECT_TRUE(damage.Covers(45, 5));
    EXPECT_TRUE(damage.Covers(59, 5));
  }
  {
    // A second recorder starts empty, so the repaints of the first move cannot satisfy the checks
    // below.
    CInvalidations damage(Graphics());
    // The thumb goes from 49..59 to 80..90, since 0.9 * 89 is about 80. That leaves a stretch of
    // fill between the two, which must be repainted as well.
    param.SetValue(0.9);
    EXPECT_TRUE(damage.Covers(53, 5));  // the old thumb
    EXPECT_TRUE(damage.Covers(70, 5));  // the fill
    EXPECT_TRUE(damage.Covers(89, 5));  // the new thumb
    // x = 30 was filled before and after, and x = 97 was empty track both times, so neither needs
    // repainting.
    EXPECT_FALSE(damage.Covers(30, 5));
    EXPECT_FALSE(damage.Covers(97, 5));
  }
  {
    // Hovering a meter-like state that picks the same images repaints
    // nothing; the value set again repaints nothing either.
    CInvalidations damage(Graphics());
    // The parameter still holds 0.9 from the block before, so this is no change.
    param.SetValue(0.9);
    EXPECT_TRUE(damage.rectangles.empty());
  }
}

TEST_F(SliderTest, WithoutImagesEverythingIsEmptyAndAClickSetsZero) {
  // Build is bypassed to leave the slider without images or a host. The value starts at 0.7 so
  // that the drop to 0 can be seen.
  SetUpParam(param, 2, 0, 1, 0.7);
  slider = std::make_unique<CSkinLinearParamSlider>(param);
  Graphics().FitSizeToImages();
  EXPECT_EQ(0, Graphics().GetContentSize().width);
  EXPECT_EQ(0, Graphics().GetContentSize().height);
  // The track has no length here, so the click's position cannot be divided by it; the value
  // becomes the minimum.
  Click(0, 0);
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
}

class MeterTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpParam(param, 2, 0, 1, 0.0); }
  // The meters are locals of the tests, so the parameter outlives them.
  CCaptureParam param;
};

TEST_F(MeterTest, ImageMeterShowsTheSnappedFrameOfItsStrip) {
  CGUIImageParamMeter meter(param);
  // The tags 0 and 200 end up in blue and tell the two strips apart, while red tells the frame.
  const auto normal = FilmStrip(5, 8, 8, 0);
  const auto disabled = FilmStrip(5, 8, 8, 200);
  CGUIImageParamMeterGraphics& graphics = meter.GetMeterGraphics();
  graphics.SetImagesCount(5);
  graphics.SetStateImage(InactiveWidget::kNormal, *normal, nullptr);
  graphics.SetStateImage(InactiveWidget::kDisabled, *disabled, nullptr);
  graphics.FitSizeToImages();
  EXPECT_EQ(8, graphics.GetSize().width);
  EXPECT_EQ(8, graphics.GetSize().height);
  const auto shown = [&] {
    CCanvas canvas(8, 8);
    graphics.Draw(*canvas.surface, nullptr);
    const uint32_t pixel = canvas.At(4, 4);
    return std::make_pair(static_cast<int>(pixel >> 16 & 0xff) / 4, static_cast<int>(pixel & 0xff));
  };
  // Five frames make four steps, and the nearest frame wins: 0.3 * 4 = 1.2 shows frame 1, and 0.9
  // * 4 = 3.6 shows frame 4, where cutting off the fraction would show 3.
  const struct {
    double value;
    int frame;
  } cases[] = {{0.0, 0}, {0.25, 1}, {0.5, 2}, {1.0, 4}, {0.3, 1}, {0.9, 4}};
  for (const auto& c : cases) {
    param.SetValue(c.value);
    EXPECT_EQ(std::make_pair(c.frame, 0), shown()) << c.value;
  }
  meter.Enable(false);
  // The value is still 0.9 from the last case, so the frame stays 4 and only the strip changes.
  EXPECT_EQ(std::make_pair(4, 200), shown());
}

TEST_F(MeterTest, LinearMeterFillsToTheValueAndIgnoresHoverAndFocus) {
  CFocusManager manager;
  CGUIImageParamLinearMeter meter(param);
  meter.SetHost(nullptr, &manager);
  CGUIImageParamLinearMeterGraphics& graphics = meter.GetMeterGraphics();
  graphics.SetHorizontal(true);
  // Index 1 is the normal state and 0 the disabled one. The disabled state gets a track but no
  // selected image, which the end of the test relies on.
  const auto track = SolidImage(100, 10, TrackColor(1));
  const auto selected = SolidImage(100, 10, SelectedColor(1));
  const auto disabledTrack = SolidImage(100, 10, TrackColor(0));
  graphics.GetTrackDrawer().GetTrackImages().SetImage(1, *track, nullptr);
  graphics.GetTrackDrawer().GetSelectedImages().SetImage(1, *selected, nullptr);
  graphics.GetTrackDrawer().GetTrackImages().SetImage(0, *disabledTrack, nullptr);
  graphics.FitSizeToImages();
  // A meter has no thumb, so nothing is taken off the ends and the track keeps its full 100
  // pixels.
  EXPECT_EQ(100, graphics.GetSize().width);
  param.SetValue(0.5);
  const auto at = [&](int x) {
    CCanvas canvas(100, 10, CColor(0, 0, 0));
    graphics.Draw(*canvas.surface, nullptr);
    return canvas.At(x, 5);
  };
  // Half of 100 pixels is filled, 0 to 49, so x = 49 and x = 50 lie on either side of the
  // boundary.
  EXPECT_EQ(Opaque(40 * 2, 0, 0), at(49));
  EXPECT_EQ(Opaque(0, 0, 40 * 2), at(50));

  // Attached after the size and the value are set, so that a rectangle recorded before the
  // disabling could come from the hover alone.
  CInvalidations damage(graphics);
  CPointEvent event;
  meter.GetLightMouseTarget()->OnMouseEnter(event);
  EXPECT_TRUE(damage.rectangles.empty());
  meter.Enable(false);
  EXPECT_EQ(Opaque(0, 0, 40), at(80));
  // No disabled selected image: that part shows nothing.
  EXPECT_EQ(Opaque(0, 0, 0), at(20));
}

}  // namespace
