/*
 * Shortens text to a length or a pixel width and checks the drawable that shows such text. The
 * first tests work on strings alone, where AbbreviateText and SqueezeSpaces count bytes.
 * FitTextToWidth then applies a truncation mode against widths measured on a surface. The last
 * tests drive CTextDrawer, which follows a text value, resizes itself when asked to and draws the
 * fitted text. Pixel widths are measured with the same font that draws, so no expectation depends
 * on fixed glyph sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/DrawableEvents.h"
#include "Graphics/GraphicsTestSupport.h"
#include "TestSupport/RecordingSurface.h"
#include "TestSupport/TestFonts.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/FontManager.h"
#include "Vexlo/Graphics/TextAbbreviation.h"
#include "Vexlo/Graphics/TextDrawer.h"
#include "Vexlo/Graphics/TextMeasure.h"
#include "Vexlo/Graphics/Utf8.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;
using TestSupport::CRecordingSurface;

namespace {

// Set up during static initialisation, before the tests run; a test that depends on the fonts
// asserts it first.
const bool kFonts = UseTestFonts();
constexpr uint32_t kWhite = Opaque(255, 255, 255);

TEST(TextAbbreviationTest, ShortensWordsStepByStep) {
  struct CCase {
    const char* text;
    int target;
    const char* expected;
  };
  // The full text has 17 characters. Spaces go first, starting from the last, which gives 16 and
  // then 15. At 14 the o of "Low" goes, and 10 also costs the u of "Cut" and the u, e and y of
  // "Frequency".
  const CCase cases[] = {
      {"Low Cut Frequency", 16, "Low CutFrequency"},
      {"Low Cut Frequency", 15, "LowCutFrequency"},
      {"Low Cut Frequency", 14, "LwCutFrequency"},
      {"Low Cut Frequency", 10, "LwCtFreqnc"},
      {"Low Cut Frequency", 17, "Low Cut Frequency"},  // exact length
      {"Low Cut Frequency", 40, "Low Cut Frequency"},
      {"Resonance", 9, "Resonance"},
      {"Gain", 20, "Gain"},
      // Punctuation goes first, parentheses never.
      {"Gain (dB), L/R", 9, "Gan(dB)LR"},
      {"a-b-c-d", 4, "abcd"},
      // Doubled lower-case letters, then any lower-case letter but the
      // first of a word.
      {"Shelllll Boost", 8, "ShlllBst"},
      {"Shelllll Boost", 6, "ShlBst"},
      {"Attack Release", 6, "AtkRls"},
      {"Mix", 1, "M"},
      // When nothing more can go the joined words are cut.
      {"ABC DEF", 4, "ABCD"},
      {"ABC", 0, ""},
      {"", 0, ""},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" to " << c.target);
    EXPECT_STREQ(AbbreviateText(c.text, c.target).GetString(), c.expected);
  }
  // Of six characters two spaces must go, and the last one goes before the doubled one is thinned.
  EXPECT_STREQ(SqueezeSpaces("a  b c", 4).GetString(), "a bc");
  // Only spaces are removed, so the result can stay longer than the target.
  EXPECT_STREQ(SqueezeSpaces("a b", 1).GetString(), "ab");
}

TEST(TextAbbreviationTest, KeepsWholeCharacters) {
  // Bytes of UTF-8 characters are no letters: only ASCII goes, and a cut at
  // the end takes whole characters.
  const std::string text = "Fr\xc3\xa9quence de coupure";
  for (int target = 0; target <= static_cast<int>(text.size()); ++target) {
    const Vexlo::Core::CCharString shortened = AbbreviateText(text.c_str(), target);
    SCOPED_TRACE(shortened.GetString());
    EXPECT_TRUE(IsValidUtf8(shortened.GetString()));
    EXPECT_LE(shortened.GetLength(), target);
    // The accented letter takes two bytes. Dropping it whole can undershoot the target by one
    // byte, but not by more.
    EXPECT_GE(shortened.GetLength(), target - 1);
  }
  // Five bytes become four by dropping the t, the only ASCII letter.
  EXPECT_STREQ(AbbreviateText("\xc3\xa9t\xc3\xa9", 4).GetString(), "\xc3\xa9\xc3\xa9");
  // Five bytes would split the third character, so two whole ones of two bytes each remain.
  EXPECT_STREQ(AbbreviateText("\xc3\x89\xc3\x89\xc3\x89", 5).GetString(), "\xc3\x89\xc3\x89");
}

CFont LabelFont() {
  CFontDescription d;
  d.SetFace("DejaVu Sans");
  d.SetHeight(16);
  return CFont(d);
}

// Measures without a surface, in the font the labels below are drawn with, so the result can serve
// as an exact limit.
int WidthOf(const char* text) {
  const CFont font = LabelFont();
  return MeasureText(text, CTextFormat(), 0, &font, nullptr).width;
}

TEST(TextDrawerTest, FollowsItsTextRepaintingTheOldAreaBeforeResizing) {
  ASSERT_TRUE(kFonts);
  // Declared before the drawer that follows it, and so destroyed after it.
  Vexlo::Core::TValue<const char*> text;
  CTextDrawer drawer(text);
  EXPECT_TRUE(drawer.GetSize().IsEqualTo(C2DSize()));
  EXPECT_FALSE(drawer.IsTransparent());
  EXPECT_TRUE(drawer.HitTest(C2DPoint(-100, 900)));

  drawer.SetFont(LabelFont());
  // Logging starts after the font is set, so the list below holds only what the text changes
  // cause.
  CDrawableEvents log(drawer);
  text.SetValue("Cutoff");
  const C2DSize cutoff = MeasureText("Cutoff", CTextFormat(), 0, &drawer.GetFont(), nullptr);
  ASSERT_GT(cutoff.width, 0);
  text.SetValue("Cutoff frequency");
  const C2DSize longer = drawer.GetSize();
  EXPECT_GT(longer.width, cutoff.width);
  // Each change repaints the area of the old size and then resizes. In the other order the old
  // area would no longer be known, and remains of a longer text could stay visible. The first old
  // area is empty.
  const std::vector<std::string> expected = {
      "invalidate 0,0,0,0",
      "size " + std::to_string(cutoff.width) + "x" + std::to_string(cutoff.height),
      "invalidate 0,0," + std::to_string(cutoff.width) + "," + std::to_string(cutoff.height),
      "size " + std::to_string(longer.width) + "x" + std::to_string(longer.height)};
  EXPECT_EQ(log.events, expected);

  // Automatic height only: the width stays what the owner set.
  log.events.clear();
  drawer.SetAutoSizeFlags(false, true);
  // An explicit size holds, even against automatic height, until something makes the drawer apply
  // its flags again.
  drawer.SetSize(C2DSize(20, 3));
  drawer.SetAutoSizeFlags(false, true);  // unchanged flags: nothing applied
  EXPECT_TRUE(drawer.GetSize().IsEqualTo(C2DSize(20, 3)));
  drawer.SetTextFormat(drawer.GetTextFormat());  // still repaints and re-applies
  EXPECT_TRUE(drawer.GetSize().IsEqualTo(C2DSize(20, longer.height)));
  EXPECT_EQ(log.events.back(), "size 20x" + std::to_string(longer.height));
  drawer.SetAutoSize(false);
  text.SetValue("x");
  EXPECT_TRUE(drawer.GetSize().IsEqualTo(C2DSize(20, longer.height)));

  // Changes repaint; setting what is held does not (but for the font).
  log.events.clear();
  // None of these four was set earlier in the test, so the values are also the defaults: black
  // text on black, opaque, no truncation.
  drawer.SetTextColor(CColor(0, 0, 0));
  drawer.SetBackgroundColor(CColor(0, 0, 0));
  drawer.SetTransparent(false);
  drawer.SetTruncationMode(TextTruncation::kNone);
  EXPECT_TRUE(log.events.empty());
  drawer.SetTextColor(CColor(1, 2, 3));
  drawer.SetBackgroundColor(CColor(4, 5, 6));
  drawer.SetTransparent(true);
  drawer.SetTruncationMode(TextTruncation::kEllipsis);
  drawer.SetFont(drawer.GetFont());  // the drawer's own copy is safe to pass
  // One repaint for each of the five calls, and no size event, because automatic sizing is off.
  EXPECT_EQ(log.events.size(), 5u);
  // Red is in the lowest byte and blue in the third.
  EXPECT_EQ(drawer.GetTextColor(), 0x030201u);
}

TEST(TextDrawerTest, EachModeShortensTextWiderThanTheDrawable) {
  CFont font = LabelFont();
  CCanvas canvas(4, 4);
  canvas.surface->SetFont(font);
  IDrawSurface& s = *canvas.surface;
  const char* text = "Low Cut Frequency";
  const int full = WidthOf(text);
  // A width exactly equal to the text's counts as fitting, in every mode tried.
  for (int mode : {0, 1, 2, 3, 7})
    EXPECT_STREQ(FitTextToWidth(s, text, full, mode).GetString(), text);  // it fits
  EXPECT_STREQ(FitTextToWidth(s, text, 0, TextTruncation::kNone).GetString(), text);
  EXPECT_STREQ(FitTextToWidth(s, text, full - 1, 9).GetString(), text);  // other modes: whole

  const int lowCut = WidthOf("Low Cut");
  EXPECT_STREQ(FitTextToWidth(s, text, lowCut, TextTruncation::kTruncate).GetString(), "Low Cut");
  const int withDots = WidthOf("Low Cut...");
  EXPECT_STREQ(FitTextToWidth(s, text, withDots, TextTruncation::kEllipsis).GetString(), "Low Cut...");
  // One pixel less than "Low Cut..." needs costs a whole letter, while the dots are kept.
  EXPECT_STREQ(FitTextToWidth(s, text, withDots - 1, TextTruncation::kEllipsis).GetString(), "Low Cu...");
  const int abbreviated = WidthOf("LwCtFreqnc");
  // Copied into a string because the pointer belongs to a temporary that is gone after this
  // statement.
  const std::string fitted = FitTextToWidth(s, text, abbreviated, TextTruncation::kAbbreviate).GetString();
  EXPECT_LE(WidthOf(fitted.c_str()), abbreviated);
  // At least ten characters must survive, since a ten-character abbreviation is known to fit this
  // width.
  EXPECT_GE(fitted.size(), 10u);

  // Nothing fits: "..." with the ellipsis, else nothing.
  EXPECT_STREQ(FitTextToWidth(s, text, WidthOf("...") - 1, TextTruncation::kEllipsis).GetString(), "...");
  EXPECT_STREQ(FitTextToWidth(s, text, 0, TextTruncation::kTruncate).GetString(), "");
  EXPECT_STREQ(FitTextToWidth(s, text, 0, TextTruncation::kAbbreviate).GetString(), "");
}

// A drawer of the text at a fixed size, drawn on white in black.
struct CLabel {
  CLabel(const char* value, int width, int mode) : drawer(text) {
    text.SetValue(value);
    drawer.SetFont(LabelFont());
    drawer.SetAutoSize(false);
    drawer.SetSize(C2DSize(width, 24));
    drawer.SetTruncationMode(mode);
    drawer.SetTransparent(true);
  }
  // Draws on a canvas wider than the drawable, so that ink running over its edge is counted as
  // outside. The text that reached the surface is taken from the recorded calls by cutting the
  // nine characters of "DrawText " off the entry.
  CInk Draw(int canvasWidth = 200) {
    CCanvas canvas(canvasWidth, 24);
    CRecordingSurface surface(canvas.bitmap);
    drawer.Draw(surface, nullptr);
    for (const std::string& call : surface.calls)
      if (call.rfind("DrawText ", 0) == 0)
        shown = call.substr(9);
    return FindInk(canvas.bitmap, kWhite, C2DRectangle(0, 0, drawer.GetSize().width, 24));
  }
  // Must come before the drawer, whose initialiser takes it.
  Vexlo::Core::TValue<const char*> text;
  CTextDrawer drawer;
  std::string shown;
};

TEST(TextDrawerTest, NonAsciiLabelsShortenInsteadOfVanishing) {
  const char* const text = "Fr\xc3\xa9quence de coupure";
  const int full = WidthOf(text);
  for (int mode : {TextTruncation::kTruncate, TextTruncation::kEllipsis, TextTruncation::kAbbreviate}) {
    // Starts just above the width of one letter with dots, so each mode has room to show
    // something, and stops below the full width, so that shortening is needed.
    for (int width = WidthOf("F...") + 1; width < full; width += 3) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " width " << width);
      CLabel label(text, width, mode);
      const CInk ink = label.Draw();
      // A cut through the two-byte letter would leave invalid UTF-8, and then the whole label
      // would draw nothing.
      EXPECT_TRUE(IsValidUtf8(label.shown.c_str())) << label.shown;
      EXPECT_FALSE(label.shown.empty());
      EXPECT_GT(ink.inside, 0);
      EXPECT_EQ(ink.outside, 0);
    }
  }
}

TEST(TextDrawerTest, DrawsItsBackgroundAndTextInItsColours) {
  CLabel wide("Mix", 60, TextTruncation::kTruncate);
  wide.drawer.SetTransparent(false);
  wide.drawer.SetBackgroundColor(CColor(0, 0, 200));
  wide.drawer.SetTextColor(CColor(250, 250, 0));
  CCanvas canvas(80, 24);
  wide.drawer.Draw(*canvas.surface, nullptr);
  EXPECT_EQ(canvas.At(1, 1), Opaque(0, 0, 200));
  // Two pixels past the first column outside the 60-wide drawable would be 62; this one is just
  // beyond its edge and must keep the canvas colour.
  EXPECT_EQ(canvas.At(61, 1), kWhite);
  // The text: pixels inside the box that are not the background.
  EXPECT_GT(FindInk(canvas.bitmap, Opaque(0, 0, 200), C2DRectangle(0, 0, 60, 24)).inside, 0);

  // Mode 1 in no width draws the empty text: no ink at all.
  CLabel none("Mix", 0, TextTruncation::kTruncate);
  const CInk ink = none.Draw();
  EXPECT_EQ(ink.inside + ink.outside, 0);
  EXPECT_EQ(none.shown, "");
  // Text that is not UTF-8 measures nothing and draws nothing.
  CLabel invalid("Fr\xe9quence", 10, TextTruncation::kEllipsis);
  EXPECT_EQ(invalid.Draw().outside, 0);
  // Passed on unshortened: with a measured width of zero it fits the ten pixels.
  EXPECT_EQ(invalid.shown, "Fr\xe9quence");
}

}  // namespace
