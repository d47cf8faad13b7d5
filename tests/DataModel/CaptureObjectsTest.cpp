// Parameters, strings, curves, surfaces and custom properties as published
// values: what they store, and exactly when their listeners hear of it.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "Vexlo/DataModel/CaptureText.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/MTCaptureParam.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "tests/TestSupport/FunctionCommand.h"

namespace {

using Vexlo::Core::IEventProvider;
using namespace Vexlo::DataModel;
using namespace Vexlo::DataModel::Objects;
using TestSupport::CFunctionCommand;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the notifications of one event for as long as it lives.
class CEventCounter {
public:
  // m_count is initialised after m_command, but the lambda cannot run before AddListener in the
  // body, when every member is ready.
  explicit CEventCounter(IEventProvider& event)
      : m_event(event), m_command([this] { ++m_count; }) {
    m_event.AddListener(m_command);
  }
  // The event is held by reference, so its owner must outlive the counter. In the tests the
  // counter is declared after the object it watches.
  ~CEventCounter() { m_event.RemoveListenerAll(&m_command); }
  int Count() const { return m_count; }

private:
  IEventProvider& m_event;
  CFunctionCommand m_command;
  // Atomic because the threaded test below counts on the setting thread and reads the result on
  // the test's own thread.
  std::atomic<int> m_count{0};
};

template <class P>
void SetRange(P& param, double min, double max) {
  // The maximum goes first: in the default range 0..0 a positive minimum set first would lie above
  // the maximum for a moment.
  param.GetInfo().SetMaxValue(max);
  param.GetInfo().SetMinValue(min);
}

// Both parameter classes clamp and compare alike; only CCaptureParam has the
// value-set event.
template <class P>
class ParamClampTest : public ::testing::Test {};
using ParamTypes = ::testing::Types<CCaptureParam, CMTCaptureParam>;
TYPED_TEST_SUITE(ParamClampTest, ParamTypes);

// Runs once for each parameter class, so both must give the same stored value and the same number
// of notifications for every row.
TYPED_TEST(ParamClampTest, ClampsIgnoresNaNAndNotifiesOnlyRealChanges) {
  struct Case {
    double min, max, start, set, stored;
    bool changed;
  };
  // A notification needs a stored value that differs from the old one: 5 clamped to a 1 already
  // held is silent, and so is -0.0 over 0, since the two compare equal. NaN leaves the value
  // alone. In the rows with minimum 2 and maximum 1 the maximum wins, so the start value and every
  // set value end at 1.
  const Case cases[] = {
      {0, 1, 0.5, 5, 1, true},      {0, 1, 0.5, -3, 0, true},     {0, 1, 1, 5, 1, false},
      {0, 1, 0.5, 0.25, 0.25, true}, {0, 1, 0.5, 0.5, 0.5, false}, {0, 1, 0.5, kNaN, 0.5, false},
      {2, 1, 1, 1.5, 1, false},     {2, 1, 1, 7, 1, false},       {2, 1, 1, -7, 1, false},
      {-1, 1, 0, -0.0, 0, false},   {0, 0, 0, 3, 0, false},
  };
  for (const Case& c : cases) {
    TypeParam param;
    SetRange(param, c.min, c.max);
    param.SetValue(c.start);
    // Attached after the start value has been set, so it counts the tested call alone.
    CEventCounter changed(param.GetValueChangedEvent());
    param.SetValue(c.set);
    EXPECT_EQ(param.GetValue(), c.stored) << c.min << ".." << c.max << " set " << c.set;
    EXPECT_EQ(changed.Count(), c.changed ? 1 : 0) << c.min << ".." << c.max << " set " << c.set;
  }
}

TYPED_TEST(ParamClampTest, StartsAtZeroWithARealDescription) {
  TypeParam param;
  EXPECT_EQ(param.GetValue(), 0.0);
  EXPECT_EQ(param.GetInfo().GetType(), 2u);
  // Both accessors must lead to one object. The cast to the base class gives the two pointers the
  // same type before their addresses are compared.
  EXPECT_EQ(&param.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&param.GetInfo()));
  param.SetValue(0.7);  // default range 0..0
  EXPECT_EQ(param.GetValue(), 0.0);
}

