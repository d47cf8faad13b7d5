/*
 * Checks what controls pass on from the string or action they are bound to, counting events with
 * CEventCounter. Rebinding moves the link: later changes of the old object must go unheard, those
 * of the new one must get through. The counts are running totals within a test, so each
 * expectation includes the events before it.
 */
#include <gtest/gtest.h>

#include "Vexlo/DataModel/Controls/ActionControl.h"
#include "Vexlo/DataModel/Controls/StringViewer.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "tests/Controls/ControlsTestSupport.h"

using Vexlo::DataModel::Controls::CActionControl;
using Vexlo::DataModel::Controls::CStringControl;
using Vexlo::DataModel::Controls::CStringViewer;
using Vexlo::DataModel::Objects::CAction;
using Vexlo::DataModel::Objects::CCaptureString;
using ControlsTest::CEventCounter;

namespace {

TEST(StringViewer, RebindingTellsOnlyAChangedText) {
  CCaptureString first;
  CCaptureString same;
  CCaptureString other;
  first.SetValue("gain");
  same.SetValue("gain");
  other.SetValue("pan");
  CStringViewer viewer(first);
  CEventCounter changed(viewer.GetValueChangedEvent());
  // A different object with equal text: the content decides, so nothing is announced.
  viewer.SetString(same);
  EXPECT_EQ(0, changed.count);
  viewer.SetString(other);
  EXPECT_EQ(1, changed.count);
  EXPECT_STREQ("pan", viewer.GetValue());
  // first is no longer bound, so the total stays at 1 until other changes.
  first.SetValue("mix");
  EXPECT_EQ(1, changed.count);
  other.SetValue("width");
  EXPECT_EQ(2, changed.count);
}

TEST(StringControl, EditsPassThroughInOneGesture) {
  CCaptureString string;
  CStringControl control(string);
  CEventCounter stringBegin(string.GetCaptureBeginEvent());
  CEventCounter stringEnd(string.GetCaptureEndEvent());
  // The nested begins and ends must reach the string as a single pair.
  control.BeginCapture();
  control.BeginCapture();
  control.SetValue("typed");
  control.EndCapture();
  control.EndCapture();
  EXPECT_STREQ("typed", string.GetValue());
  EXPECT_EQ(1, stringBegin.count);
  EXPECT_EQ(1, stringEnd.count);
}

TEST(ActionControl, EnabledChangesOnlyWhenTheStateDoes) {
  CAction enabled;
  CAction disabled;
  CAction alsoDisabled;
  disabled.Enable(false);
  alsoDisabled.Enable(false);
  CActionControl control(enabled);
  CEventCounter enabledChanged(control.GetEnabledChangedEvent());
  CEventCounter actionChanged(control.GetActionChangedEvent());
  CEventCounter described(control.GetActionInfoChangedEvent());
  control.SetAction(disabled);
  EXPECT_EQ(1, enabledChanged.count);
  // From disabled to disabled, the action and its description are announced again, but not the
  // enabled state.
  control.SetAction(alsoDisabled);
  EXPECT_EQ(1, enabledChanged.count);
  EXPECT_EQ(2, actionChanged.count);
  EXPECT_EQ(2, described.count);
  alsoDisabled.Enable(true);
  EXPECT_TRUE(control.IsEnabled());
  EXPECT_EQ(2, enabledChanged.count);
  alsoDisabled.GetInfo().SetName("Run");
  EXPECT_EQ(3, described.count);
  // This action was replaced earlier, so enabling it must not reach the control.
  disabled.Enable(true);
  EXPECT_EQ(2, enabledChanged.count);
}

}  // namespace
