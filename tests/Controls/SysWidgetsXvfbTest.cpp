// The parameter and string widgets on the toolkit's own controls, in a
// window of the private X server: check box, drop-down list, text fields and
// tooltips, with XTest typing and clicking where the user would.

#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Controls/KnobTestSupport.h"
#include "Controls/ScreenshotPNG.h"
#include "TestSupport/GUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/SysStringWidgets.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11Tooltips.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using GUITest::Settle;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::DataModel::Objects::CCaptureString;

namespace {

// Each text the parameter's converter makes of the value.
std::string TextOf(CGUISysParamDropDownList& list, double value) {
  // The converter hands the text back through the pointer. The returned std::string is built
  // before the temporary CCharString is destroyed at the end of the statement.
  char* text = nullptr;
  list.GetTextViewer().GetConverter().ToText(&text, value);
  return Vexlo::Core::CCharString(text, true).GetString();
}

// Widgets are locals of the test bodies, so they are destroyed before the content and window they
// were created in.
class SysWidgetsXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    window.SetPosition(C2DPoint(620, 100));
    window.SetSize(C2DSize(240, 120));
    ASSERT_TRUE(window.Create());
    content.SetSize(C2DSize(240, 120));
    ASSERT_TRUE(content.Create(window));
    // Clicks go to screen positions, so no test may start before the window is really shown.
    ASSERT_TRUE(PumpUntil([&] { return window.IsShown(); }));
  }
  // Takes window coordinates and adds the window's position for XTest. It does not wait after the
  // release, so callers poll for the effect they expect.
  void ClickAt(int x, int y) {
    const C2DPoint at = window.GetPosition();
    XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + x, at.y + y, CurrentTime);
    XSync(host.GetDisplay(), False);
    Settle();
    host.Press(1);
    host.Release(1);
  }
  // Clicks after the field's text: the caret at its end, the focus in it.
  bool Focus(Vexlo::GUI::Widgets::CTextEditBoxBase& box) {
    const C2DPoint at = box.GetPosition();
    // Three pixels inside the right edge is past the end of a short text. The box's position
    // serves as a window position because content has the window's size.
    ClickAt(at.x + box.GetSize().width - 3, at.y + 10);
    return PumpUntil([&] { return box.HasFocus(); });
  }
  void Type(const std::string& text) {
    // Latin-1 keysyms equal their character codes, so a letter can be sent as it is. The step
    // through unsigned char keeps codes above 127 from turning negative.
    for (char c : text) host.Type(static_cast<KeySym>(static_cast<unsigned char>(c)));
    Settle();
  }
  void Key(KeySym key) {
    host.Type(key);
    Settle();
  }

  CHostWindow host{50, 50};
  Vexlo::GUI::CFrameWindow window;
  Vexlo::GUI::CCustomWidget content;
};

TEST_F(SysWidgetsXvfbTest, CheckBoxIsTickedAboveTheMiddleAndAClickSetsTheEnd) {
  CCaptureParam param;
  // The arguments after the kind are minimum, maximum and value. 5 is exactly the middle of 0 to
  // 10 and still counts as unticked; the click must then write the end of the range, 10, and not
  // merely something above 5.
  SetUpParam(param, 2, 0, 10, 5);
  CGUISysParamCheckBox box(param);
  box.SetPosition(C2DPoint(10, 10));
  ASSERT_TRUE(box.Create(content));
  EXPECT_FALSE(box.IsChecked());
  CEventCounter begins(param.GetCaptureBeginEvent());
  ClickAt(15, 15);
  ASSERT_TRUE(PumpUntil([&] { return param.GetValue() == 10.0; })) << param.GetValue();
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(1, begins.count);
  EXPECT_FALSE(param.IsCaptured());
  // Set from elsewhere, the box follows.
  param.SetValue(2);
  // 2 is below the middle and 7 above it, so the box follows values that are not ends of the range
  // too.
  EXPECT_FALSE(box.IsChecked());
  param.SetValue(7);
  EXPECT_TRUE(box.IsChecked());
}

