// The text and tooltip elements: which widget each makes and what it shows,
// how a text is measured, that a string field's edits are gestures of the
// skin, and where tooltips open.

#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>

#include <string>

#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/StringViewers.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11Tooltips.h"
#include "Controls/ControlsTestSupport.h"
#include "Controls/KnobTestSupport.h"

using namespace SkinUITest;
using namespace Vexlo::DataModel::GUIWidgets;
using Vexlo::GUI::LightWidgets::CTextLightWidget;

namespace {

using E = ESkinUIElement;

class SkinTextElements : public ::testing::Test {
 protected:
  SkinTextElements() { rig.Handler().SetElementTable(table); }
  ~SkinTextElements() override { rig.widget.data.Clear(); }
  bool Load(const std::string& content) {
    // The string and the parameter have recognisable defaults, "dflt" and 5, so a shown text tells
    // which source it came from.
    return rig.Parse(Skin("", "<MODEL><STRING id=\"s\" default=\"dflt\"/>"
                              "<PARAM id=\"p\" min=\"0\" max=\"10\" default=\"5\"/></MODEL>" +
                              content));
  }
  // Dereferences the lookup directly, so it may be called only after a Load that succeeded.
  StringKind::W& String() {
    return *GetTypedObject<StringKind::W>(rig.widget.data.GetSkinModel().GetObjectsDictionary(), "s", false);
  }
  // The text a recorded widget shows, whichever kind it is.
  static std::string Shown(size_t index) {
    // Recorded gives null when the widget at that index is of another type, so the kinds are tried
    // one after another until one fits.
    if (auto* viewer = Recorded<CGUIStringViewer>(index))
      return viewer->GetViewer().GetValue();
    if (auto* field = Recorded<CGUIStringEditableViewer>(index))
      return field->GetControl().GetValue();
    if (auto* text = Recorded<CGUIParamTextWidget>(index))
      return text->GetViewer().GetValue();
    // The prefix marks a plain text widget. Without it, a literal value could not be told from the
    // text of a widget linked to a string.
    if (auto* text = Recorded<CTextLightWidget>(index))
      return std::string("plain:") + text->text.GetValue();
    // Reached when nothing was recorded at the index or the widget is of none of these kinds, so a
    // comparison fails with a readable word.
    return "none";
  }

