/*
 * Tests the wrapper templates that present an owner's getter, setter and events as a capture
 * object with its own description. Reads call the owner's getter until Disconnect, after which the
 * description's default is returned. Which side notifies depends on what was passed in: given an
 * owner event, the wrapper forwards it; without one, it announces writes and gestures itself.
 * Construction registers listeners on the owner's events, and Disconnect or destruction has to
 * remove them, because the owner may live longer than the wrapper.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Vexlo/CoreUtilities/DestroyAdapter.h"
#include "Vexlo/DataModel/CaptureValueWrapper.h"
#include "Vexlo/System/MTEventProvider.h"
#include "WrapperTestOwner.h"

namespace Vexlo::DataModel {
namespace {

using Objects::CParamInfo;
using Objects::CStringInfo;
using Objects::IConstParamInfo;
using Objects::IConstStringInfo;
using Testing::CCountingListener;
using Testing::CDerivedOwner;
using Testing::CTestOwner;

using CConstDoubleWrapper = TConstCaptureValueWrapper<CTestOwner, IConstParamInfo, CParamInfo, double>;
using CDoubleWrapper = TCaptureValueWrapper<CTestOwner, IConstParamInfo, CParamInfo, double, double>;
using CConstTextWrapper = TConstCaptureValueWrapper<CTestOwner, IConstStringInfo, CStringInfo, const char*>;

// A wrapper over the owner's double with all three owner events, and
// listeners on the wrapper's own three events.
struct ForwardingFixture : ::testing::Test {
  // Declared before the wrapper, which takes the addresses of its events, so the owner is built
  // first and destroyed last.
  CTestOwner owner;
  CConstDoubleWrapper wrapper{&owner, &CTestOwner::GetDouble, &owner.changed, &owner.captureBegin, &owner.captureEnd};
  CCountingListener changed, begun, ended;

  void SetUp() override {
    wrapper.GetValueChangedEvent().AddListener(&changed);
    wrapper.GetCaptureBeginEvent().AddListener(&begun);
    wrapper.GetCaptureEndEvent().AddListener(&ended);
  }
  // Adds up the listeners on the owner's three events: 3 while the wrapper is connected, 0 once it
  // has let go, plus whatever a test registers itself.
  int OwnerRegistrations() const {
    return owner.changed.GetRegisteredCount() + owner.captureBegin.GetRegisteredCount() +
           owner.captureEnd.GetRegisteredCount();
  }
};

TEST_F(ForwardingFixture, StartsFromAnEmptyRealDescriptionAndFollowsTheOwnerOnEveryRead) {
  EXPECT_EQ(2u, wrapper.GetInfo().GetType());
  EXPECT_STREQ("", wrapper.GetInfo().GetName());
  EXPECT_EQ(0.0, wrapper.GetInfo().GetMaxValue());
  // Both accessors must lead to one description object. The cast brings the second pointer to the
  // same base type, so that the addresses can be compared.
  EXPECT_EQ(&wrapper.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&wrapper.GetInfo()));
  EXPECT_EQ(3, OwnerRegistrations());

  owner.doubleValue = 5.5;  // no notification: the read still sees it
  EXPECT_EQ(5.5, wrapper.GetValue());
  EXPECT_EQ(0, changed.count);
}

TEST_F(ForwardingFixture, ForwardsEveryOwnerNotificationWithTheFlagAlreadyMoved) {
  bool capturedSeen = false;
  // Reads the flag from inside the notification, which shows that it is moved before the listeners
  // are called and not after.
  begun.action = [&] { capturedSeen = wrapper.IsCaptured(); };

  owner.changed.Notify();  // without a change of value
  EXPECT_EQ(1, changed.count);

  owner.captureBegin.Notify();
  // A repeated begin is forwarded although the flag is already up: the wrapper does not filter
  // what the owner sends.
  owner.captureBegin.Notify();
  EXPECT_EQ(2, begun.count);
  EXPECT_TRUE(capturedSeen);
  EXPECT_TRUE(wrapper.IsCaptured());

  owner.captureEnd.Notify();
  owner.captureEnd.Notify();
  EXPECT_EQ(2, ended.count);
  EXPECT_FALSE(wrapper.IsCaptured());
}

TEST_F(ForwardingFixture, DisconnectRemovesEveryListenerAndFallsBackToTheDefault) {
  // The maximum starts at 0.0, so it is raised first; the default of 7.5 then lies inside the
  // range.
  wrapper.GetInfo().SetMaxValue(10.0);
  wrapper.GetInfo().SetDefaultValue(7.5);
  owner.doubleValue = 1.0;
  owner.captureBegin.Notify();
  // Clears the begin that was just forwarded, so the sum after Disconnect counts only what arrives
  // from then on.
  begun.count = 0;

  wrapper.Disconnect();
  EXPECT_EQ(0, OwnerRegistrations());
  EXPECT_EQ(7.5, wrapper.GetValue());
  // Disconnect drops a gesture in progress without an end event, so a listener that waits for the
  // end will not get one from it.
  EXPECT_FALSE(wrapper.IsCaptured());
  EXPECT_EQ(0, changed.count + ended.count);  // the cut itself tells nobody

  owner.changed.Notify();
  owner.captureBegin.Notify();
  owner.captureEnd.Notify();
  EXPECT_EQ(0, changed.count + begun.count + ended.count);

  // Repeating the call changes nothing: the default is still what is read.
  wrapper.Disconnect();
  EXPECT_EQ(7.5, wrapper.GetValue());
  // The wrapper's own listeners stay.
  static_cast<Core::CEventProvider&>(wrapper.GetValueChangedEvent()).Notify();
  EXPECT_EQ(1, changed.count);
}

TEST_F(ForwardingFixture, AListenerMayDisconnectDuringTheOwnersNotification) {
  CCountingListener later;
  // Disconnect takes the wrapper's listener off the event that is being walked at that moment. The
  // listener registered after it must still get its call.
  changed.action = [&] { wrapper.Disconnect(); };
  owner.changed.AddListener(&later);
  owner.changed.Notify();
  EXPECT_EQ(1, changed.count);
  EXPECT_EQ(1, later.count);
  EXPECT_EQ(1, OwnerRegistrations());  // only the test's own listener is left
}

TEST(ConstCaptureValueWrapper, DestructionLeavesTheOwnersEvents) {
  CTestOwner owner;
  auto* wrapper = new CConstDoubleWrapper(&owner, &CTestOwner::GetDouble, &owner.changed, &owner.captureBegin,
                                          &owner.captureEnd);
  // Deletes through the interface, as a holder that does not know the concrete class would; this
  // must still reach the code that removes the registrations.
  delete static_cast<TIConstCaptureObject<double, IConstParamInfo>*>(wrapper);
  EXPECT_EQ(0, owner.changed.GetRegisteredCount() + owner.captureBegin.GetRegisteredCount() +
                   owner.captureEnd.GetRegisteredCount());
  owner.changed.Notify();  // reaches nothing freed
}

TEST(ConstCaptureValueWrapper, WithoutEventsNeverNotifiesAndWithoutOwnerReadsTheDefault) {
  CTestOwner owner;
  CConstDoubleWrapper plain(&owner, &CTestOwner::GetDouble);
  CCountingListener heard;
  plain.GetValueChangedEvent().AddListener(&heard);
  // The owner fires its changed event here, but this wrapper was given none, so the new value is
  // readable and not announced.
  owner.SetDouble(3.0);
  EXPECT_EQ(3.0, plain.GetValue());
  EXPECT_EQ(0, heard.count);

  // Events given without an owner are still heard.
  CConstDoubleWrapper orphan(nullptr, &CTestOwner::GetDouble, &owner.changed);
  orphan.GetInfo().SetMinValue(-4.0);
  // The minimum was lowered to -4.0 just before, which leaves room for a default below zero.
  orphan.GetInfo().SetDefaultValue(-2.0);
  orphan.GetValueChangedEvent().AddListener(&heard);
  owner.SetDouble(4.0);
  // The owner now holds 4.0, but the wrapper has no owner pointer to read through and returns the
  // default. The event alone gives it no access to the value.
  EXPECT_EQ(-2.0, orphan.GetValue());
  EXPECT_EQ(1, heard.count);
}

TEST(ConstCaptureValueWrapper, StringsHandOnTheOwnersTextAndDefaultToTheDescriptionsText) {
  CTestOwner owner;
  const char text[] = "owned by the owner";
  owner.text = text;
  CConstTextWrapper wrapper(&owner, &CTestOwner::GetText);
  // Compares addresses, not characters: the owner's own array is handed on, so its lifetime is the
  // owner's affair and the wrapper makes no copy.
  EXPECT_EQ(text, wrapper.GetValue());
  wrapper.Disconnect();
  EXPECT_STREQ("", wrapper.GetValue());
  wrapper.GetInfo().SetDefaultValue("none");
  EXPECT_STREQ("none", wrapper.GetValue());
}

TEST(ConstCaptureValueWrapper, VirtualGettersDispatchOnTheOwnersClass) {
  CDerivedOwner derived;
  // The member pointer names the base class getter, but a call through it is virtual, so the
  // derived owner's 42.0 is returned.
  CConstDoubleWrapper wrapper(&derived, &CTestOwner::GetDouble);
  EXPECT_EQ(42.0, wrapper.GetValue());
}

struct WritableFixture : ::testing::Test {
  CTestOwner owner;
  CCountingListener changed, begun, ended;

  // Takes the capture and value sides separately, so it serves both a concrete wrapper and one
  // held by its interface; callers pass the same object twice.
  void Listen(Core::IConstCapture& capture, Core::IValueChangedEventProvider& value) {
    value.GetValueChangedEvent().AddListener(&changed);
    capture.GetCaptureBeginEvent().AddListener(&begun);
    capture.GetCaptureEndEvent().AddListener(&ended);
  }
};

TEST_F(WritableFixture, WithoutTheOwnersEventEveryWriteNotifiesOnce) {
  CDoubleWrapper wrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble);
  Listen(wrapper, wrapper);
  wrapper.SetValue(2.0);
  // Writes the same number again: without an owner event nothing filters the repeat, so both the
  // owner's write count and the notifications reach 2.
  wrapper.SetValue(2.0);
  EXPECT_EQ(2.0, owner.doubleValue);
  EXPECT_EQ(2, owner.writes);
  EXPECT_EQ(2, changed.count);
}

TEST_F(WritableFixture, WithTheOwnersEventOnlyTheOwnerTellsOfAChange) {
  CDoubleWrapper wrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble, nullptr, nullptr, &owner.changed);
  Listen(wrapper, wrapper);
  // The wrapper stays silent about its own write and forwards the owner's event. If it did both,
  // this first write would already count as two.
  wrapper.SetValue(2.0);
  wrapper.SetValue(2.0);  // the owner sees no change
  EXPECT_EQ(2, owner.writes);
  EXPECT_EQ(1, changed.count);
}

TEST_F(WritableFixture, AfterDisconnectWritesReachNobodyButStillNotify) {
  CDoubleWrapper wrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble, &CTestOwner::BeginGesture,
                         &CTestOwner::EndGesture, &owner.changed, &owner.captureBegin, &owner.captureEnd);
  Listen(wrapper, wrapper);
  wrapper.Disconnect();
  // With the owner cut off, its event can no longer report the write, so the wrapper goes back to
  // notifying by itself, though the value is stored nowhere.
  wrapper.SetValue(3.0);
  wrapper.BeginCapture();
  EXPECT_EQ(0, owner.writes);
  EXPECT_EQ(0, owner.begins);
  EXPECT_EQ(1, changed.count);
  EXPECT_EQ(1, begun.count);  // the wrapper keeps the gesture itself now
  EXPECT_TRUE(wrapper.IsCaptured());
}

TEST_F(WritableFixture, WithoutCaptureCallsTheWrapperKeepsOneFlag) {
  CDoubleWrapper wrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble);
  Listen(wrapper, wrapper);
  // The flag is set before listeners are called, so the nested call finds the gesture running and
  // returns. If it were set afterwards, the two would call each other without end.
  begun.action = [&] { wrapper.BeginCapture(); };  // re-entry changes nothing
  // An end with no gesture running is dropped, so listeners do not get an unmatched end.
  wrapper.EndCapture();
  EXPECT_EQ(0, ended.count);
  wrapper.BeginCapture();
  wrapper.BeginCapture();
  EXPECT_EQ(1, begun.count);
  EXPECT_TRUE(wrapper.IsCaptured());
  wrapper.EndCapture();
  wrapper.EndCapture();
  EXPECT_EQ(1, ended.count);
  EXPECT_FALSE(wrapper.IsCaptured());
}

TEST_F(WritableFixture, WithCaptureCallsAndEventsOnlyTheOwnerMovesTheFlag) {
  CDoubleWrapper wrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble, &CTestOwner::BeginGesture,
                         &CTestOwner::EndGesture, &owner.changed, &owner.captureBegin, &owner.captureEnd);
  Listen(wrapper, wrapper);
  // The call goes to the owner, whose begin event comes back and moves the flag. The count of 1
  // shows that the wrapper adds no notification of its own.
  wrapper.BeginCapture();
  EXPECT_EQ(1, owner.begins);
  EXPECT_EQ(1, begun.count);
  EXPECT_TRUE(wrapper.IsCaptured());

  owner.notifiesGestures = false;  // an owner that ignores the gesture
  wrapper.EndCapture();
  EXPECT_EQ(1, owner.ends);
  EXPECT_EQ(0, ended.count);
  // The end was passed on but no event came back, so the flag stays up: it mirrors what the owner
  // reports, not what was asked of it.
  EXPECT_TRUE(wrapper.IsCaptured());
}

TEST_F(WritableFixture, WithCaptureCallsButNoEventsTheWrapperTellsItself) {
  CDoubleWrapper wrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble, &CTestOwner::BeginGesture,
                         &CTestOwner::EndGesture);
  Listen(wrapper, wrapper);
  // The owner is called, but its events were not passed in, so the wrapper must announce both
  // edges itself or its listeners would hear nothing.
  wrapper.BeginCapture();
  wrapper.EndCapture();
  EXPECT_EQ(1, owner.begins);
  EXPECT_EQ(1, owner.ends);
  EXPECT_EQ(1, begun.count);
  EXPECT_EQ(1, ended.count);
}

TEST_F(WritableFixture, WithEventsButNoCaptureCallsBothPathsNotify) {
  CDoubleWrapper wrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble, nullptr, nullptr, &owner.changed,
                         &owner.captureBegin, &owner.captureEnd);
  Listen(wrapper, wrapper);
  wrapper.BeginCapture();
  owner.captureBegin.Notify();
  EXPECT_EQ(0, owner.begins);
  // One begin comes from the wrapper's own call, which has no owner method to forward to, and one
  // from the owner's event. Passing events without gesture calls therefore means two sources of
  // notification.
  EXPECT_EQ(2, begun.count);
  wrapper.BeginCapture();  // already captured
  EXPECT_EQ(2, begun.count);
}

TEST_F(WritableFixture, EveryInterfaceReachesTheSameOperations) {
  auto* wrapper = new CDoubleWrapper(&owner, &CTestOwner::GetDouble, &CTestOwner::SetDouble, nullptr, nullptr,
                                     &owner.changed);
  // From here on the wrapper is used through its interfaces only, so a base that led to a separate
  // flag or event list would show up in the checks.
  TICaptureObjectWrapper<double, IConstParamInfo>& held = *wrapper;
  Listen(held, held);
  static_cast<Core::TIValue<double>&>(held).SetValue(1.5);
  EXPECT_EQ(1.5, static_cast<const Core::TIConstValue<double>&>(held).GetValue());
  static_cast<Core::ICapture&>(held).BeginCapture();
  EXPECT_TRUE(static_cast<const TIConstCaptureValue<double>&>(held).IsCaptured());
  static_cast<Core::IDisconnect&>(held).Disconnect();
  EXPECT_EQ(0, owner.changed.GetRegisteredCount());
  // The single count is the write of 1.5, reported through the owner's event; beginning the
  // gesture and disconnecting add no value change.
  EXPECT_EQ(1, changed.count);
  // Nothing else in the test deletes the wrapper, so its end is left to the adapter, which knows
  // it by its interface alone.
  CoreUtilities::TDestroyAdapter<TICaptureObjectWrapper<double, IConstParamInfo>> holder(&held);
}

TEST(CaptureValueWrapper, AThreadAwareOwnerEventGivesTheSameBehaviour) {
  struct COwner : CTestOwner {
    // A second event beside the base owner's own. The wrapper below listens to this one, and its
    // last template argument names the event's type.
    System::CMTEventProvider mtChanged;
    void SetIntNotifying(int value) {
      intValue = value;
      mtChanged.Notify();
    }
  } owner;
  TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, int, int, System::CMTEventProvider> wrapper(
      &owner, &COwner::GetInt, &COwner::SetIntNotifying, nullptr, nullptr, &owner.mtChanged);
  CCountingListener heard;
  wrapper.GetValueChangedEvent().AddListener(&heard);
  // The owner's member is an int, so -2.9 is cut toward zero to -2, where rounding down would have
  // given -3.
  wrapper.SetValue(-2.9);
  EXPECT_EQ(-2.0, wrapper.GetValue());
  EXPECT_EQ(1, heard.count);
  wrapper.Disconnect();
  // The count stays at 1, so Disconnect removes the listener from this kind of event as well.
  owner.mtChanged.Notify();
  EXPECT_EQ(1, heard.count);
}

}  // namespace
}  // namespace Vexlo::DataModel