TEST_F(SysWidgetsXvfbTest, ListHasAnItemPerValueAndFollowsWithoutWriting) {
  // Declared before the list, which is bound to it later on: locals are destroyed in reverse
  // order, so the parameter outlives the list.
  CCaptureParam other;
  CCaptureParam param;
  // Whole steps from 1 to 4 give four items, and index i stands for value i + 1.
  SetUpParam(param, 1, 1, 4, 1);
  CGUISysParamDropDownList list(param, true);
  list.SetPosition(C2DPoint(10, 10));
  ASSERT_TRUE(list.Create(content));
  ASSERT_EQ(4, list.GetItemCount());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TextOf(list, i + 1), list.GetItemTitle(i)) << i;
  EXPECT_EQ(0, list.GetSelectedIndex());

  // The user's choice of the third item, as the pop-up reports it.
  CEventCounter begins(param.GetCaptureBeginEvent());
  CEventCounter ends(param.GetCaptureEndEvent());
  // The handler is called directly, without opening the pop-up. Index 2 is value 1 + 2 = 3, and
  // the begin and end calls around the change must reach the parameter as one gesture.
  IDropDownListEventsHandler& handler = list.GetEventsHandler();
  handler.OnSelectionBegin();
  handler.OnSelectionChanged(2);
  handler.OnSelectionEnd();
  EXPECT_DOUBLE_EQ(3.0, param.GetValue());
  EXPECT_EQ(1, begins.count);
  EXPECT_EQ(1, ends.count);

  // Moved elsewhere: the item follows, the parameter is not written again;
  // a new range refills the list, without writes either.
  CEventCounter writes(param.GetValueChangedEvent());
  param.SetValue(2);
  EXPECT_EQ(1, list.GetSelectedIndex());
  // The range becomes 1 to 6, so there are six items and value 2 keeps index 1. The one write
  // counted is the SetValue(2) above, and the one begin is still the user's choice.
  param.GetInfo().SetMaxValue(6);
  EXPECT_EQ(6, list.GetItemCount());
  EXPECT_EQ(TextOf(list, 6), list.GetItemTitle(5));
  EXPECT_EQ(1, list.GetSelectedIndex());
  EXPECT_EQ(1, writes.count);
  EXPECT_EQ(1, begins.count);
  EXPECT_DOUBLE_EQ(2.0, param.GetValue());

  // Bound to another parameter, as the skin's link step does: its values.
  SetUpParam(other, 1, 10, 12, 11);
  other.GetInfo().SetUnit("st");
  // The range 10 to 12 gives three items: index 2 is 12, and the current value 11 selects index 1.
  // The unit was set before, so it must appear in the refilled texts.
  list.GetControl().Connect(other);
  ASSERT_EQ(3, list.GetItemCount());
  EXPECT_EQ(TextOf(list, 12), list.GetItemTitle(2));
  EXPECT_NE(std::string::npos, std::string(list.GetItemTitle(2)).find("st"));
  EXPECT_EQ(1, list.GetSelectedIndex());

  // With a check box and the two fields beside it, for a person to look at.
  CCaptureParam flag, gain;
  SetUpParam(flag, 0, 0, 1, 1);
  SetUpParam(gain, 2, -24, 24, 3.5);
  gain.GetInfo().SetUnit("dB");
  CGUISysParamCheckBox box(flag);
  box.SetPosition(C2DPoint(100, 12));
  ASSERT_TRUE(box.Create(content));
  CGUISysParamTextEditBox field(gain);
  field.SetPosition(C2DPoint(10, 50));
  ASSERT_TRUE(field.Create(content));
  CCaptureString name;
  name.SetValue("Lead synth");
  CGUISysStringEditBox text(name);
  text.SetPosition(C2DPoint(100, 50));
  ASSERT_TRUE(text.Create(content));
  // Saved only when the variable names a folder; the widgets above are created and checked either
  // way. The root window is captured, after Settle has let pending painting reach the screen.
  if (const char* folder = std::getenv("VEXLO_SCREENSHOT_DIR")) {
    Settle();
    EXPECT_TRUE(SaveWindowPNG(host.GetDisplay(), DefaultRootWindow(host.GetDisplay()), folder, "native-widgets.png"));
  }
}

