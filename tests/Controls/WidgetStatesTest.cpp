// The widget states that pick a skinned widget's image, and the five-state
// image graphics that follow them.

#include <gtest/gtest.h>

#include "Controls/ImageGraphicsTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"

using namespace Vexlo::DataModel::GUIWidgets;
using ControlsTest::CFocusManager;
using ControlsTest::CStateWidget;
using ControlsTest::SolidImage;
using GraphicsTesting::CCanvas;
using GraphicsTesting::Opaque;
using Vexlo::Core::C2DSize;
using Vexlo::Graphics::CColor;

namespace {

// Counts how often an event fires. The tests register a local instance by address, so each removes
// it again before it goes out of scope and leaves the event no dangling pointer.
class CCounter : public Vexlo::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// Builds a fresh widget for each row, so no flag carries over from one case to the next.
TEST(PushableWidgetStateTest, DisabledWinsOverPushedOverHoverOverFocus) {
  struct CCase {
    bool enabled, pushed, hover, focus;
    PushableWidget::EStateValue expected;
  };
  // From the second row to the fifth, each row keeps the weaker flags set and adds a stronger one,
  // so the expected value can only come from precedence: focus, then hover, then pushed, then
  // disabled. The last row shows that disabled needs no other flag.
  const CCase cases[] = {
      {true, false, false, false, PushableWidget::kNormal}, {true, false, false, true, PushableWidget::kFocus},
      {true, false, true, true, PushableWidget::kHover},     {true, true, true, true, PushableWidget::kPushed},
      {false, true, true, true, PushableWidget::kDisabled},  {false, false, false, false, PushableWidget::kDisabled},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << c.pushed << c.hover << c.focus);
    CFocusManager manager;
    CStateWidget widget(manager);
    CPushableWidgetState state(widget);
    widget.Focus(c.focus);
    widget.Hover(c.hover);
    state.SetPushed(c.pushed);
    // Disabling comes last, so the disabled rows take their focus, hover and push while the widget
    // is still enabled.
    widget.Enable(c.enabled);
    EXPECT_EQ(state.GetValue(), c.expected);
  }
}

TEST(PushableWidgetStateTest, PushingNotifiesOnlyRealChangesAndTheStateBeforeThePushedEvent) {
  CFocusManager manager;
  CStateWidget widget(manager);
  CPushableWidgetState state(widget);
  CCounter pushed;
  // Starts at kNormal, so a listener that never ran, or ran before the state was updated, would
  // leave kNormal here and fail the check for kPushed.
  PushableWidget::EStateValue seenByPushedEvent = PushableWidget::kNormal;
  struct CSeen : Vexlo::Core::ICommand {
    CPushableWidgetState* state;
    PushableWidget::EStateValue* seen;
    void Execute() override { *seen = state->GetValue(); }
  } seen;
  seen.state = &state;
  seen.seen = &seenByPushedEvent;
  state.GetPushedChangedEvent().AddListener(&pushed);
  state.GetPushedChangedEvent().AddListener(&seen);
  state.SetPushed(true);
  // Repeats the value just set. The count must stay at 1, and the release below then brings it to
  // 2.
  state.SetPushed(true);
  EXPECT_EQ(pushed.count, 1);
  EXPECT_EQ(seenByPushedEvent, PushableWidget::kPushed);
  state.SetPushed(false);
  EXPECT_EQ(pushed.count, 2);
  EXPECT_EQ(state.GetValue(), PushableWidget::kNormal);
  state.GetPushedChangedEvent().RemoveListenerAll(&pushed);
  state.GetPushedChangedEvent().RemoveListenerAll(&seen);
}

