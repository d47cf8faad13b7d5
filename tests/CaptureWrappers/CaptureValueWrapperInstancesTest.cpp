/*
 * Tries the ready-made wrapper types on real owners: flags, plain values, counts, parameter
 * descriptions, captures, actions and refresh times. Each wrapper is built from an owner pointer,
 * getter and setter member pointers and, where the owner has them, events, and shows the owner's
 * member as a double or a text. With an owner event, notifications follow that event; without one,
 * the wrapper notifies once for each write made through it. Reads go to the owner, so direct
 * changes are visible even when nobody was told of them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Vexlo/CoreUtilities/EventProviderMux.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/DataModel/ObjectInfo.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "WrapperTestOwner.h"

namespace Vexlo::DataModel {
namespace {

using Testing::CCountingListener;

// The published members of the core owners are declared in virtual bases
// of the owners' interfaces (IsEnabled of IConstEnable for IEnable).
TEST(CaptureValueWrapperInstances, EnableFlagFollowsTheOwnersChangedEvent) {
  Core::CEnable enable(true);
  Core::IEnable& owner = enable;
  // The two null arguments are the places for gesture calls, which this flag has none of; the
  // changed event follows them.
  CEnableWrapper wrapper(&owner, &Core::IEnable::IsEnabled, &Core::IEnable::Enable, nullptr, nullptr,
                         &owner.GetEnabledChangedEvent());
  CCountingListener heard;
  wrapper.GetValueChangedEvent().AddListener(&heard);
  EXPECT_EQ(1.0, wrapper.GetValue());
  wrapper.SetValue(0.0);
  wrapper.SetValue(-0.0);  // unchanged: the flag does not notify
  EXPECT_FALSE(enable.IsEnabled());
  EXPECT_EQ(1, heard.count);
  // The change bypasses the wrapper but is heard, because the notification comes from the owner's
  // event: one for the write of 0.0 and one for this call.
  enable.Enable(true);
  EXPECT_EQ(2, heard.count);
  EXPECT_EQ(1.0, wrapper.GetValue());
}

TEST(CaptureValueWrapperInstances, ValuesAndCountsWithoutEventsNotifyPerWrite) {
  Core::TValue<double> value(1.0);
  CDoubleValueWrapper valueWrapper(&value, &Core::TValue<double>::GetValue, &Core::TValue<double>::SetValue);
  struct CCount : Containers::ICount {
    int GetCount() const override { return count; }
    void SetCount(int value) override { count = value; }
    int count = 4;
  } count;
  CCountWrapper countWrapper(&count, &Containers::ICount::GetCount, &Containers::ICount::SetCount);
  CCountingListener heard;
  valueWrapper.GetValueChangedEvent().AddListener(&heard);
  countWrapper.GetValueChangedEvent().AddListener(&heard);

  // The value is 1.0 already. With no owner event to tell whether anything changed, the wrapper
  // notifies all the same.
  valueWrapper.SetValue(1.0);
  // The count is an int, so 7.9 is cut to 7, and the read gives back 7.0 rather than the number
  // written.
  countWrapper.SetValue(7.9);
  EXPECT_EQ(7, count.count);
  EXPECT_EQ(7.0, countWrapper.GetValue());
  EXPECT_EQ(2, heard.count);
  value.SetValue(3.0);  // changes made on the owner directly are not heard
  EXPECT_EQ(2, heard.count);
  EXPECT_EQ(3.0, valueWrapper.GetValue());
}

TEST(CaptureValueWrapperInstances, DescriptionMembersAreNumbersAndTexts) {
  Objects::CParamInfo info(2, "Gain", "dB", nullptr, nullptr, -60.0, 6.0, 0.0);
  Objects::IParamInfo& owner = info;
  CParamInfoValueWrapper min(&owner, &Objects::IParamInfo::GetMinValue, &Objects::IParamInfo::SetMinValue, nullptr,
                             nullptr, &owner.GetChangedEvent());
  CParamInfoTextWrapper unit(&owner, &Objects::IParamInfo::GetUnit, &Objects::IParamInfo::SetUnit, nullptr, nullptr,
                             &owner.GetChangedEvent());
  // The read-only form takes a getter and an event but no setter, so the maximum can be followed
  // here and not written.
  CConstParamInfoValueWrapper max(&info, &Objects::IConstParamInfo::GetMaxValue, &info.GetChangedEvent());
  CObjectNameWrapper name(&owner, &IObjectInfo::GetName, &IObjectInfo::SetName, nullptr, nullptr,
                          &owner.GetChangedEvent());
  CCountingListener heard;
  // One listener on the unit alone is enough to count every write below: the description has a
  // single changed event, which the minimum, the unit and the name share.
  unit.GetValueChangedEvent().AddListener(&heard);

  EXPECT_EQ(-60.0, min.GetValue());
  EXPECT_EQ(6.0, max.GetValue());
  EXPECT_STREQ("dB", unit.GetValue());
  EXPECT_STREQ("Gain", name.GetValue());
  min.SetValue(-70.0);
  unit.SetValue("%");
  name.SetValue("Level");
  EXPECT_EQ(-70.0, info.GetMinValue());
  EXPECT_STREQ("%", info.GetUnit());
  EXPECT_STREQ("Level", info.GetName());
  EXPECT_EQ(3, heard.count);  // every change of the description is told
}

TEST(CaptureValueWrapperInstances, ParameterGesturesGoThroughTheParameter) {
  Objects::CCaptureParam param;
  // The upper limit is set before the wrapper is used, so that the later write of 20.0 has a known
  // limit of 10.0 to be clamped to.
  param.GetInfo().SetMaxValue(10.0);
  CCaptureParamWrapper wrapper(&param, &Objects::CCaptureParam::GetValue, &Objects::CCaptureParam::SetValue,
                               &Objects::CCaptureParam::BeginCapture, &Objects::CCaptureParam::EndCapture,
                               &param.GetValueChangedEvent(), &param.GetCaptureBeginEvent(),
                               &param.GetCaptureEndEvent());
  CCountingListener begun, changed;
  wrapper.GetCaptureBeginEvent().AddListener(&begun);
  wrapper.GetValueChangedEvent().AddListener(&changed);
  wrapper.BeginCapture();
  wrapper.BeginCapture();  // the parameter absorbs the repeat
  EXPECT_TRUE(param.IsCaptured());
  EXPECT_TRUE(wrapper.IsCaptured());
  EXPECT_EQ(1, begun.count);
  wrapper.SetValue(20.0);  // the parameter clamps, the wrapper does not
  EXPECT_EQ(10.0, wrapper.GetValue());
  // The clamped write is told once, by the parameter's own event; the wrapper adds no notification
  // of its own.
  EXPECT_EQ(1, changed.count);
  wrapper.EndCapture();
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_FALSE(wrapper.IsCaptured());
}

TEST(CaptureValueWrapperInstances, CapturingAndRunningFlagsFollowTheirEvents) {
  Core::CCapture capture;
  // The wrapper takes one change event, but the flag moves on two. The mux joins begin and end, so
  // each edge is heard and the count reaches 2.
  CoreUtilities::CEventProviderMux either(capture.GetCaptureBeginEvent(), capture.GetCaptureEndEvent());
  CCapturingWrapper capturing(&capture, &Core::IConstCapture::IsCaptured, &either);
  CCountingListener heard;
  capturing.GetValueChangedEvent().AddListener(&heard);
  capture.BeginCapture();
  EXPECT_EQ(1.0, capturing.GetValue());
  capture.EndCapture();
  EXPECT_EQ(0.0, capturing.GetValue());
  EXPECT_EQ(2, heard.count);

  // Starts at a number that a flag never reads as, so a command that did not run cannot pass for
  // one that saw the flag down.
  double seenRunning = -1.0;
  std::unique_ptr<CActionRunningWrapper> running;
  CCountingListener command;
  // The lambda holds a reference to the pointer, which is still empty here. It is filled below,
  // before Execute calls the lambda, since the wrapper needs the action and the action needs the
  // command.
  command.action = [&] { seenRunning = running->GetValue(); };
  Objects::CAction action(&command);
  running = std::make_unique<CActionRunningWrapper>(&action, &Objects::IConstAction::IsRunning,
                                                    &action.GetRunningChangedEvent());
  CCountingListener runningChanged;
  running->GetValueChangedEvent().AddListener(&runningChanged);
  action.Execute();
  // The flag is up while the command runs and down again after Execute, which makes the two change
  // notifications counted below.
  EXPECT_EQ(1.0, seenRunning);
  EXPECT_EQ(0.0, running->GetValue());
  EXPECT_EQ(2, runningChanged.count);
  running.reset();  // before the action's events go
}

TEST(CaptureValueWrapperInstances, RefreshTimeWritesNotifyEvenWhenUnchanged) {
  struct CTimer : Core::IRefreshTime {
    void SetRefreshTime(int ms) override { period = ms; }
    int GetRefreshTime() const override { return period; }
    int period = 50;
  } timer;
  CRefreshTimeWrapper wrapper(&timer, &Core::IRefreshTime::GetRefreshTime, &Core::IRefreshTime::SetRefreshTime);
  CCountingListener heard;
  wrapper.GetValueChangedEvent().AddListener(&heard);
  // The period is 50 already, but this timer offers no event, so the wrapper announces the write
  // without comparing.
  wrapper.SetValue(50.0);
  wrapper.SetValue(20.4);
  EXPECT_EQ(20, timer.period);
  EXPECT_EQ(2, heard.count);
  // A direct change on the timer passes the wrapper by, so the count stays at 2; only a new read
  // would show the 10.
  timer.SetRefreshTime(10);
  EXPECT_EQ(2, heard.count);
}

}  // namespace
}  // namespace Vexlo::DataModel
