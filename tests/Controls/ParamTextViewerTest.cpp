/*
 * Checks how a parameter's value becomes text and how typed text becomes a value again. The viewer
 * formats the value through its converter's template, follows changes of the value and of the
 * description, and can be bound to another parameter. The text control adds the way back: an entry
 * is parsed and clamped to the range, or refused so that the old text returns. Two small
 * listeners, one counting events and one recording texts, show which notifications reach the
 * outside. Parameters are declared before the viewers and controls that refer to them, so they are
 * destroyed after them.
 */
#include "Vexlo/DataModel/Controls/ParamTextViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"

using Vexlo::DataModel::Controls::CParamControl;
using Vexlo::DataModel::Controls::CParamTextControl;
using Vexlo::DataModel::Controls::CParamTextViewer;
using Vexlo::DataModel::Objects::CCaptureParam;
using ControlsTest::CEventCounter;
using ControlsTest::SetUpParam;

namespace {

// Records the text at every text-changed notification.
class CTextRecorder : public Vexlo::Core::ICommand {
 public:
  // Holds a reference and unregisters through it on destruction, so the control has to outlive the
  // recorder.
  explicit CTextRecorder(CParamTextControl& control) : m_control(control) {
    m_control.GetValueChangedEvent().AddListener(*this);
  }
  ~CTextRecorder() override { m_control.GetValueChangedEvent().RemoveListenerAll(this); }
  // Reads the text during the notification, so a text that is shown briefly and then replaced is
  // recorded too.
  void Execute() override { texts.emplace_back(m_control.GetValue()); }

  std::vector<std::string> texts;

 private:
  CParamTextControl& m_control;
};

TEST(ParamTextViewer, FormatsByTemplateAndType) {
  CCaptureParam real;
  SetUpParam(real, 2, 0, 10, 2.5);
  real.GetInfo().SetUnit("dB");
  CParamTextViewer viewer(real);
  // The description's own text, a blank and the unit.
  EXPECT_STREQ("2.50 dB", viewer.GetValue());
  // A template with the value alone drops the unit and leaves the description's two decimals
  // behind: 2.345 is shown as 2.3. An integer parameter gets no decimals under the same template.
  viewer.GetConverter().SetTemplate("{value}");
  real.SetValue(2.345);
  EXPECT_STREQ("2.3", viewer.GetValue());

  CCaptureParam integer;
  SetUpParam(integer, 1, 0, 10, 3);
  CParamTextViewer whole(integer);
  whole.GetConverter().SetTemplate("{value}");
  EXPECT_STREQ("3", whole.GetValue());
}

TEST(ParamTextViewer, FollowsTheDescriptionAndRebinds) {
  CCaptureParam first;
  CCaptureParam second;
  SetUpParam(first, 2, 0, 10, 1);
  SetUpParam(second, 2, 0, 10, 4);
  first.GetInfo().SetUnit("Hz");
  CParamTextViewer viewer(first);
  // Attached after the first unit was set, so the change to "ms" is the single event it counts.
  CEventCounter changed(viewer.GetValueChangedEvent());
  first.GetInfo().SetUnit("ms");
  EXPECT_STREQ("1.00 ms", viewer.GetValue());
  EXPECT_EQ(1, changed.count);

  viewer.SetParam(second);
  EXPECT_STREQ("4.00 ", viewer.GetValue());
  // The viewer has let go of the first parameter, so a change there must not alter the text taken
  // from the second.
  first.SetValue(2);
  EXPECT_STREQ("4.00 ", viewer.GetValue());
}

TEST(ParamTextControl, ClampsParsedEntries) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 10, 5);
  CParamTextControl control(param);
  control.GetConverter().SetTemplate("{value}");
  // 12 lies above the maximum and is stored as 10, and -4 below ends up as 0. An entry out of
  // range is thus moved to the nearest end, not refused.
  control.SetValue("12");
  EXPECT_DOUBLE_EQ(10, param.GetValue());
  EXPECT_STREQ("10.0", control.GetValue());
  control.SetValue("-4");
  EXPECT_DOUBLE_EQ(0, param.GetValue());
}

TEST(ParamTextControl, RefusedEntriesKeepTheValueAndShowItAgain) {
  // No number at all, a not-a-number, and a number too large for a double. None of them can be
  // clamped to something meaningful.
  for (const char* entry : {"abc", "nan", "1e999"}) {
    SCOPED_TRACE(entry);
    CCaptureParam param;
    SetUpParam(param, 2, 0, 10, 5);
    CParamTextControl control(param);
    control.GetConverter().SetTemplate("{value}");
    CTextRecorder recorder(control);
    control.SetValue(entry);
    EXPECT_DOUBLE_EQ(5, param.GetValue());
    // The control first announces the raw entry and then the text of the unchanged value. The
    // second notification is what makes a display drop the refused entry.
    EXPECT_EQ((std::vector<std::string>{entry, "5.0"}), recorder.texts);
  }
}

TEST(ParamTextViewer, ForwardsGesturesOfAnyEditor) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 1);
  CParamTextViewer viewer(param);
  CParamControl knob(param);
  // The gesture is made on the knob, yet the counters listen to the viewer. Both share one
  // parameter, and its capture state and events are what the viewer passes on.
  CEventCounter begin(viewer.GetCaptureBeginEvent());
  CEventCounter end(viewer.GetCaptureEndEvent());
  knob.BeginCapture();
  EXPECT_TRUE(viewer.IsCaptured());
  knob.EndCapture();
  EXPECT_EQ(1, begin.count);
  EXPECT_EQ(1, end.count);
}

}  // namespace