TEST(InactiveWidgetStateTest, FollowsOnlyTheEnabledStateAndChangesOnce) {
  CFocusManager manager;
  CStateWidget widget(manager);
  CInactiveWidgetState state(widget);
  CCounter changes;
  state.GetValueChangedEvent().AddListener(&changes);
  widget.Hover(true);
  widget.Focus(true);
  EXPECT_EQ(state.GetValue(), InactiveWidget::kNormal);
  // This is the one real change. The hover and focus calls after it must neither fire the event
  // nor move the value away from kDisabled.
  widget.Enable(false);
  widget.Hover(false);
  widget.Hover(true);
  widget.Focus(false);
  EXPECT_EQ(state.GetValue(), InactiveWidget::kDisabled);
  EXPECT_EQ(changes.count, 1);
  state.GetValueChangedEvent().RemoveListenerAll(&changes);
}

TEST(PushableImageWidgetGraphicsTest, ShowsTheImageOfTheStateAndNothingForAStateWithoutOne) {
  CFocusManager manager;
  CStateWidget widget(manager);
  CPushableWidgetState state(widget);
  CPushableImageWidgetGraphics graphics(state);
  auto normal = SolidImage(10, 8, CColor(0, 0, 255));
  // Wider but lower than the normal image. The fitted size takes the larger value on each axis,
  // max(10, 12) by max(8, 6), so 12 x 8 matches neither image alone.
  auto pushed = SolidImage(12, 6, CColor(255, 0, 0));
  graphics.SetStateImage(PushableWidget::kNormal, *normal, nullptr);
  graphics.SetStateImage(PushableWidget::kPushed, *pushed, nullptr);
  graphics.SetStateImage(7, *pushed, nullptr);  // no such state: ignored
  graphics.FitSizeToImages();
  EXPECT_EQ(graphics.GetSize().width, 12);
  EXPECT_EQ(graphics.GetSize().height, 8);

  // Draws onto a new black canvas on each call, so black means that the graphics painted nothing
  // and no earlier picture can show through.
  auto colourAt = [&](int x, int y) {
    CCanvas canvas(12, 8, CColor(0, 0, 0));
    graphics.Draw(*canvas.surface, nullptr);
    return canvas.At(x, y);
  };
  EXPECT_EQ(colourAt(5, 5), Opaque(0, 0, 255));
  EXPECT_TRUE(graphics.HitTest(Vexlo::Core::C2DPoint(5, 5)));
  state.SetPushed(true);
  EXPECT_EQ(colourAt(5, 5), Opaque(255, 0, 0));
  state.SetPushed(false);
  // The hover state does not fall back to the normal image. The pixel stays black, and the hit
  // test fails at the same point where it succeeded before.
  widget.Hover(true);  // no hover image
  EXPECT_EQ(colourAt(5, 5), Opaque(0, 0, 0));
  EXPECT_FALSE(graphics.HitTest(Vexlo::Core::C2DPoint(5, 5)));
}

TEST(PushableImageWidgetGraphicsTest, AStateChangeRepaintsThroughTheGraphicsOwnEvent) {
  CFocusManager manager;
  CStateWidget widget(manager);
  CPushableWidgetState state(widget);
  CPushableImageWidgetGraphics graphics(state);
  auto image = SolidImage(10, 8, CColor(0, 0, 255));
  graphics.SetStateImage(PushableWidget::kHover, *image, nullptr);
  graphics.FitSizeToImages();
  struct CRecorder : Vexlo::Core::TIArgCommand<const Vexlo::Core::C2DRectangle&> {
    void Execute(const Vexlo::Core::C2DRectangle& r) override {
      ++count;
      last = r;
    }
    int count = 0;
    Vexlo::Core::C2DRectangle last;
  } recorder;
  // Attached after the image and the size are set, so anything those calls report is not counted.
  graphics.GetInvalidateEvent().AddListener(&recorder);
  widget.Hover(true);
  widget.Enable(true);  // unchanged state: nothing
  EXPECT_EQ(recorder.count, 1);
  // The repaint covers the whole fitted size, 10 x 8.
  EXPECT_EQ(recorder.last.size.width, 10);
  EXPECT_EQ(recorder.last.size.height, 8);
  graphics.GetInvalidateEvent().RemoveListenerAll(&recorder);
}

}  // namespace
