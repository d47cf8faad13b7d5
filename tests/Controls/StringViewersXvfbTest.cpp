// The string label and the string field on the private X server: the
// field's dialog opened by clicks, its reset by a right press, the dialog
// going with the field, and a label that changed while hidden.

#include <memory>

#include "Controls/ControlsTestSupport.h"
#include "Controls/KnobTestSupport.h"
#include "TestSupport/GUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/FineEditDialogs.h"
#include "Vexlo/DataModel/GUIWidgets/StringViewers.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/Window.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using GUITest::Settle;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureString;
using Vexlo::Graphics::CColor;

namespace {

// The field's rectangle in window coordinates. Clicks are given as offsets from its corner, and
// InkInField scans exactly this area.
constexpr int kFieldX = 20, kFieldY = 20, kFieldWidth = 80, kFieldHeight = 20;

class StringViewersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    window.SetPosition(C2DPoint(620, 100));
    window.SetSize(C2DSize(200, 120));
    ASSERT_TRUE(window.Create());
    content.SetSize(C2DSize(200, 120));
    ASSERT_TRUE(content.Create(window));
    string.GetInfo().SetName("Label");
    string.GetInfo().SetDefaultValue("dflt");
    string.SetValue("abc");
    // Counting starts after the name, default and first value are set, so the setup's own write is
    // not in the totals.
    begins = std::make_unique<CEventCounter>(string.GetCaptureBeginEvent());
    ends = std::make_unique<CEventCounter>(string.GetCaptureEndEvent());
    writes = std::make_unique<CEventCounter>(string.GetValueChangedEvent());
  }
  // The adapter goes first and takes the widget with it, while the string and its counters are
  // still there for a gesture that ends with the dialog.
  void TearDown() override {
    adapter.reset();
    begins.reset();
    ends.reset();
    writes.reset();
  }
  // The adapter takes over the widget, so the returned pointer is good only until adapter is reset
  // or replaced. The checks use EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  template <class Widget>
  Widget* Place(Widget* widget) {
    widget->GetDrawer().SetSize(C2DSize(kFieldWidth, kFieldHeight));
    adapter = std::make_unique<Vexlo::GUI::CLightWidgetAdapter>(widget, true);
    adapter->SetPosition(C2DPoint(kFieldX, kFieldY));
    adapter->SetSize(C2DSize(kFieldWidth, kFieldHeight));
    EXPECT_TRUE(adapter->Create(content));
    EXPECT_TRUE(PumpUntil([&] { return window.IsShown(); }));
    return widget;
  }
  // x and y are relative to the window, while XTest takes root coordinates. The motion is settled
  // before the press, so that the button goes down where the pointer already is.
  void ClickAt(int x, int y) {
    const C2DPoint at = window.GetPosition();
    XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + x, at.y + y, CurrentTime);
    XSync(host.GetDisplay(), False);
    Settle();
    host.Press(1);
    host.Release(1);
    Settle();
  }
  // Pixels of the field's area far from its opaque background.
  int InkInField(uint32_t background) {
    // Any difference from the background counts, however small, so the result runs from 0 to 80 *
    // 20 = 1600.
    int ink = 0;
    const C2DPoint at = window.GetPosition();
    for (int y = kFieldY; y < kFieldY + kFieldHeight; ++y)
      for (int x = kFieldX; x < kFieldX + kFieldWidth; ++x)
        ink += ReadScreenPixel(at.x + x, at.y + y) != background;
    return ink;
  }
  uint32_t ReadScreenPixel(int x, int y) {
    XImage* image = XGetImage(host.GetDisplay(), DefaultRootWindow(host.GetDisplay()), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
      return 0;
    // Only the low 24 bits are kept, so that bits above the colour cannot make equal pixels
    // differ. A failed grab gives 0, the same as black.
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xffffffu;
    XDestroyImage(image);
    return pixel;
  }

  CHostWindow host{50, 50};
  Vexlo::GUI::CFrameWindow window;
  Vexlo::GUI::CCustomWidget content;
  CCaptureString string;
  std::unique_ptr<Vexlo::GUI::CLightWidgetAdapter> adapter;
  std::unique_ptr<CEventCounter> begins, ends, writes;
};