  CFactoryRig rig;
  CSkinUIElementTable table = RecordingTable<E::kText, E::kTextField, E::kParamText>();
};

TEST_F(SkinTextElements, EachElementShowsItsSource) {
  // A string_id wins over value, but an empty string_id counts as none and the value is shown.
  // Without either, the plain widget is empty. The parameter text ends in a space, as p has no
  // unit to follow the number.
  const struct {
    const char* element;
    const char* shown;
  } cases[] = {
      {"<TEXT string_id=\"s\" value=\"v\"/>", "dflt"},
      {"<TEXT string_id=\"\" value=\"v\"/>", "plain:v"},
      {"<TEXT value=\"v\"/>", "plain:v"},
      {"<TEXT/>", "plain:"},
      {"<TEXT_FIELD string_id=\"s\"/>", "dflt"},
      {"<PARAM_TEXT param_id=\"p\" value_format=\".1\"/>", "5.0 "},
  };
  for (const auto& c : cases) {
    // Index 0 must mean this case's widget, so the records of the case before are dropped first.
    RecordedWidgets().clear();
    ASSERT_TRUE(Load(c.element)) << c.element << testing::PrintToString(MessagesOf(rig.widget.log));
    // A load can succeed and still log errors, so the count is checked separately.
    EXPECT_EQ(0u, rig.Errors()) << c.element;
    EXPECT_EQ(c.shown, Shown(0)) << c.element;
  }
}

TEST_F(SkinTextElements, OnlyTheFieldTakesTheMouseByDefault) {
  // The last text repeats the first element's kind with mouse_sensitive set, which shows that the
  // default can be overridden.
  ASSERT_TRUE(Load("<TEXT value=\"a\"/><TEXT_FIELD string_id=\"s\"/><PARAM_TEXT param_id=\"p\"/>"
                   "<TEXT value=\"b\" mouse_sensitive=\"true\"/>"));
  EXPECT_FALSE(RecordedWidgets()[0]->IsMouseInputEnabled());
  EXPECT_TRUE(RecordedWidgets()[1]->IsMouseInputEnabled());
  EXPECT_FALSE(RecordedWidgets()[2]->IsMouseInputEnabled());
  EXPECT_TRUE(RecordedWidgets()[3]->IsMouseInputEnabled());
}

TEST_F(SkinTextElements, WordBreakNeedsAWidth) {
  ASSERT_TRUE(Load("<TEXT value=\"some words here\" word_break=\"true\"/>"
                   "<TEXT value=\"some words here\" word_break=\"true\" width=\"30\"/>"));
  // Takes the widget for granted: the index must be that of a plain text, as the null result for
  // other kinds is not checked.
  const auto flags = [](size_t index) { return Recorded<CTextLightWidget>(index)->textDrawer.GetTextFormat().flags; };
  // There is no width to wrap at, so the attribute is dropped and the text stays on one line.
  EXPECT_EQ(0, flags(0) & Vexlo::Graphics::CTextFormat::kWordBreak);
  EXPECT_NE(0, flags(1) & Vexlo::Graphics::CTextFormat::kWordBreak);
  EXPECT_EQ(30, RecordedWidgets()[1]->GetSize().width);
  // On one line the same words are wider than 30, so the second text really has to wrap to fit its
  // width.
  EXPECT_GT(RecordedWidgets()[0]->GetSize().width, 30);
}

TEST_F(SkinTextElements, WithoutAWidthTheTextWidthFollowsTheText) {
  ASSERT_TRUE(Load("<TEXT string_id=\"s\"/><TEXT string_id=\"s\" width=\"50\" height=\"12\"/>"));
  // References to the widgets stay valid here because the later changes go through the string
  // alone, with no new load.
  GUI::ILightWidget& free = *RecordedWidgets()[0];
  GUI::ILightWidget& fixed = *RecordedWidgets()[1];
  // Linked after it was measured over the placeholder, it has the string's
  // width from the start.
  const int shortWidth = free.GetSize().width;
  // The expected width is measured by the viewer's own drawer, so the test does not depend on the
  // font's metrics.
  EXPECT_EQ(Recorded<CGUIStringViewer>(0)->GetDrawer().ComputeTextSize(0, nullptr).width, shortWidth);
  // Only the string is changed; the widget has to notice it and measure itself again.
  String().SetValue("a much longer text than before");
  const int longWidth = free.GetSize().width;
  EXPECT_GT(longWidth, shortWidth);
  String().SetValue("dflt");
  // The width also shrinks back to exactly what it was, so it is not just the largest seen so far.
  EXPECT_EQ(shortWidth, free.GetSize().width);
  String().SetValue("");
  EXPECT_EQ(0, free.GetSize().width);
  // Through all these changes of the string, the text with given dimensions keeps them.
  EXPECT_EQ(50, fixed.GetSize().width);
  EXPECT_EQ(12, fixed.GetSize().height);
}

TEST_F(SkinTextElements, AFieldsResetIsOneGestureOfTheSkin) {
  ASSERT_TRUE(Load("<TEXT_FIELD string_id=\"s\"/>"));
  // The value must differ from the default, or the reset would have nothing to show. It is set
  // before the counters exist, so they see only the reset.
  String().SetValue("typed");
  ControlsTest::CEventCounter skinBegins(rig.widget.data.GetCaptureBeginEvent());
  ControlsTest::CEventCounter skinEnds(rig.widget.data.GetCaptureEndEvent());
  // A right button press on the field's mouse target is the reset. The event is handed over
  // directly, so no window or pointer is needed.
  Recorded<CGUIStringEditableViewer>(0)->GetMouseTarget()->OnRightButtonDown(ControlsTest::CMouse(1, 1));
  EXPECT_STREQ("dflt", String().GetValue());
  // One begin and one end on the skin's own events show that the field passes its gesture on and
  // that the capture is closed again.
  EXPECT_EQ(1, skinBegins.count);
  EXPECT_EQ(1, skinEnds.count);
}

TEST_F(SkinTextElements, WhatATooltipEnclosesGoesToItsParent) {
  ASSERT_TRUE(Load("<WIDGET width=\"80\" height=\"40\"><TOOLTIP text=\"tip\"><TEXT value=\"in\"/></TOOLTIP>"
                   "<TEXT value=\"out\"/></WIDGET>"));
  ASSERT_NE(nullptr, Recorded<CTextLightWidget>(0));
  ASSERT_NE(nullptr, Recorded<CTextLightWidget>(1));
  // Checked first because two widgets without a parent would also compare as equal below.
  EXPECT_NE(nullptr, RecordedWidgets()[0]->GetParent());
  EXPECT_EQ(RecordedWidgets()[0]->GetParent(), RecordedWidgets()[1]->GetParent());
  EXPECT_EQ(0u, rig.Errors());
}

// Tooltips on screen: hovering shows the tip of what lies under the pointer.
class SkinTooltipsOnScreen : public ::testing::Test {
 protected:
  // The short delay keeps the tests quick. It is a global setting, so the destructor puts the old
  // value back.
  SkinTooltipsOnScreen() { GUI::SetToolTipDelayMs(50); }
  ~SkinTooltipsOnScreen() override { GUI::SetToolTipDelayMs(previousDelay); }
  // From outside the window, so that the pointer enters the area.
  bool ShowsAt(int x, int y, const std::string& text) {
    skin.host.MovePointer(260, 160);
    // A tip still open from an earlier position could be taken for the new one, so it has to be
    // gone before the pointer moves in.
    if (!GUITest::PumpUntil([] { return !GUI::IsToolTipShown(); }, 2000))
      return false;
    skin.host.MovePointer(x, y);
    return GUITest::PumpUntil([&] {
      // The text may be null when no tip is up, so it is tested before the comparison.
      const char* shown = GUI::GetShownToolTipText();
      return GUI::IsToolTipShown() && shown && text == shown;
    }, 3000);
  }

