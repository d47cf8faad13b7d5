// The linear track drawer: which image each pixel column (or row) of the
// track comes from, on 32-bit bitmaps.

#include <gtest/gtest.h>

#include <string>

#include "Controls/ImageGraphicsTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"

using Vexlo::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using ControlsTest::SolidImage;
using GraphicsTesting::CCanvas;
using GraphicsTesting::Opaque;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::Graphics::CColor;

namespace {

constexpr uint32_t kSelected = Opaque(255, 0, 0);
constexpr uint32_t kTrack = Opaque(0, 0, 255);
// Equals the black that Along clears its canvas to, so it marks pixels the drawer left untouched.
constexpr uint32_t kNothing = Opaque(0, 0, 0);

// 'S' selected, 'T' track, '.' nothing, per pixel along the track.
std::string Along(CMultiBitmapLinearDrawer& drawer, bool horizontal) {
  const C2DSize size = drawer.GetSize();
  CCanvas canvas(size.width, size.height, CColor(0, 0, 0));
  drawer.Draw(*canvas.surface, nullptr);
  std::string text;
  const int length = horizontal ? size.width : size.height;
  for (int i = 0; i < length; ++i) {
    // Samples the second line across the track, so the drawer must be at least 2 pixels thick; the
    // tests use 4.
    const uint32_t word = horizontal ? canvas.At(i, 1) : canvas.At(1, i);
    // A blended or unexpected colour becomes '?', which shows up in the compared string at the
    // pixel where it occurred.
    text += word == kSelected ? 'S' : word == kTrack ? 'T' : word == kNothing ? '.' : '?';
  }
  return text;
}

std::string Runs(std::initializer_list<std::pair<char, int>> runs) {
  std::string text;
  for (const auto& run : runs) text.append(static_cast<size_t>(run.second), run.first);
  return text;
}

// One drawer setup and the string it should give, read from the left or from the top.
struct CTrackCase {
  const char* name;
  bool horizontal;
  bool reversed;
  int before, after;
  float position;
  std::string expected;
};

TEST(LinearDrawerTest, EachPieceComesFromTheImageOfItsPlace) {
  // The fill ends at the margin before plus the position times the length between the margins.
  // Half of 100 with margins of 10 gives 10 + 0.5 * 80 = 50, and 0.99 gives 89.2, drawn as 89.
  // Positions 0 and 1 are exceptions: they fill nothing or the whole track, margins included. A
  // vertical track fills from the bottom, where the margin before lies: 10 + 0.5 * 70 = 45.
  const CTrackCase cases[] = {
      {"half", true, false, 10, 10, 0.5f, Runs({{'S', 50}, {'T', 50}})},
      {"empty", true, false, 10, 10, 0.0f, Runs({{'T', 100}})},
      {"full", true, false, 10, 10, 1.0f, Runs({{'S', 100}})},
      {"almost full", true, false, 10, 10, 0.99f, Runs({{'S', 89}, {'T', 11}})},
      {"vertical quarter", false, false, 0, 0, 0.25f, Runs({{'T', 75}, {'S', 25}})},
      {"vertical margins", false, false, 10, 20, 0.5f, Runs({{'T', 55}, {'S', 45}})},
      {"reversed half", true, true, 0, 0, 0.5f, Runs({{'T', 50}, {'S', 50}})},
  };
  // At 100 x 100 the same two images cover both the 100 x 4 and the 4 x 100 tracks.
  auto selected = SolidImage(100, 100, CColor(255, 0, 0));
  auto track = SolidImage(100, 100, CColor(0, 0, 255));
  for (const CTrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMultiBitmapLinearDrawer drawer;
    drawer.GetSelectedImages().SetCount(1);
    drawer.GetTrackImages().SetCount(1);
    drawer.GetSelectedImages().SetImage(0, *selected, nullptr);
    drawer.GetTrackImages().SetImage(0, *track, nullptr);
    drawer.SetSize(c.horizontal ? C2DSize(100, 4) : C2DSize(4, 100));
    drawer.SetHorizontal(c.horizontal);
    drawer.SetReversedFill(c.reversed);
    drawer.SetMarginBefore(c.before);
    drawer.SetMarginAfter(c.after);
    drawer.SetFillPosition(c.position);
    EXPECT_EQ(Along(drawer, c.horizontal), c.expected);
  }
}

TEST(LinearDrawerTest, StateIndexPicksTheImagesAndHitsFollowWhatIsDrawn) {
  auto selected = SolidImage(100, 4, CColor(255, 0, 0));
  auto track = SolidImage(100, 4, CColor(0, 0, 255));
  auto narrowTrack = SolidImage(60, 4, CColor(0, 0, 255));
  CMultiBitmapLinearDrawer drawer;
  drawer.GetSelectedImages().SetCount(2);
  drawer.GetTrackImages().SetCount(2);
  drawer.GetSelectedImages().SetImage(1, *selected, nullptr);
  drawer.GetTrackImages().SetImage(0, *track, nullptr);
  drawer.GetTrackImages().SetImage(1, *narrowTrack, nullptr);
  // The fitted width is 100 although state 1's track image is 60 wide, which is what leaves a gap
  // at its end later on.
  drawer.FitSizeToImages();
  EXPECT_EQ(drawer.GetSize().width, 100);
  EXPECT_EQ(drawer.GetSize().height, 4);
  drawer.SetHorizontal(true);
  drawer.SetFillPosition(0.5f);
  // State 0 has no selected image: its filled half stays empty.
  EXPECT_EQ(Along(drawer, true), Runs({{'.', 50}, {'T', 50}}));
  // Point 20 lies in the filled half, for which state 0 has no image, so it misses; 70 lies on the
  // track image.
  EXPECT_FALSE(drawer.HitTest(C2DPoint(20, 1)));
  EXPECT_TRUE(drawer.HitTest(C2DPoint(70, 1)));
  drawer.SetStateIndex(1);
  // The narrow track image ends at 60.
  EXPECT_EQ(Along(drawer, true), Runs({{'S', 50}, {'T', 10}, {'.', 40}}));
  EXPECT_TRUE(drawer.HitTest(C2DPoint(20, 1)));
  // Past the fill at 50 but still on the narrow track image; 70 is beyond its end and hits
  // nothing.
  EXPECT_TRUE(drawer.HitTest(C2DPoint(55, 1)));
  EXPECT_FALSE(drawer.HitTest(C2DPoint(70, 1)));
}

TEST(LinearDrawerTest, SettersRepaintTheWholeDrawableOnlyOnAChange) {
  CMultiBitmapLinearDrawer drawer;
  drawer.SetSize(C2DSize(30, 7));
  struct CRecorder : Vexlo::Core::TIArgCommand<const Vexlo::Core::C2DRectangle&> {
    void Execute(const Vexlo::Core::C2DRectangle& r) override {
      ++count;
      EXPECT_EQ(r.origin.x, 0);
      EXPECT_EQ(r.size.width, 30);
      EXPECT_EQ(r.size.height, 7);
    }
    int count = 0;
  } recorder;
  // Attached after SetSize, so the resize is not counted.
  drawer.GetInvalidateEvent().AddListener(&recorder);
  drawer.SetFillPosition(0.3f);
  drawer.SetFillPosition(0.3f);
  drawer.SetStateIndex(2);
  drawer.SetReversedFill(false);
  drawer.SetHorizontal(true);
  drawer.SetMarginBefore(3);
  drawer.SetMarginAfter(0);
  // The changes are the first 0.3, state 2, horizontal and the margin of 3. The repeated 0.3, the
  // unreversed fill and the zero margin match what the drawer already has.
  EXPECT_EQ(recorder.count, 4);
  // The recorder is declared after the drawer and so destroyed before it; it must be off the event
  // by then.
  drawer.GetInvalidateEvent().RemoveListenerAll(&recorder);
}

}  // namespace