TEST_F(SysWidgetsXvfbTest, ListOfAContinuousOrSinglePositionParameter) {
  CCaptureParam continuous;
  // Kind 2 is continuous: it has no separate positions to list, so the list stays empty, but
  // creating it must still succeed.
  SetUpParam(continuous, 2, 0, 1, 0.3);
  CGUISysParamDropDownList empty(continuous, true);
  ASSERT_TRUE(empty.Create(content));
  EXPECT_EQ(0, empty.GetItemCount());

  // One value: one item, at position 0; choosing it sets that value, never
  // a position computed as 0 / 0.
  CCaptureParam single;
  SetUpParam(single, 1, 3, 3, 3);
  CGUISysParamDropDownList one(single, true);
  one.SetPosition(C2DPoint(10, 50));
  ASSERT_TRUE(one.Create(content));
  ASSERT_EQ(1, one.GetItemCount());
  EXPECT_EQ(TextOf(one, 3), one.GetItemTitle(0));
  EXPECT_EQ(0, one.GetSelectedIndex());
  // Chooses the item that is already selected; the value must come out as 3 again.
  one.GetEventsHandler().OnSelectionBegin();
  one.GetEventsHandler().OnSelectionChanged(0);
  one.GetEventsHandler().OnSelectionEnd();
  EXPECT_DOUBLE_EQ(3.0, single.GetValue());
}

TEST_F(SysWidgetsXvfbTest, ParamFieldParsesClampsAndRefusesWhatIsNoFiniteNumber) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 10, 5);
  CGUISysParamTextEditBox box(param);
  box.SetPosition(C2DPoint(10, 10));
  box.SetSize(C2DSize(150, 23));
  ASSERT_TRUE(box.Create(content));
  // The text for value 5. Each case below puts 5 back, so the field must show this same text after
  // the loop.
  const std::string shown = box.GetEditor().GetText();
  // "abc" is no number, "nan" and "inf" are not finite, and "1e999" is beyond the range of a
  // double; all four leave 5 in place. "99" is a number above the maximum and is clamped to 10,
  // while "2.5" is taken as it is.
  const struct {
    const char* typed;
    double value;
  } cases[] = {{"abc", 5}, {"nan", 5}, {"inf", 5}, {"1e999", 5}, {"99", 10}, {"2.5", 2.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Focus(box));
    // Empties the field from its end. Twelve presses are enough for a text of up to twelve
    // characters, and further ones on an empty field change nothing.
    Key(XK_End);
    for (size_t i = 0; i < 12; ++i) Key(XK_BackSpace);
    Type(c.typed);
    // Unlike the string field, which writes on each keystroke, this one must hold the parameter at
    // 5 until Return.
    EXPECT_DOUBLE_EQ(5.0, param.GetValue()) << "written before the edit ended";
    Key(XK_Return);
    EXPECT_DOUBLE_EQ(c.value, param.GetValue());
    // The field shows the parameter's text again, not what was typed.
    EXPECT_EQ(box.GetTextControl().GetValue(), box.GetEditor().GetText());
    EXPECT_FALSE(param.IsCaptured());
    // Restores the start for the next case; without it, the case after "99" would begin at 10 and
    // fail the check for 5.
    param.SetValue(5);
  }
  EXPECT_EQ(shown, box.GetEditor().GetText());

  // Escape drops what was typed and ends the edit without a write.
  CEventCounter writes(param.GetValueChangedEvent());
  ASSERT_TRUE(Focus(box));
  Type("7");
  Key(XK_Escape);
  EXPECT_EQ(shown, box.GetEditor().GetText());
  EXPECT_FALSE(box.IsEditing());
  EXPECT_FALSE(param.IsCaptured());
  // The edit is already over, so Return has nothing left to commit and the count stays at 0.
  Key(XK_Return);
  EXPECT_EQ(0, writes.count);
}

TEST_F(SysWidgetsXvfbTest, StringFieldWritesEveryKeystrokeInOneGesture) {
  CCaptureString string;
  CGUISysStringEditBox box(string);
  box.SetPosition(C2DPoint(10, 10));
  ASSERT_TRUE(box.Create(content));
  CEventCounter begins(string.GetCaptureBeginEvent());
  CEventCounter ends(string.GetCaptureEndEvent());
  CEventCounter writes(string.GetValueChangedEvent());
  ASSERT_TRUE(Focus(box));
  Type("abc");
  EXPECT_STREQ("abc", string.GetValue());
  // Three characters make three writes inside a gesture that opened once. Return only closes it:
  // the ends go to 1 and the writes stay at 3.
  EXPECT_EQ(3, writes.count);
  EXPECT_EQ(1, begins.count);
  EXPECT_EQ(0, ends.count);
  Key(XK_Return);
  EXPECT_EQ(1, ends.count);
  EXPECT_EQ(3, writes.count);
  // The string set elsewhere shows in the field.
  string.SetValue("xyz");
  Settle();
  EXPECT_EQ("xyz", box.GetEditor().GetText());
}