TEST(CaptureParamTest, ValueSetFollowsEveryCallAfterValueChanged) {
  CCaptureParam param;
  SetRange(param, 0, 1);
  std::vector<char> order;
  CFunctionCommand onChanged([&] { order.push_back('c'); });
  CFunctionCommand onSet([&] { order.push_back('s'); });
  param.GetValueChangedEvent().AddListener(onChanged);
  param.GetValueSetEvent().AddListener(onSet);

  param.SetValue(0.5);
  param.SetValue(0.5);
  param.SetValue(kNaN);
  param.SetValue(9);
  // The first 0.5 gives c and s. The repeated 0.5 and the NaN change nothing and give s alone. 9
  // is clamped to 1, a change from 0.5, and gives c and s again.
  EXPECT_EQ(order, (std::vector<char>{'c', 's', 's', 's', 'c', 's'}));
  EXPECT_EQ(param.GetValue(), 1.0);
}

TEST(CaptureParamTest, ReclampsWhenTheDescriptionChanges) {
  CCaptureParam param;
  SetRange(param, 0, 1);
  param.SetValue(0.8);
  CEventCounter changed(param.GetValueChangedEvent());
  CEventCounter set(param.GetValueSetEvent());

  // The 0.8 held now lies above the maximum and is pulled down to 0.5 at once, without a call to
  // SetValue.
  param.GetInfo().SetMaxValue(0.5);
  EXPECT_EQ(param.GetValue(), 0.5);
  EXPECT_EQ(changed.Count(), 1);

  // A change that leaves the value inside the range says nothing.
  param.GetInfo().SetName("Gain");
  param.GetInfo().SetMinValue(0.1);
  EXPECT_EQ(changed.Count(), 1);

  param.GetInfo().SetMinValue(0.6);  // now above the maximum: the maximum wins
  EXPECT_EQ(param.GetValue(), 0.5);
  EXPECT_EQ(changed.Count(), 1);
  param.GetInfo().SetMaxValue(2);  // the minimum rules again
  EXPECT_EQ(param.GetValue(), 0.6);
  param.GetInfo().SetMinValue(1.5);
  EXPECT_EQ(param.GetValue(), 1.5);
  // The three changes are those to 0.5, 0.6 and 1.5; the edits that left the value in place added
  // none.
  EXPECT_EQ(changed.Count(), 3);
  // Clamping after a change of the description is not a set, so the value-set event stays silent
  // throughout.
  EXPECT_EQ(set.Count(), 0);
}

TEST(CaptureParamTest, CopyingADescriptionReclampsOnce) {
  CCaptureParam param;
  SetRange(param, 0, 10);
  param.SetValue(8);
  CParamInfo narrow;
  narrow.SetMaxValue(4);
  narrow.SetMinValue(2);
  CEventCounter changed(param.GetValueChangedEvent());
  CEventCounter infoChanged(param.GetInfo().GetChangedEvent());

  // Both bounds arrive as one change. The value goes from 8 straight to 4, and listeners of the
  // description and of the value each hear once.
  param.GetInfo().SetFrom(narrow);
  EXPECT_EQ(infoChanged.Count(), 1);
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_EQ(param.GetValue(), 4.0);
  EXPECT_EQ(param.GetInfo().GetMinValue(), 2.0);
}

// Unlike CCaptureParam, this class does not clamp again when its description changes, so GetValue
// can return a value outside the current range until something is set.
TEST(MTCaptureParamTest, KeepsAnOutOfRangeValueUntilTheNextSet) {
  CMTCaptureParam param;
  SetRange(param, 0, 1);
  param.SetValue(0.8);
  CEventCounter changed(param.GetValueChangedEvent());
  param.GetInfo().SetMaxValue(0.5);
  EXPECT_EQ(param.GetValue(), 0.8);
  EXPECT_EQ(changed.Count(), 0);
  // The same 0.8 is clamped to 0.5 this time, which differs from the stored 0.8 and therefore
  // notifies.
  param.SetValue(0.8);
  EXPECT_EQ(param.GetValue(), 0.5);
  EXPECT_EQ(changed.Count(), 1);
}