TEST_F(StringViewersTest, TwoClicksOnTheFieldLeaveOneDialog) {
  auto* field = Place(new CGUIStringEditableViewer(string, false));
  // Five pixels inside the lower right corner, which leaves part of the field uncovered for the
  // second click.
  ClickAt(kFieldX + kFieldWidth - 5, kFieldY + kFieldHeight - 5);
  ASSERT_TRUE(PumpUntil([&] { return field->GetDialog() != nullptr && field->GetDialog()->IsShown(); }));
  const void* first = field->GetDialog();
  EXPECT_EQ(1, begins->count);
  // Above and left of the first dialog, whose corner is at the pointer.
  ClickAt(kFieldX + 3, kFieldY + 3);
  ASSERT_TRUE(PumpUntil([&] { return field->GetDialog() != nullptr && field->GetDialog()->IsShown(); }));
  EXPECT_NE(first, field->GetDialog());
  // The first dialog's gesture ended with it; only the new one is open.
  EXPECT_EQ(2, begins->count);
  EXPECT_EQ(1, ends->count);
  EXPECT_TRUE(string.IsCaptured());
}

TEST_F(StringViewersTest, DestroyingTheFieldClosesItsDialog) {
  auto* field = Place(new CGUIStringEditableViewer(string, false));
  ClickAt(kFieldX + 5, kFieldY + 5);
  ASSERT_TRUE(PumpUntil([&] { return field->GetDialog() != nullptr && field->GetDialog()->IsShown(); }));
  // Destroys the field while its dialog is open; field must not be used from here on.
  adapter.reset();
  Settle();
  EXPECT_FALSE(string.IsCaptured());
  EXPECT_EQ(begins->count, ends->count);
}

TEST_F(StringViewersTest, ARightPressPutsTheDefaultBackInOneGesture) {
  auto* field = Place(new CGUIStringEditableViewer(string, false));
  // With the default already in place the gesture still opens and closes, but no change is
  // announced; from another text there is exactly one.
  const struct {
    const char* before;
    int writes;
  } cases[] = {{"dflt", 0}, {"typed", 1}};
  for (const auto& c : cases) {
    string.SetValue(c.before);
    // Taken after SetValue, because preparing a case can itself raise a change: the first goes
    // from "abc" to "dflt".
    const int beginsBefore = begins->count, endsBefore = ends->count, writesBefore = writes->count;
    field->GetMouseTarget()->OnRightButtonDown(CMouse(2, 2));
    EXPECT_STREQ("dflt", string.GetValue()) << c.before;
    EXPECT_EQ(1, begins->count - beginsBefore) << c.before;
    EXPECT_EQ(1, ends->count - endsBefore) << c.before;
    EXPECT_EQ(c.writes, writes->count - writesBefore) << c.before;
  }
  // Opening the dialog belongs to the left button; the right presses must not have done it.
  EXPECT_EQ(nullptr, field->GetDialog());
}

TEST_F(StringViewersTest, ALabelChangedWhileHiddenShowsTheNewTextWhenShown) {
  auto* label = Place(new CGUIStringViewer(string, false));
  label->GetDrawer().SetTextColor(CColor(0, 0, 0));
  // With no text in the label, the pixel near its corner gives the plain background. The wait
  // below then makes sure that nothing of "abc" is left before the real check starts.
  string.SetValue("");
  Settle();
  const C2DPoint at = window.GetPosition();
  const uint32_t background = ReadScreenPixel(at.x + kFieldX + 1, at.y + kFieldY + 1);
  ASSERT_TRUE(PumpUntil([&] { return InkInField(background) == 0; }));
  label->Show(false);
  string.SetValue("WWWW");
  Settle();
  // The string has changed, but a hidden label must not paint it.
  EXPECT_EQ(0, InkInField(background));
  label->Show(true);
  // Four wide letters cover far more than 20 of the 1600 pixels, so the limit does not depend on
  // exact glyph shapes.
  EXPECT_TRUE(PumpUntil([&] { return InkInField(background) > 20; }));
}

}  // namespace