// The tips read their text when they show: what changed while they were
// hidden shows the next time.
TEST_F(SysWidgetsXvfbTest, TooltipsShowTheTextOfTheMomentTheyShow) {
  // The delay is set through a free function and belongs to no widget here, so the value outlasts
  // the test. 40 ms keeps the waits short; the last line sets 500 for whatever runs next.
  Vexlo::GUI::SetToolTipDelayMs(40);
  auto* panel = new Vexlo::GUI::LightWidgets::CGraphicsLightWidget(
      new Vexlo::Graphics::CColorDrawer(Vexlo::Graphics::CColor(0x40, 0x40, 0x40), true), true);
  panel->SetSize(C2DSize(200, 40));
  auto* left = new Vexlo::GUI::LightWidgets::CGraphicsLightWidget(
      new Vexlo::Graphics::CColorDrawer(Vexlo::Graphics::CColor(0x80, 0, 0), true), true);
  left->SetSize(C2DSize(60, 30));
  auto* right = new Vexlo::GUI::LightWidgets::CGraphicsLightWidget(
      new Vexlo::Graphics::CColorDrawer(Vexlo::Graphics::CColor(0, 0x80, 0), true), true);
  right->SetSize(C2DSize(60, 30));
  // With the panel at (10, 10), left covers x 10 to 70 of the window and right x 110 to 170, both
  // y 10 to 40. The resting points (30, 25), (130, 25) and (135, 20) therefore fall inside them.
  right->SetPosition(C2DPoint(100, 0));
  panel->AddChild(left, true);
  panel->AddChild(right, true);
  Vexlo::GUI::CLightWidgetAdapter adapter(panel, true);
  adapter.SetPosition(C2DPoint(10, 10));
  ASSERT_TRUE(adapter.Create(content));

  CCaptureParam param;
  SetUpParam(param, 2, 0, 10, 5);
  param.GetInfo().SetUnit("dB");
  CGUISysParamTooltip paramTip(param, false);
  ASSERT_TRUE(paramTip.CreateInLightWidget(*left));
  CCaptureString string;
  string.SetValue("first");
  CGUISysStringTooltip stringTip(string, false);
  ASSERT_TRUE(stringTip.CreateInLightWidget(*right));
  // The tag is -1 until the tooltip exists, so the pointer must not be moved onto a widget before
  // both have one.
  ASSERT_TRUE(PumpUntil([&] { return paramTip.GetTooltipTag() != -1 && stringTip.GetTooltipTag() != -1; }));

  const C2DPoint at = window.GetPosition();
  const auto moveTo = [&](int x, int y) {
    XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + x, at.y + y, CurrentTime);
    XSync(host.GetDisplay(), False);
  };
  // Parks the pointer in the window's corner, clear of the panel, and waits until no tip is shown.
  // Without that, the second wait could succeed at once on the previous tip and its old text would
  // be read.
  const auto restAt = [&](int x, int y) {
    moveTo(235, 115);
    if (!PumpUntil([] { return !Vexlo::GUI::IsToolTipShown(); }, 2000))
      return false;
    moveTo(x, y);
    return PumpUntil([] { return Vexlo::GUI::IsToolTipShown(); }, 3000);
  };
  // Changed after the tip was created, so a text fixed at creation would still show 5 and fail.
  param.SetValue(7.5);
  ASSERT_TRUE(restAt(30, 25));
  const std::string paramText = Vexlo::GUI::GetShownToolTipText();
  EXPECT_EQ(paramTip.GetTextViewer().GetValue(), paramText);
  EXPECT_NE(std::string::npos, paramText.find("7.5")) << paramText;
  EXPECT_NE(std::string::npos, paramText.find("dB")) << paramText;

  ASSERT_TRUE(restAt(130, 25));
  EXPECT_STREQ("first", Vexlo::GUI::GetShownToolTipText());
  // The tip with "first" is still up at this moment. restAt takes it down and brings it up again,
  // and only then is the new text expected.
  string.SetValue("second");
  ASSERT_TRUE(restAt(135, 20));
  EXPECT_STREQ("second", Vexlo::GUI::GetShownToolTipText());
  // Takes the last tip down before the tips and widgets are destroyed.
  moveTo(235, 115);
  PumpUntil([] { return !Vexlo::GUI::IsToolTipShown(); }, 2000);
  Vexlo::GUI::SetToolTipDelayMs(500);
}

}  // namespace