// The counter stays attached for the whole run and must miss nothing: the values 1 to 1000 are all
// different and in range, so each one is a change.
TEST(MTCaptureParamTest, NotifiesFromTheSettingThreadWhileListenersComeAndGo) {
  CMTCaptureParam param;
  SetRange(param, 0, 1000);
  CEventCounter changed(param.GetValueChangedEvent());
  std::atomic<bool> done{false};
  std::atomic<int> seenOnWorker{0};
  // Reads the parameter from inside its own notification. How often it runs depends on timing, so
  // seenOnWorker is not checked.
  CFunctionCommand onWorker([&] {
    if (param.GetValue() > 0)
      ++seenOnWorker;
  });

  std::thread setter([&] {
    for (int i = 1; i <= 1000; ++i)
      param.SetValue(i);
    // Set after the last value, so the loop below keeps adding and removing for as long as values
    // arrive.
    done = true;
  });
  // Listeners are added and removed on this thread while the other sets.
  while (!done) {
    param.GetValueChangedEvent().AddListener(onWorker);
    param.GetCaptureBeginEvent().AddListener(onWorker);
    // Each pass removes what it added, so onWorker is attached to nothing when the loop ends.
    param.GetValueChangedEvent().RemoveListenerAll(&onWorker);
    param.GetCaptureBeginEvent().RemoveListenerAll(&onWorker);
  }
  setter.join();
  EXPECT_EQ(changed.Count(), 1000);
  EXPECT_EQ(param.GetValue(), 1000.0);

  // The gesture begins and ends on another thread; after the join its end must be visible here.
  std::thread gesture([&] {
    param.BeginCapture();
    param.EndCapture();
  });
  gesture.join();
  EXPECT_FALSE(param.IsCaptured());
}

// Every writable kind keeps its gestures balanced.
struct GestureCase {
  // Printed with a failed check, since all kinds run through the same loop.
  const char* name;
  // Makes a fresh object for each kind and returns it as ICapture, the one interface the loop
  // needs.
  std::function<std::unique_ptr<Vexlo::Core::ICapture>()> make;
};

TEST(CaptureGestureTest, RepeatedBeginsAndEndsAreAbsorbed) {
  const GestureCase cases[] = {
      {"param", [] { return std::make_unique<CCaptureParam>(); }},
      {"mt param", [] { return std::make_unique<CMTCaptureParam>(); }},
      {"string", [] { return std::make_unique<CCaptureString>(); }},
      {"curve", [] { return std::make_unique<CCaptureCurve>(); }},
      {"surface", [] { return std::make_unique<CCaptureSurface>(); }},
      {"custom property", [] { return std::make_unique<CCaptureCustomProperty>(); }},
      {"text", [] { return std::make_unique<CCaptureText>(); }},
  };
  for (const GestureCase& c : cases) {
    std::unique_ptr<Vexlo::Core::ICapture> object = c.make();
    std::vector<char> seen;
    // The letter also records the state the listener sees: in the begin event the object must
    // already be captured, in the end event no longer. A question mark in the sequence means the
    // event came at the wrong moment.
    CFunctionCommand onBegin([&] { seen.push_back(object->IsCaptured() ? 'B' : '?'); });
    CFunctionCommand onEnd([&] { seen.push_back(object->IsCaptured() ? '?' : 'E'); });
    object->GetCaptureBeginEvent().AddListener(onBegin);
    object->GetCaptureEndEvent().AddListener(onEnd);

    // An end without a begin is dropped. Of the seven calls four get through: the first begin, the
    // first end after it, and the last pair.
    object->EndCapture();
    object->BeginCapture();
    object->BeginCapture();
    EXPECT_TRUE(object->IsCaptured()) << c.name;
    object->EndCapture();
    object->EndCapture();
    object->BeginCapture();
    object->EndCapture();
    EXPECT_FALSE(object->IsCaptured()) << c.name;
    EXPECT_EQ(seen, (std::vector<char>{'B', 'E', 'B', 'E'})) << c.name;
    // The commands are declared after the object and so destroyed before it; they have to be
    // detached first.
    object->GetCaptureBeginEvent().RemoveListenerAll(&onBegin);
    object->GetCaptureEndEvent().RemoveListenerAll(&onEnd);
  }
}

TEST(CaptureStringTest, NotifiesOnlyWhenTheTextChanges) {
  CCaptureString text;
  EXPECT_STREQ(text.GetValue(), "");
  CEventCounter changed(text.GetValueChangedEvent());
  // Null counts as the empty text, which a fresh string already holds, so neither of these two
  // calls is a change.
  text.SetValue(nullptr);
  text.SetValue("");
  EXPECT_EQ(changed.Count(), 0);
  text.SetValue("abc");
  text.SetValue("abc");
  EXPECT_EQ(changed.Count(), 1);
  // Over "abc" the same null is a change: it clears the text and notifies.
  text.SetValue(nullptr);
  EXPECT_STREQ(text.GetValue(), "");
  EXPECT_EQ(changed.Count(), 2);
}