  // Read in the member initialiser, which runs before the constructor's body replaces the delay.
  int previousDelay = GUI::GetToolTipDelayMs();
  CLoadedSkin skin{200, 100};
};

TEST_F(SkinTooltipsOnScreen, ATipInANativeWidgetOpensOverIt) {
  // Two tips compete here: one for the whole skin, taken from the string, and one inside the 60 by
  // 20 edit box in the top left corner.
  ASSERT_TRUE(skin.LoadText(Skin("width=\"200\" height=\"100\" layout_type=\"layer_stack\"",
                                 "<MODEL><STRING id=\"s\" default=\"string tip\"/></MODEL>"
                                 "<TOOLTIP string_id=\"s\" tip_style=\"balloon\"/>"
                                 "<TEXT_EDIT_BOX string_id=\"s\" width=\"60\" height=\"20\" h_align=\"left\" "
                                 "v_align=\"top\"><TOOLTIP text=\"box tip\"/></TEXT_EDIT_BOX>")))
      << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  skin.Shot("skin-tooltips");
  // The point (10, 10) lies in the box and in the skin alike, and the box's tip has to win.
  EXPECT_TRUE(ShowsAt(10, 10, "box tip"));
}

// Directly inside a window, a tooltip opens over the window's content.
TEST_F(SkinTooltipsOnScreen, ATipDirectlyInAWindowOpensOverTheWindow) {
  CSkinUIElementTable table = RecordingTable<ESkinUIElement::kText>();
  skin.widget.GetFactory().GetElementsHandler().SetElementTable(table);
  ASSERT_TRUE(skin.LoadText(Skin("width=\"200\" height=\"100\"",
                                 "<WINDOW id=\"w\" width=\"120\" height=\"60\" h_position=\"400\" v_position=\"300\">"
                                 "<TOOLTIP text=\"window tip\"/><TEXT value=\"in the window\"/></WINDOW>")))
      << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  // The index below is valid only if the skin made exactly one window.
  ASSERT_EQ(1u, RecordedWindows().size());
  auto* window = dynamic_cast<GUI::CWindow*>(RecordedWindows()[0]);
  ASSERT_NE(nullptr, window);
  // The position is read only after the window is shown and things have settled, as it may still
  // move while it is being placed.
  ASSERT_TRUE(GUITest::PumpUntil([&] { return window->IsShown(); }));
  GUITest::Settle();
  Display* display = skin.host.GetDisplay();
  // Moves the pointer in screen coordinates, since the target is a window of its own and not the
  // host. XSync waits until the server has handled the motion.
  const auto moveTo = [&](int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
  };
  // Starts well away from the window, which was asked for at (400, 300), so that the next move
  // enters it.
  moveTo(1200, 1000);
  ASSERT_TRUE(GUITest::PumpUntil([] { return !GUI::IsToolTipShown(); }, 2000));
  // The actual position is used, as the window may not have been placed where the skin asked.
  const Core::C2DPoint at = window->GetPosition();
  moveTo(at.x + 10, at.y + 50);
  EXPECT_TRUE(GUITest::PumpUntil([] {
    const char* shown = GUI::GetShownToolTipText();
    return GUI::IsToolTipShown() && shown && std::string("window tip") == shown;
  }, 3000));
}

}  // namespace
