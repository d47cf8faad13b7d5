/*
 * Checks how a colour gradient blends and how a colour scale turns a parameter's range into a bar.
 * The gradient tests feed two end colours and a fraction to the gradient and read back the blend.
 * The scale tests set up a parameter first, build a viewer on it, size its graphics and draw into
 * a recording canvas. Drawing fills a one-pixel-thick strip that is then stretched over the bar,
 * so results are read either from the strip or from the canvas, and only after Draw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "Vexlo/DataModel/GUIWidgets/ColorPixels.h"
#include "Vexlo/DataModel/GUIWidgets/ColorScale.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "tests/Controls/PlotTestSupport.h"

using Vexlo::DataModel::GUIWidgets::CColorPixels;
using Vexlo::DataModel::GUIWidgets::CColorScaleGraphics;
using Vexlo::DataModel::GUIWidgets::CColorVector;
using Vexlo::DataModel::GUIWidgets::CGUIColorScaleViewer;
using Vexlo::DataModel::GUIWidgets::CHSVColorGradient;
using Vexlo::DataModel::Objects::CParamInfo;
using Vexlo::Graphics::CColor;
using PlotTest::CPlotCanvas;

using Vexlo::Core::C2DSize;

namespace {

struct CGradientCase {
  CColor start, end;
  double t;
  CColor expected;
};

// The blend runs linearly through hue, saturation and value, with hue counted in sixths of the
// circle. Red is 0 and blue is 4, so halfway gives 2, which is green, and a quarter gives 1, which
// is yellow. Magenta at 5 to red at 0 passes 2.5, as the hue does not take the short way round.
// Channels are truncated: 0.3 * 255 = 76.5 becomes 76.
TEST(HSVColorGradient, BlendsThroughTheHues) {
  const CGradientCase cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 0.3, {76, 76, 76}},      // greys, truncated
      {{0, 0, 0}, {255, 255, 255}, 1.0, {255, 255, 255}},
      {{255, 255, 255}, {255, 0, 0}, 0.5, {255, 127, 127}},  // a grey end has hue 0: pinks
      {{255, 0, 0}, {0, 0, 255}, 0.5, {0, 255, 0}},          // red to blue passes green
      {{255, 0, 0}, {0, 0, 255}, 0.25, {255, 255, 0}},       // and yellow
      {{255, 0, 255}, {255, 0, 0}, 0.5, {0, 255, 127}},      // magenta to red runs back through the greens
  };
  for (const CGradientCase& c : cases) {
    CHSVColorGradient gradient;
    gradient.SetStartColor(c.start);
    gradient.SetEndColor(c.end);
    CColor color;
    gradient.GetColor(c.t, color);
    EXPECT_EQ(c.expected, color) << int(c.start.red) << "," << int(c.start.green) << "," << int(c.start.blue)
                                 << " at " << c.t << ": " << int(color.red) << "," << int(color.green) << ","
                                 << int(color.blue);
  }
}

TEST(HSVColorGradient, ConvertsGreysAndLeavesColoursOutsideTheHuesAlone) {
  CHSVColorGradient gradient;
  // A grey has no hue of its own, so both hue and saturation must come out as exactly 0. The value
  // stays on the 0 to 255 scale of the channels.
  gradient.SetStartColor(CColor(128, 128, 128));
  EXPECT_EQ(0.0, gradient.GetStart().hue);
  EXPECT_EQ(0.0, gradient.GetStart().saturation);
  EXPECT_EQ(128.0, gradient.GetStart().value);
  gradient.SetStartColor(CColor(0, 0, 0));
  EXPECT_EQ(0.0, gradient.GetStart().value);

  gradient.SetStartColor(CColor(255, 0, 0));
  gradient.SetEndColor(CColor(0, 0, 255));
  // The vector form gives channels from 0 to 1, where GetColor gives bytes.
  CColorVector vector;
  gradient.GetColorVector(vector, 0.5);
  EXPECT_DOUBLE_EQ(0.0, vector.red);
  EXPECT_DOUBLE_EQ(1.0, vector.green);
  EXPECT_DOUBLE_EQ(0.0, vector.blue);
  // t = 2 takes the hue to 8: the caller's colour stays.
  CColor kept(1, 2, 3);
  gradient.GetColor(2.0, kept);
  EXPECT_EQ(CColor(1, 2, 3), kept);
}

// Packs a grey the way bitmap pixels are stored, so that it can be compared with them directly.
uint32_t Grey(int v) { return CColorPixels::Opaque(CColor(uint8_t(v), uint8_t(v), uint8_t(v))); }

// The strip's pixel i, along its length.
uint32_t StripAt(const CColorScaleGraphics& graphics, int i) {
  // CColorPixels wants a bitmap it could write to; the cast is only for reading here.
  auto& strip = const_cast<Vexlo::Graphics::CDIBBitmap&>(graphics.GetStrip());
  const CColorPixels pixels(strip);
  return graphics.IsVertical() ? pixels.Row(i)[0] : pixels.Row(0)[i];
}

TEST(ColorScale, DrawsOneBandPerPositionAndOneColourPerPixelWhenContinuous) {
  CParamInfo info;
  PlotTest::CCurve::SetRange(info, 0, 4, 1);  // integer: 5 positions
  CGUIColorScaleViewer scale(info);
  CColorScaleGraphics& graphics = scale.GetScaleGraphics();
  graphics.SetSize(C2DSize(100, 10));
  CPlotCanvas canvas(100, 10);
  graphics.Draw(canvas.surface, nullptr);
  ASSERT_EQ(1u, canvas.surface.stretches.size());
  // The strip holds one pixel per position, 5 by 1, and the stretch widens each to a band of 100 /
  // 5 = 20 pixels.
  EXPECT_EQ("0,0,5,1", canvas.surface.RectText(canvas.surface.stretches[0].source));
  EXPECT_EQ("0,0,100,10", canvas.surface.RectText(canvas.surface.stretches[0].destination));
  std::set<uint32_t> colours;
  for (int x = 0; x < 100; ++x)
    colours.insert(PlotTest::PixelAt(canvas.bitmap, x, 5));
  EXPECT_EQ(5u, colours.size());
  EXPECT_EQ(Grey(0), PlotTest::PixelAt(canvas.bitmap, 19, 5));
  // The second band starts at pixel 20 and is a quarter of the way up: 255 / 4 = 63.75, truncated
  // to 63.
  EXPECT_EQ(Grey(63), PlotTest::PixelAt(canvas.bitmap, 20, 5));
  EXPECT_EQ(Grey(255), PlotTest::PixelAt(canvas.bitmap, 99, 0));

  CParamInfo real;
  PlotTest::CCurve::SetRange(real, 0, 49);
  CGUIColorScaleViewer continuous(real);
  CColorScaleGraphics& strip = continuous.GetScaleGraphics();
  CPlotCanvas wide(50, 4);
  strip.SetSize(C2DSize(50, 4));
  strip.Draw(wide.surface, nullptr);
  // A continuous range gets a strip as long as the bar, here 50 pixels with the last at full
  // white. The low byte is enough to compare because a grey's channels are equal, and the
  // tolerance of 1 covers the truncation.
  for (int i = 0; i < 50; ++i)
    EXPECT_NEAR(255.0 * i / 49, StripAt(strip, i) & 0xff, 1.0) << i;
}

struct CEndsCase {
  bool vertical;
  bool reverse;
  int lowIndex;  // along the strip: 0 is the left or the top
};

TEST(ColorScale, PutsTheLowColourWhereTheConfigurationPutsTheMinimum) {
  // The minimum sits at the left of a horizontal bar and at the bottom of a vertical one, which is
  // index 9 of 10. Reversing swaps the ends in both cases.
  const CEndsCase cases[] = {{false, false, 0}, {false, true, 9}, {true, false, 9}, {true, true, 0}};
  for (const CEndsCase& c : cases) {
    CParamInfo info;
    PlotTest::CCurve::SetRange(info, 0, 1);
    CGUIColorScaleViewer scale(info);
    CColorScaleGraphics& graphics = scale.GetScaleGraphics();
    graphics.SetLowColor(CColor(255, 0, 0));
    graphics.SetHighColor(CColor(0, 0, 255));
    graphics.SetVertical(c.vertical);
    scale.GetViewerConfig().SetReverse(c.reverse);
    // The bar is 10 pixels long either way, so indexes 0 and 9 are its two ends.
    graphics.SetSize(c.vertical ? C2DSize(3, 10) : C2DSize(10, 3));
    CPlotCanvas canvas(10, 10);
    graphics.Draw(canvas.surface, nullptr);
    EXPECT_EQ(CColorPixels::Opaque(CColor(255, 0, 0)), StripAt(graphics, c.lowIndex))
        << c.vertical << " " << c.reverse;
    EXPECT_EQ(CColorPixels::Opaque(CColor(0, 0, 255)), StripAt(graphics, 9 - c.lowIndex))
        << c.vertical << " " << c.reverse;
  }
}

TEST(ColorScale, CopesWithAnEmptyRangeAndAOnePixelBar) {
  CParamInfo info;
  // Minimum equals maximum, so no pixel has a place between the ends; the whole strip must take
  // the low colour.
  PlotTest::CCurve::SetRange(info, 3, 3);
  CGUIColorScaleViewer scale(info);
  CColorScaleGraphics& graphics = scale.GetScaleGraphics();
  graphics.SetLowColor(CColor(0, 128, 0));
  graphics.SetSize(C2DSize(20, 2));
  CPlotCanvas canvas(20, 2);
  graphics.Draw(canvas.surface, nullptr);
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(CColorPixels::Opaque(CColor(0, 128, 0)), StripAt(graphics, i)) << i;

  CGUIColorScaleViewer thin(info);
  thin.GetScaleGraphics().SetSize(C2DSize(1, 8));
  CPlotCanvas small(1, 8);
  thin.GetScaleGraphics().Draw(small.surface, nullptr);
  // A bar one pixel long builds no strip at all, yet drawing still reaches the surface with one
  // stretch.
  EXPECT_EQ(0, thin.GetScaleGraphics().GetStrip().GetSize().width);
  EXPECT_EQ(1u, small.surface.stretches.size());
}

}  // namespace