TEST(CaptureStringTest, ReadOnlyStringKeepsItsOwnCopy) {
  char source[] = "left";
  CConstCaptureString text(source);
  source[0] = 'X';
  EXPECT_STREQ(text.GetValue(), "left");
  // The temporary lives until the end of the full expression, so the pointer it returns is still
  // valid during the comparison.
  EXPECT_STREQ(CConstCaptureString(nullptr).GetValue(), "");
}

// A derived string may store something other than the given text; the
// change is still announced once.
class CUpperCaseString : public CCaptureString {
protected:
  // Lets the base class store the text, then raises a to z in place. The loop also copes with a
  // null buffer.
  void AssignText(const char* text) override {
    CCaptureString::AssignText(text);
    for (char* c = ValueString().GetBuffer(); c && *c; ++c)
      if (*c >= 'a' && *c <= 'z')
        *c = static_cast<char>(*c - 'a' + 'A');
  }
};

TEST(CaptureStringTest, AssignTextIsTheReplaceableStoringStep) {
  CUpperCaseString text;
  CEventCounter changed(text.GetValueChangedEvent());
  text.SetValue("mix");
  EXPECT_STREQ(text.GetValue(), "MIX");
  // The text is altered after the base class has stored it, yet listeners hear once, and by then
  // the value reads "MIX".
  EXPECT_EQ(changed.Count(), 1);
}

TEST(CaptureFunctionTest, FreshObjectsHoldTheirKindsDefault) {
  CCaptureCurve curve;
  CCaptureSurface surface;
  CCaptureCustomProperty property;
  EXPECT_EQ(curve.GetValue().GetValue(0.3), 0.3);
  EXPECT_NE(&curve.GetValue(), &Vexlo::Math::GetIdentityFunction());  // an own copy
  // The default surface gives the mean of its two arguments here: (1 + 4) / 2 = 2.5.
  EXPECT_EQ(surface.GetValue().GetValue(1, 4), 2.5);
  EXPECT_STREQ(property.GetValue().GetTypeId(), CEmptyDynamicPropertyValue::kClassId);
  // Null is accepted even together with ownership and gives the identity as well, so -2 comes back
  // unchanged.
  EXPECT_EQ(CConstCaptureCurve(nullptr, true).GetValue().GetValue(-2), -2.0);
}

TEST(CaptureFunctionTest, SetValueStoresAClonePerCallAndAlwaysNotifies) {
  CCaptureCurve curve;
  CEventCounter changed(curve.GetValueChangedEvent());
  const Vexlo::Math::IFunction* before = &curve.GetValue();
  curve.SetValue(curve.GetValue());  // the very function held: cloned before the old goes
  // before is compared as an address and not followed, because the function it pointed to is gone.
  // The clone was made while the old function still existed, so the two addresses cannot coincide.
  EXPECT_NE(&curve.GetValue(), before);
  EXPECT_EQ(curve.GetValue().GetValue(5), 5.0);
  curve.SetValue(Vexlo::Math::GetIdentityFunction());
  EXPECT_NE(&curve.GetValue(), &Vexlo::Math::GetIdentityFunction());
  // Functions are not compared with the one held: both calls stored an identity over an identity,
  // and both notified.
  EXPECT_EQ(changed.Count(), 2);

  CCaptureCustomProperty property;
  CEventCounter propertyChanged(property.GetValueChangedEvent());
  CEmptyDynamicPropertyValue empty;
  // The same object set twice still counts as two changes, unlike an equal number or text.
  property.SetValue(empty);
  property.SetValue(empty);
  EXPECT_NE(&property.GetValue(), &empty);
  EXPECT_EQ(propertyChanged.Count(), 2);
}

TEST(CaptureFunctionTest, ReadOnlyObjectsDeleteOnlyWhatTheyOwn) {
  std::unique_ptr<Vexlo::Math::IFunction> lent(Vexlo::Math::GetIdentityFunction().Clone());
  { CConstCaptureCurve borrowed(lent.get(), false); }
  EXPECT_EQ(lent->GetValue(2), 2.0);  // still alive; freed here by its owner

  // Owned values go with the object (the leak checker tells otherwise).
  CConstCaptureCurve ownedCurve(Vexlo::Math::GetIdentityFunction().Clone(), true);
  CConstCaptureCustomProperty ownedProperty(new CEmptyDynamicPropertyValue(), true);
  EXPECT_EQ(ownedCurve.GetValue().GetValue(1), 1.0);
}

}  // namespace
