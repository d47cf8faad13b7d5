/*
 * Measures and draws single lines of text on a surface and compares the result with what cairo
 * reports for the same font. Expected positions are computed from the font's ascent and descent
 * and the text's advance and bearings, then held against the bounds of the pixels that differ from
 * the white canvas. Further tests cover turned fonts, underlining, drawing without anti-aliasing,
 * and text or formats that must draw nothing. The last one checks which state a surface keeps for
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Graphics/GraphicsTestSupport.h"
#include "TestSupport/TestFonts.h"
#include "Vexlo/Graphics/DrawSurface.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/TextMeasure.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;
namespace Align = Vexlo::Core::Align;

namespace {

const bool kFonts = UseTestFonts();
constexpr uint32_t kWhite = Opaque(255, 255, 255);
const char* const kText = "Hxgy Text";

CFont MakeFont(float angle = 0.0f, int quality = 1) {
  CFontDescription d;
  d.SetFace("DejaVu Sans");
  d.SetHeight(20);
  d.SetAngle(angle);
  d.SetQuality(quality);
  return CFont(d);
}

// A canvas ready for text: the font is selected and the pen is black, so that ink stands out from
// the white ground.
struct CTextCanvas : CCanvas {
  explicit CTextCanvas(const CFont& font, int width = 240, int height = 120) : CCanvas(width, height) {
    surface->SetFont(font);
    surface->SetPenColor(CColor(0, 0, 0));
  }
};

// cairo's own extents of the text in the font.
struct CCairoLine {
  // Asks cairo directly through the font's own scaled font, so the expected values follow the font
  // in use instead of being fixed numbers.
  explicit CCairoLine(const IFont& font, const char* text = kText) {
    cairo_scaled_font_text_extents(font.GetNativeFont(), text, &text_);
    cairo_scaled_font_extents(font.GetNativeFont(), &font_);
  }
  cairo_text_extents_t text_;
  cairo_font_extents_t font_;
};

// Compares the four edges with a tolerance of one pixel, because the computed edges are fractions
// while ink is found in whole pixels.
void ExpectNear(const C2DRectangle& ink, double left, double top, double right, double bottom) {
  EXPECT_NEAR(ink.origin.x, left, 1.0);
  EXPECT_NEAR(ink.origin.y, top, 1.0);
  EXPECT_NEAR(ink.origin.x + ink.size.width, right, 1.0);
  EXPECT_NEAR(ink.origin.y + ink.size.height, bottom, 1.0);
}

TEST(TextTest, LineExtentIsAdvanceByAscentPlusDescent) {
  ASSERT_TRUE(kFonts);
  CFont font = MakeFont();
  CTextCanvas canvas(font);
  const CCairoLine line(font);
  const C2DSize size = canvas.surface->GetTextSize(kText);
  // Fractions are rounded up, so the reported size is never smaller than the line.
  EXPECT_EQ(size.width, static_cast<int>(std::ceil(line.text_.x_advance)));
  EXPECT_EQ(size.height, static_cast<int>(std::ceil(line.font_.ascent + line.font_.descent)));
  EXPECT_TRUE(MeasureText(kText, CTextFormat(), 0, &font, nullptr).IsEqualTo(size));
  EXPECT_TRUE(MeasureText(kText, CTextFormat(), 0, &font, canvas.surface.get()).IsEqualTo(size));
  // Without the single-line flag there is no layout and the size is empty, even though font and
  // text are valid.
  EXPECT_TRUE(MeasureText(kText, CTextFormat(0, 0, 0), 0, &font, nullptr).IsEqualTo(C2DSize()));
  EXPECT_TRUE(canvas.surface->GetTextSize(kText, CTextFormat(0, 0, 0)).IsEqualTo(C2DSize()));
}

TEST(TextTest, EachAlignmentPutsTheInkWhereTheBaselineAndStartSayIt) {
  CFont font = MakeFont();
  const CCairoLine line(font);
  const double a = line.font_.ascent, d = line.font_.descent, t = line.text_.x_advance;
  const C2DRectangle box(10, 20, 200, 70);
  for (int v : {0, 1, 2, 7}) {  // top, centre, bottom, other values centre
    for (int h : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "v " << v << " h " << h);
      CTextCanvas canvas(font);
      canvas.surface->DrawText(kText, box, CTextFormat(CTextFormat::kSingleLine, v, h));
      // The baseline is one ascent below the top, one descent above the bottom, or one ascent
      // below the top of a centred line. In the box of height 70, an ascent of 19 and a descent of
      // 5 would give 19, 65 and (70 - 24) / 2 + 19 = 42.
      const double baseline =
          v == Align::kTop ? a : v == Align::kBottom ? 70 - d : (70 - a - d) * 0.5 + a;
      const double x = h == Align::kLeft ? 0 : h == Align::kRight ? 200 - t : (200 - t) * 0.5;
      // The bearings lead from the start of the baseline to the edge of the ink. cairo's y axis
      // points down, so the vertical one is negative for ink above the baseline.
      const double left = box.origin.x + x + line.text_.x_bearing;
      const double top = box.origin.y + baseline + line.text_.y_bearing;
      const CInk ink = FindInk(canvas.bitmap, kWhite);
      ExpectNear(ink.bounds, left, top, left + line.text_.width, top + line.text_.height);
    }
  }
}

TEST(TextTest, TextAtAPointHangsFromItsTopLeft) {
  CFont font = MakeFont();
  const CCairoLine line(font);
  CTextCanvas canvas(font);
  canvas.surface->DrawText(kText, C2DPoint(30, 40));
  const double left = 30 + line.text_.x_bearing;
  // The point is the top left of the line's box, so the baseline lies one ascent below it.
  const double top = 40 + line.font_.ascent + line.text_.y_bearing;
  ExpectNear(FindInk(canvas.bitmap, kWhite).bounds, left, top, left + line.text_.width,
             top + line.text_.height);

  // Not transparent: the line's box is filled first.
  CTextCanvas filled(font);
  filled.surface->SetTransparent(false);
  filled.surface->SetFillColor(CColor(0, 0, 255));
  filled.surface->DrawText(kText, C2DPoint(30, 40));
  const C2DSize size = filled.surface->GetTextSize(kText);
  // The first and last pixel of the measured box are filled, and the column right after it is not.
  EXPECT_EQ(filled.At(30, 40), Opaque(0, 0, 255));
  EXPECT_EQ(filled.At(30 + size.width - 1, 40 + size.height - 1), Opaque(0, 0, 255));
  EXPECT_EQ(filled.At(30 + size.width, 40), kWhite);
}

TEST(TextTest, QualityThreeDrawsTwoColoursAndLeavesAntiAliasingOff) {
  CFont font = MakeFont(0.0f, IFontDescription::kNoAntiAliasQuality);
  CTextCanvas canvas(font);
  // Drawing with this quality switches anti-aliasing off in the cairo context and leaves it so.
  // Only restoring the saved state brings the former setting back.
  canvas.surface->SaveState();
  canvas.surface->DrawText(kText, C2DPoint(10, 10));
  EXPECT_EQ(cairo_get_antialias(canvas.surface->GetNativeContext()), CAIRO_ANTIALIAS_NONE);
  canvas.surface->RestoreState();
  EXPECT_NE(cairo_get_antialias(canvas.surface->GetNativeContext()), CAIRO_ANTIALIAS_NONE);
  std::set<uint32_t> colours;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 240; ++x)
      colours.insert(canvas.At(x, y));
  EXPECT_EQ(colours, (std::set<uint32_t>{kWhite, Opaque(0, 0, 0)}));

  CTextCanvas smooth(MakeFont());
  smooth.surface->DrawText(kText, C2DPoint(10, 10));
  colours.clear();
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 240; ++x)
      colours.insert(smooth.At(x, y));
  // Smoothed edges add shades between black and white, which shows that the two colours above come
  // from the quality setting.
  EXPECT_GT(colours.size(), 2u);
}

TEST(TextTest, InvalidTextWithoutFontOrSingleLineFlagDrawsNothing) {
  CFont font = MakeFont();
  CTextCanvas canvas(font);
  // A byte that UTF-8 never uses, a sequence cut short, an encoded surrogate, an overlong form,
  // and no string at all.
  const char* const invalid[] = {"\xff", "ab\xc3", "\xed\xa0\x80", "\xc0\xaf", nullptr};
  for (const char* text : invalid) {
    canvas.surface->DrawText(text, C2DPoint(10, 10));
    canvas.surface->DrawText(text, C2DRectangle(0, 0, 100, 50), CTextFormat());
    EXPECT_TRUE(canvas.surface->GetTextSize(text).IsEqualTo(C2DSize()));
  }
  canvas.surface->DrawText(kText, C2DRectangle(0, 0, 100, 50), CTextFormat(0, 0, 0));
  const CInk ink = FindInk(canvas.bitmap, kWhite);
  EXPECT_EQ(ink.inside + ink.outside, 0);
  // cairo keeps the first error of a context or scaled font and ignores later drawing with it. Bad
  // text must therefore be turned away before it gets there, or one bad label would silence all
  // that follow.
  EXPECT_EQ(cairo_status(canvas.surface->GetNativeContext()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_scaled_font_status(font.GetNativeFont()), CAIRO_STATUS_SUCCESS);

  CCanvas noFont(50, 20);
  noFont.surface->DrawText(kText, C2DPoint(0, 0));
  EXPECT_TRUE(noFont.surface->GetTextSize(kText).IsEqualTo(C2DSize()));
  EXPECT_EQ(FindInk(noFont.bitmap, kWhite).outside, 0);
}

TEST(TextTest, TurnedFontsTurnTheSizeAndTheInk) {
  CFont flat = MakeFont();
  CFont upright = MakeFont(90.0f);
  CTextCanvas canvas(upright, 120, 240);
  const C2DSize size = CTextCanvas(flat).surface->GetTextSize(kText);
  const C2DSize turned = canvas.surface->GetTextSize(kText);
  // A quarter turn swaps width and height of the measured line.
  EXPECT_EQ(turned.width, size.height);
  EXPECT_EQ(turned.height, size.width);

  // Bottom to top along the left of the box, inside it.
  const C2DRectangle box(10, 10, size.height, size.width);
  canvas.surface->DrawText(kText, box, CTextFormat());
  // The searched area is one pixel larger on each side, which allows for smoothed edges.
  const CInk ink = FindInk(canvas.bitmap, kWhite, C2DRectangle(9, 9, box.size.width + 2, box.size.height + 2));
  EXPECT_GT(ink.inside, 0);
  EXPECT_EQ(ink.outside, 0);
  EXPECT_GT(ink.bounds.size.height, ink.bounds.size.width);

  // Near 45 degrees the layout box comes from the ink.
  CTextCanvas slanted(MakeFont(45.0f), 240, 240);
  slanted.surface->DrawText(kText, C2DRectangle(20, 20, 200, 200), CTextFormat());
  EXPECT_GT(FindInk(slanted.bitmap, kWhite).inside + FindInk(slanted.bitmap, kWhite).outside, 0);
}

TEST(TextTest, UnderlineRunsBelowTheBaseline) {
  CFont font = MakeFont();
  CFont underlined = MakeFont();
  underlined.SetUnderline(true);
  CTextCanvas plain(font);
  CTextCanvas lined(underlined);
  // The letters have no descenders, so their ink ends about at the baseline and an underline has
  // to reach lower.
  plain.surface->DrawText("ooo", C2DPoint(10, 10));
  lined.surface->DrawText("ooo", C2DPoint(10, 10));
  const C2DRectangle a = FindInk(plain.bitmap, kWhite).bounds;
  const C2DRectangle b = FindInk(lined.bitmap, kWhite).bounds;
  EXPECT_GT(b.origin.y + b.size.height, a.origin.y + a.size.height);
  EXPECT_GE(b.size.width, a.size.width);
}

TEST(TextTest, SurfacesKeepTheirOwnFontAndRestoredPen) {
  CCanvas canvas(200, 60);
  {
    CFont font = MakeFont();
    canvas.surface->SetFont(font);
  }  // the surface holds a copy
  canvas.surface->SetPenColor(CColor(0, 0, 255));
  canvas.surface->SaveState();
  canvas.surface->SetPenColor(CColor(255, 0, 0));
  canvas.surface->RestoreState();
  // The font is a temporary here too. Without smoothing, a pixel inside the stem has the pure pen
  // colour and can be compared exactly.
  canvas.surface->SetFont(MakeFont(0.0f, IFontDescription::kNoAntiAliasQuality));
  canvas.surface->DrawText("I", C2DPoint(10, 10));
  const C2DRectangle ink = FindInk(canvas.bitmap, kWhite).bounds;
  // Stops the test when nothing was drawn, as the position read below would then mean nothing.
  ASSERT_GT(ink.size.width, 0);
  // Blue shows that restoring brought back the pen held when the state was saved, and that
  // changing the font left it alone.
  EXPECT_EQ(canvas.At(ink.origin.x, ink.origin.y + 2), Opaque(0, 0, 255));
}

}  // namespace
