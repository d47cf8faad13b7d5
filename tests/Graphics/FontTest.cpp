/*
 * Checks font descriptions, the native cairo fonts made from them, and the sharing of those fonts
 * through a manager. A description notifies its listeners when a field changes, and a font then
 * makes another native font the next time it is asked for one. Shared fonts take theirs from a
 * manager that counts shares per key, so several tests compare native font pointers and reference
 * counts before and after a change. The manager in such a test is declared before its fonts, so
 * that it outlives them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport/TestFonts.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/FontManager.h"
#include "Vexlo/Graphics/NativeFont.h"

using namespace Vexlo::Graphics;

namespace {

// Runs during static initialisation, before any test body, so the font setup is done before the
// first font is made; a test below checks the result.
const bool kFonts = UseTestFonts();

// Counts the notifications of a description's changed event.
struct CChangeCounter : Vexlo::Core::ICommand {
  // Holds a reference and registers its own address, so the description must outlive the counter.
  // Tests declare the counter after the description for that reason.
  explicit CChangeCounter(CFontDescription& description) : description(description) {
    description.GetChangedEvent().AddListener(this);
  }
  // Without the removal the event would go on calling a destroyed counter.
  ~CChangeCounter() override { description.GetChangedEvent().RemoveListenerAll(this); }
  void Execute() override { ++count; }
  CFontDescription& description;
  int count = 0;
};

CFontDescription Description(const char* face, int height, int weight = 400) {
  CFontDescription d;
  d.SetFace(face);
  d.SetHeight(height);
  d.SetWeight(weight);
  return d;
}

// Reads the horizontal scale of the font matrix, which is the em size for an upright, evenly
// scaled font. The font must not be null, so callers assert that first.
double SizeOf(NativeFont font) {
  cairo_matrix_t matrix;
  cairo_scaled_font_get_font_matrix(font, &matrix);
  return matrix.xx;
}

TEST(FontTest, TestsSeeOnlyTheDejaVuFonts) { EXPECT_TRUE(kFonts); }

TEST(FontTest, SettersNotifyOnlyOnChange) {
  CFont font(Description("DejaVu Sans", 17));
  CChangeCounter changes(font);
  NativeFont first = font.GetNativeFont();
  ASSERT_NE(first, nullptr);
  // These three calls repeat the values the font already has, so neither a notification nor a new
  // native font may result.
  font.SetHeight(17);
  font.SetFace("DejaVu Sans");
  font.SetAngle(0.0f);
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(font.GetNativeFont(), first);
  font.SetHeight(18);
  EXPECT_EQ(changes.count, 1);
  EXPECT_NE(font.GetNativeFont(), first);
  // The first call changes the angle from 0 and counts. The second must not, although a plain
  // comparison finds not-a-number unequal to itself and would notify again.
  font.SetAngle(NAN);
  font.SetAngle(NAN);  // not-a-number equals itself
  EXPECT_EQ(changes.count, 2);
}

TEST(FontTest, CopyFromTakesEveryFieldAndNotifiesOnce) {
  struct CCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(CFontDescription&);
    int notifications;
  };
  const CCase cases[] = {
      {"nothing", [](CFontDescription&) {}, 0},
      // Differences outside the cache key are taken too.
      {"underline", [](CFontDescription& d) { d.SetUnderline(true); }, 1},
      {"quality", [](CFontDescription& d) { d.SetQuality(3); }, 1},
      {"width", [](CFontDescription& d) { d.SetWidth(9); }, 1},
      {"extra style", [](CFontDescription& d) { d.SetExtraStyle(true); }, 1},
      {"face", [](CFontDescription& d) { d.SetFace("DejaVu Serif"); }, 1},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CFontDescription source = Description("DejaVu Sans", 17);
    source.SetItalic(true);
    c.change(source);
    // Starts equal to the source as it was before the case's change, so that change is the only
    // difference CopyFrom can find.
    CFontDescription target = Description("DejaVu Sans", 17);
    target.SetItalic(true);
    CChangeCounter changes(target);
    target.CopyFrom(source);
    EXPECT_EQ(changes.count, c.notifications);
    EXPECT_STREQ(target.GetFace(), source.GetFace());
    EXPECT_EQ(target.IsUnderline(), source.IsUnderline());
    EXPECT_EQ(target.GetQuality(), source.GetQuality());
    EXPECT_EQ(target.GetWidth(), source.GetWidth());
    EXPECT_EQ(target.GetExtraStyle(), source.GetExtraStyle());
  }
}

TEST(FontTest, HashAndEqualityUseTheFiveKeyFields) {
  CFontDescription a = Description("DejaVu Sans", 17);
  CFontDescription b = Description("DejaVu Sans", 17);
  // Underline and quality are outside the key: they differ here, yet both descriptions stay equal
  // and hash alike. Italic is part of it and separates them.
  b.SetUnderline(true);
  b.SetQuality(3);
  EXPECT_TRUE(EqualFontDescriptions(a, b));
  EXPECT_EQ(HashFontDescription(a), HashFontDescription(b));
  b.SetItalic(true);
  EXPECT_FALSE(EqualFontDescriptions(a, b));
  const uint64_t basis = 0xcbf29ce484222325ull;
  // A default description must leave the hash at its basis, with the upper 32 bits folded into the
  // lower ones. The cast keeps the folded half where size_t has only 32 bits.
  EXPECT_EQ(HashFontDescription(CFontDescription()), static_cast<size_t>(basis ^ (basis >> 32)));
}

TEST(FontTest, NativeFontsFollowWeightItalicAndHeight) {
  struct CCase {
    int weight;
    bool italic;
    int height;
    double size;
    int weightBack;
    bool italicBack;
  };
  // The size is three quarters of the height: 17 gives 12.75, 16 gives 12 and 20 gives 15. The
  // last two columns are what reading the native font back must return.
  const CCase cases[] = {
      {400, false, 17, 12.75, 400, false},
      {600, false, 16, 12.0, 400, false},  // only 700 is bold
      {700, false, 16, 12.0, 700, false},
      {400, true, 20, 15.0, 400, true},
      {700, true, 20, 15.0, 700, true},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weight << (c.italic ? " italic " : " ") << c.height);
    CFontDescription d = Description("DejaVu Sans", c.height, c.weight);
    d.SetItalic(c.italic);
    CFont font(d);
    NativeFont native = font.GetNativeFont();
    ASSERT_NE(native, nullptr);
    EXPECT_DOUBLE_EQ(SizeOf(native), c.size);
    CFontDescription back;
    // Goes the other way, from native font to description, so 12.75 has to come back as height 17.
    // Weight 600 is lost on the way and returns as 400.
    FillFontDescription(native, back);
    EXPECT_STREQ(back.GetFace(), "DejaVu Sans");
    EXPECT_EQ(back.GetHeight(), c.height);
    EXPECT_EQ(back.GetWeight(), c.weightBack);
    EXPECT_EQ(back.IsItalic(), c.italicBack);
    EXPECT_EQ(back.GetQuality(), 2);
  }
}

TEST(FontTest, TheSystemFontIsSansSerifAtThirteen) {
  NativeFont system = GetSystemUIFont();
  ASSERT_NE(system, nullptr);
  EXPECT_DOUBLE_EQ(SizeOf(system), 13.0);
  CFont font(system);  // adopts the reference
  EXPECT_STREQ(font.GetFace(), "DejaVu Sans");
  // 13 / 0.75 is 17.33, which is reported as the whole height 17. Height 17 alone would make a
  // font of size 12.75, so the adopted native font has to be kept as it is.
  EXPECT_EQ(font.GetHeight(), 17);
  EXPECT_EQ(font.GetNativeFont(), system);

  const IFontDescription& defaults = GetDefaultFont();
  EXPECT_STREQ(defaults.GetFace(), "DejaVu Sans");
  EXPECT_EQ(defaults.GetHeight(), 17);
  // Asking for the native font makes the default font hold a share, which the next check counts.
  // The manager is global and others may hold shares too, hence at least 1 and not exactly 1.
  EXPECT_NE(GetDefaultSharedFont().GetNativeFont(), nullptr);
  EXPECT_GE(GetFontManager().GetReferenceCount(defaults), 1);
}

TEST(FontTest, DetachedAndNullNativeFonts) {
  CFont font(Description("DejaVu Sans", 17));
  // Detaching hands the reference to the caller, who has to release it below. The font stays
  // without a native font until one of its fields changes.
  NativeFont detached = font.DetachNativeFont();
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(font.GetNativeFont(), nullptr);
  font.SetHeight(18);
  EXPECT_NE(font.GetNativeFont(), nullptr);
  Release(detached);

  // A null native font leaves an empty face and height 0, and nothing is made until a setter
  // supplies a face.
  CFont empty(static_cast<NativeFont>(nullptr));
  EXPECT_STREQ(empty.GetFace(), "");
  EXPECT_EQ(empty.GetHeight(), 0);
  EXPECT_EQ(empty.GetWeight(), 400);
  EXPECT_EQ(empty.GetQuality(), 1);
  EXPECT_EQ(empty.GetNativeFont(), nullptr);
  empty.SetFace("DejaVu Sans");
  EXPECT_NE(empty.GetNativeFont(), nullptr);

  // These bytes can't occur in UTF-8 text, so no font can be made for this face.
  CFont invalid(Description("\xff\xfe", 17));
  EXPECT_EQ(invalid.GetNativeFont(), nullptr);

  std::unique_ptr<IFont> clone(font.Clone());
  EXPECT_EQ(clone->GetHeight(), 18);
  EXPECT_NE(clone->GetNativeFont(), nullptr);
}

TEST(FontTest, SharedFontsShareOneNativeFontPerKey) {
  CFontManager manager;
  CFontDescription plain = Description("DejaVu Sans", 17);
  CFontDescription underlined = plain;
  underlined.SetUnderline(true);
  {
    CSharedFont a(manager, plain);
    {
      // The underline isn't part of the key, so this font joins the first one's entry and the
      // count becomes 2, while it still reports its own underline.
      CSharedFont b(manager, underlined);
      EXPECT_EQ(a.GetNativeFont(), b.GetNativeFont());
      EXPECT_EQ(manager.GetReferenceCount(plain), 2);
      EXPECT_TRUE(b.IsUnderline());
    }
    EXPECT_EQ(manager.GetReferenceCount(plain), 1);
    EXPECT_NE(a.GetNativeFont(), nullptr);
  }
  EXPECT_EQ(manager.GetEntryCount(), 0);
}

TEST(FontTest, AChangedSharedFontGivesBackItsOldShare) {
  CFontManager manager;
  CFontDescription at17 = Description("DejaVu Sans", 17);
  CFontDescription at18 = Description("DejaVu Sans", 18);
  CSharedFont stays(manager, at17);
  // The result isn't needed; the call makes sure the font holds its share before the counts are
  // read.
  stays.GetNativeFont();
  {
    CSharedFont moves(manager, at17);
    moves.GetNativeFont();
    EXPECT_EQ(manager.GetReferenceCount(at17), 2);
    moves.SetHeight(18);
    // A changed font swaps its share when it is next asked, so this call moves one count from
    // height 17 to 18.
    moves.GetNativeFont();
    EXPECT_EQ(manager.GetReferenceCount(at17), 1);
    EXPECT_EQ(manager.GetReferenceCount(at18), 1);

    // Changed and destroyed before asking again: the share goes back under
    // the key it was taken with, not the new one.
    CSharedFont other(manager, at18);
    other.GetNativeFont();
    other.SetHeight(17);
    EXPECT_EQ(manager.GetReferenceCount(at18), 2);
  }
  // Had the last font returned its share under height 17, this count would be 0 and the one for 18
  // would still be 1.
  EXPECT_EQ(manager.GetReferenceCount(at17), 1);
  EXPECT_EQ(manager.GetReferenceCount(at18), 0);
  EXPECT_EQ(manager.GetEntryCount(), 1);
  std::unique_ptr<IFont> clone(stays.Clone());
  clone->GetNativeFont();
  EXPECT_EQ(manager.GetReferenceCount(at17), 2);
}

}  // namespace
