/*
 * Tests a ring buffer of timed points in two forms, CSweptValues holding numbers and
 * CSweptCurvesFunction holding curves. Histories feeds both the same data and fails when their
 * answers differ, so a test can state one expected number for both. Lookups take a time relative
 * to the newest point: 0 is that point, negative values lie in the past, and gaps are interpolated
 * linearly. The storage tests alter a MapDataStream written by Stored and read it back; others go
 * through XML or an incremental difference.
 */
#include "Vexlo/Math/SweptCurvesFunction.h"
#include "Vexlo/Math/SweptValues.h"
#include "Vexlo/Math/SweptHistory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Math/MapDataStream.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/MathFactories.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/IncrementalDataObject.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

using namespace Vexlo::Math;
using Vexlo::Serialization::CIncrementalMemDataObject;
using Vexlo::Serialization::CXmlDataObject;

namespace {

// Differs from 0, which a history without a buffer returns, and from the values the tests record,
// so a fallback to the default cannot be mistaken for either.
constexpr double kDefault = -7;

// The same history as values and as curves: a curve recorded with the value
// v is the constant function v, so both give the same numbers.
struct Histories {
  CSweptValues values;
  CSweptCurvesFunction curves;

  explicit Histories(uint32_t pointsCount) {
    values.SetPointsCount(pointsCount);
    curves.SetPointsCount(pointsCount);
    values.SetDefaultValue(kDefault);
    // This curve ends with the constructor, yet later lookups still evaluate the default, so the
    // helper relies on the history keeping its own copy.
    const CConstantFunction defaultCurve(kDefault);
    curves.SetDefaultFunction(&defaultCurve);
  }
  // Both answers, checked to agree.
  bool Add(double time, double value) {
    const CConstantFunction curve(value);
    const bool added = values.AddValue(time, value);
    EXPECT_EQ(curves.AddCurve(&curve, time), added) << "time " << time;
    return added;
  }
  double Get(double x) const {
    const double value = values.GetValue(x);
    // The second argument is meant for the recorded curve. Constant curves ignore it, so 123 must
    // not show in the result.
    EXPECT_EQ(curves.GetValue(x, 123), value) << "x " << x;
    return value;
  }
};

template <class H>
MapDataStream Stored(const H& history) {
  MapDataStream stream;
  EXPECT_TRUE(history.Serialize(stream));
  return stream;
}

int StoredMask(const MapDataStream& stream) { return stream.Get<int32_t>("mask"); }

class SweptTest : public ::testing::Test {
 protected:
  // Reading curves back means creating objects of their stored class, which needs the factories. A
  // fatal failure here keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(AreMathFactoriesRegistered()); }
};

TEST_F(SweptTest, BufferSizeIsTheNextPowerOfTwoOfAtLeastTwo) {
  // A request for 0 gives a single slot and a request for 1 gives two. Above that the size is
  // rounded up to a power of two: 5 gives 8, stored as mask 7, while 4 stays 4.
  const struct {
    uint32_t requested;
    int size;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {7, 8}, {100, 128}};
  for (const auto& c : cases) {
    Histories h(c.requested);
    EXPECT_EQ(StoredMask(Stored(h.values)) + 1, c.size) << c.requested;
    EXPECT_EQ(StoredMask(Stored(h.curves)) + 1, c.size) << c.requested;
    EXPECT_EQ(Stored(h.values).Child("values").Get<int32_t>("valueCount"), c.size) << c.requested;
  }
  // What a caller may ask for is capped like what a stream may give.
  EXPECT_EQ(SweptHistory::BufferSizeFor(UINT_MAX), SweptHistory::kMaxSize);
  EXPECT_EQ(SweptHistory::BufferSizeFor(SweptHistory::kMaxSize + 1), SweptHistory::kMaxSize);
}

TEST_F(SweptTest, InterpolatesBetweenRecordedPoints) {
  Histories h(4);
  EXPECT_EQ(h.Get(0), kDefault) << "no point yet";
  ASSERT_TRUE(h.Add(0, 0));
  EXPECT_EQ(h.Get(0), 0);
  EXPECT_EQ(h.Get(-0.5), kDefault) << "one point has no past";
  ASSERT_TRUE(h.Add(1, 10));
  ASSERT_TRUE(h.Add(2, 20));

  // The newest point lies at time 2, so x = -0.25 means time 1.75 and gives 10 + 0.75 * 10 = 17.5.
  // Ahead of the newest point its value is held; behind the oldest, at x = -2, the default takes
  // over without extrapolation.
  const struct {
    double x;
    double value;
  } cases[] = {{5, 20}, {0, 20}, {-0.25, 17.5}, {-0.5, 15}, {-1, 10}, {-1.5, 5},
               {-2, 0}, {-2.0001, kDefault}, {-2.5, kDefault}, {-1e300, kDefault}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(h.Get(c.x), c.value) << "x " << c.x;
  EXPECT_EQ(h.Get(NAN), kDefault);
}

TEST_F(SweptTest, RingKeepsTheLastPointsAndRefusesPointsOutOfOrder) {
  Histories h(4);
  // The fifth point, at time 4, reuses the slot of time 0, so the oldest time left is 1. That is x
  // = -3 from the newest point, and x = -3.5 (time 0.5) already gives the default.
  for (int t = 0; t < 5; ++t) ASSERT_TRUE(h.Add(t, 10 * t));
  EXPECT_EQ(h.Get(0), 40);
  EXPECT_EQ(h.Get(-3), 10);
  EXPECT_EQ(h.Get(-3.5), kDefault) << "the first point is overwritten";
  EXPECT_EQ(Stored(h.values).Get<int32_t>("pointsCount"), 4);
  EXPECT_DOUBLE_EQ(Stored(h.values).Get<double>("pointsPerSecond"), 1);

  // Times must strictly increase, and a NaN time, which has no order, is refused too. A refused
  // point must leave the ring as it was, so time 3.5 still gives 35.
  EXPECT_FALSE(h.Add(4, 99)) << "same time as the newest point";
  EXPECT_FALSE(h.Add(3, 99));
  EXPECT_FALSE(h.Add(NAN, 99));
  EXPECT_EQ(h.Get(0), 40);
  EXPECT_EQ(h.Get(-0.5), 35);

  CSweptValues empty;
  EXPECT_FALSE(empty.AddValue(0, 1)) << "no buffer";
  CSweptCurvesFunction emptyCurves;
  // The null curve is not the reason for this refusal: a history with a buffer accepts one, as
  // CurvesAreOwnedCopies shows.
  EXPECT_FALSE(emptyCurves.AddCurve(nullptr, 0));
}

TEST_F(SweptTest, PointsPerSecondCountsTheValidPoints) {
  Histories h(8);
  for (double t : {0.0, 0.5, 1.0}) ASSERT_TRUE(h.Add(t, t));
  // The rate is the number of intervals over the time they span: three points within one second
  // give (3 - 1) / 1 = 2. The five empty slots do not count.
  EXPECT_DOUBLE_EQ(Stored(h.values).Get<double>("pointsPerSecond"), 2);
  EXPECT_DOUBLE_EQ(Stored(h.curves).Get<double>("pointsPerSecond"), 2);
}

TEST_F(SweptTest, BufferOfOneHoldsOnlyTheNewestPointAndIsNotStorable) {
  Histories h(0);
  ASSERT_TRUE(h.Add(0, 3));
  ASSERT_TRUE(h.Add(1, 4));
  EXPECT_EQ(h.Get(0), 4);
  EXPECT_EQ(h.Get(-1), kDefault);

  CSweptValues read;
  // A one-slot buffer can be written but is refused on reading. The reader ends without a buffer
  // and returns 0, not the stored default of -7.
  EXPECT_FALSE(read.DeSerialize(Stored(h.values)));
  EXPECT_EQ(read.GetValue(0), 0);
  EXPECT_FALSE(read.AddValue(2, 1)) << "a rejected history has no buffer";
}

TEST_F(SweptTest, StoresTheWholeBuffer) {
  Histories h(4);
  h.Add(0.5, 1);
  h.Add(1.5, 2);
  const MapDataStream stored = Stored(h.curves);
  EXPECT_EQ(stored.Get<int32_t>("version"), 1);
  EXPECT_EQ(stored.Get<int32_t>("pointsCount"), 2);
  EXPECT_EQ(stored.Get<int32_t>("currentIndex"), 1);
  MapDataStream storedCurves = Stored(h.curves);
  MapDataStream& values = storedCurves.Child("values");
  EXPECT_EQ(values.Get<int32_t>("valueCount"), 4);
  EXPECT_FALSE(values.Child("value1").Get<bool>("isNull"));
  EXPECT_TRUE(values.Child("value3").Get<bool>("isNull")) << "a slot without a point";
  MapDataStream storedValues = Stored(h.values);
  MapDataStream& times = storedValues.Child("times");
  EXPECT_EQ(times.Get<int32_t>("timeCount"), 4);
  EXPECT_EQ(times.Get<double>("time1"), 1.5);
  // Slots that were never filled are written too, with time 0 and a null curve, so a time of 0
  // does not tell whether a slot holds a point.
  EXPECT_EQ(times.Get<double>("time3"), 0);
}

// The factories' objects read back what a history wrote, through XML.
TEST_F(SweptTest, RoundTripThroughXml) {
  Histories h(4);
  // Six points go into four slots, which leaves times 0.5 to 1.25 with the values 4, 9, 16 and 25.
  // The lookups below reach the oldest at x = -0.75 and pass it at -0.8.
  for (int t = 0; t < 6; ++t) h.Add(t * 0.25, t * t);
  h.values.SetDuration(2);
  h.curves.SetDuration(2);

  CXmlDataObject document("Root");
  ASSERT_TRUE(document.WriteObject("values", Vexlo::Serialization::CTypeSerializer(&h.values)));
  ASSERT_TRUE(document.WriteObject("curves", Vexlo::Serialization::CTypeSerializer(&h.curves)));
  char* text = nullptr;
  ASSERT_TRUE(document.Print(text));
  const std::unique_ptr<char[]> owned(text);
  CXmlDataObject parsed("Root");
  ASSERT_TRUE(parsed.Parse(text, std::strlen(text)));

  std::unique_ptr<IFunction> values(
      static_cast<IFunction*>(Vexlo::Runtime::CreateObject(CSweptValues::kClassId, IFunction::kInterfaceId)));
  std::unique_ptr<IBinaryFunction> curves(static_cast<IBinaryFunction*>(
      Vexlo::Runtime::CreateObject(CSweptCurvesFunction::kClassId, IBinaryFunction::kInterfaceId)));
  ASSERT_TRUE(values && curves);
  // CTypeSerializer puts an object's content in a nested object named after its class id, so the
  // readers below need that name to step down to it.
  const std::unique_ptr<char[]> valuesName(Vexlo::Serialization::CreateTypeContentName(CSweptValues::kClassId));
  const std::unique_ptr<char[]> curvesName(
      Vexlo::Serialization::CreateTypeContentName(CSweptCurvesFunction::kClassId));
  struct Reader : Vexlo::Serialization::IDeSerialize {
    std::function<bool(const Vexlo::Serialization::IReadDataStream&)> read;
    bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override { return read(stream); }
  };
  Reader valuesReader, curvesReader;
  valuesReader.read = [&](const auto& s) { return s.ReadObject(valuesName.get(), *values); };
  curvesReader.read = [&](const auto& s) { return s.ReadObject(curvesName.get(), *curves); };
  ASSERT_TRUE(parsed.ReadObject("values", valuesReader));
  ASSERT_TRUE(parsed.ReadObject("curves", curvesReader));

  for (double x : {0.0, -0.1, -0.25, -0.6, -0.75, -0.8, -1.0}) {
    EXPECT_DOUBLE_EQ(values->GetValue(x), h.Get(x)) << x;
    EXPECT_DOUBLE_EQ(curves->GetValue(x, 1), h.Get(x)) << x;
  }
  EXPECT_EQ(Stored(static_cast<CSweptValues&>(*values)).Get<double>("duration"), 2);
  EXPECT_EQ(Stored(static_cast<CSweptCurvesFunction&>(*curves)).Get<double>("pointsPerSecond"), 4);
}

// An undo step hands over only what changed since the state it is applied to.
TEST_F(SweptTest, IncrementalStreamUpdatesTheChangedPoints) {
  Histories before(4), after(4);
  for (int t = 0; t < 3; ++t) {
    before.Add(t, t);
    after.Add(t, t);
  }
  after.Add(3, 30);
  after.Add(4, 40);  // overwrites slot 0

  CIncrementalMemDataObject base;
  ASSERT_TRUE(base.WriteObject("values", before.values));
  ASSERT_TRUE(base.WriteObject("curves", before.curves));
  CIncrementalMemDataObject next(&base, false, nullptr);
  ASSERT_TRUE(next.WriteObject("values", after.values));
  ASSERT_TRUE(next.WriteObject("curves", after.curves));
  CIncrementalMemDataObject difference;
  ASSERT_TRUE(CIncrementalMemDataObject::MakeDifference(base, next, difference));
  ASSERT_TRUE(difference.IsIncremental());

  CSweptValues values;
  CSweptCurvesFunction curves;
  // The difference holds only changes, so the base has to be read into the same objects first.
  // Slots 1 and 2 come from there, and x = -2.5 (time 1.5) interpolates between them.
  ASSERT_TRUE(base.ReadObject("values", values));
  ASSERT_TRUE(base.ReadObject("curves", curves));
  ASSERT_TRUE(difference.ReadObject("values", values));
  ASSERT_TRUE(difference.ReadObject("curves", curves));
  for (double x : {0.0, -0.5, -1.0, -2.5, -3.0, -3.5}) {
    EXPECT_DOUBLE_EQ(values.GetValue(x), after.Get(x)) << x;
    EXPECT_DOUBLE_EQ(curves.GetValue(x, 0), after.Get(x)) << x;
  }
}

TEST_F(SweptTest, MissingValuesOnAFullStreamFailTheRead) {
  Histories h(4);
  h.Add(0, 1);
  h.Add(1, 2);
  for (const char* key : {"duration", "defaultValue", "version"}) {
    MapDataStream values = Stored(h.values), curves = Stored(h.curves);
    values.Remove(key);
    curves.Remove(key);
    CSweptValues readValues;
    CSweptCurvesFunction readCurves;
    EXPECT_FALSE(readValues.DeSerialize(values)) << key;
    // A missing setting fails the read but does not discard the points, so time 0.5 still gives
    // 1.5. A buffer that is itself inconsistent is dropped whole, as the next test shows.
    EXPECT_EQ(readValues.GetValue(-0.5), 1.5) << key;
    // The curves read on without a version, whereas the values insist on it. Both report failure
    // when duration or defaultValue is missing.
    EXPECT_EQ(readCurves.DeSerialize(curves), std::string(key) == "version") << key;
    EXPECT_EQ(readCurves.GetValue(-0.5, 0), 1.5) << key;
  }
  MapDataStream noDefault = Stored(h.curves);
  noDefault.Remove("defaultValue");
  CSweptCurvesFunction read;
  read.DeSerialize(noDefault);
  EXPECT_EQ(read.GetValue(-5, 0), 0) << "the default function falls back to 0";
}

// Stored buffers that evaluation could not index safely are rejected as a
// whole: the history comes back empty, without a buffer, with default 0.
TEST_F(SweptTest, RejectsInconsistentStoredBuffers) {
  const struct {
    const char* name;
    std::function<void(MapDataStream&)> corrupt;
  } cases[] = {
      {"current index past the buffer", [](MapDataStream& s) { s.WriteInt("currentIndex", 4); }},
      {"current index far past", [](MapDataStream& s) { s.WriteInt("currentIndex", INT_MAX); }},
      {"current index negative", [](MapDataStream& s) { s.WriteInt("currentIndex", -2); }},
      {"no newest point but points", [](MapDataStream& s) { s.WriteInt("currentIndex", -1); }},
      {"more points than slots", [](MapDataStream& s) { s.WriteInt("pointsCount", 5); }},
      {"negative point count", [](MapDataStream& s) { s.WriteInt("pointsCount", -1); }},
      {"mask of another size", [](MapDataStream& s) { s.WriteInt("mask", 7); }},
      {"mask at the int limit", [](MapDataStream& s) { s.WriteInt("mask", INT_MAX); }},
      {"missing mask", [](MapDataStream& s) { s.Remove("mask"); }},
      {"fewer times than values", [](MapDataStream& s) { s.Child("times").WriteInt("timeCount", 2); }},
      {"not a power of two",
       [](MapDataStream& s) {
         // Counts and mask agree here, so the size itself must be the reason for the refusal: a
         // mask of 2 could select only slots 0 and 2.
         s.Child("values").WriteInt("valueCount", 3);
         s.Child("times").WriteInt("timeCount", 3);
         s.WriteInt("mask", 2);
       }},
      {"huge count",
       [](MapDataStream& s) {
         s.Child("values").WriteInt("valueCount", INT_MAX);
         s.Child("times").WriteInt("timeCount", INT_MAX);
         s.WriteInt("mask", INT_MAX - 1);
       }},
      {"negative count", [](MapDataStream& s) { s.Child("values").WriteInt("valueCount", -4); }},
      {"missing times", [](MapDataStream& s) { s.Remove("times"); }},
  };
  Histories h(4);
  h.Add(0, 1);
  h.Add(1, 2);
  for (const auto& c : cases) {
    MapDataStream values = Stored(h.values), curves = Stored(h.curves);
    c.corrupt(values);
    c.corrupt(curves);
    CSweptValues readValues;
    CSweptCurvesFunction readCurves;
    // Both readers get a working buffer first, so the refused AddValue and AddCurve below show
    // that the failed read dropped it instead of keeping it.
    readValues.SetPointsCount(8);
    readCurves.SetPointsCount(8);
    EXPECT_FALSE(readValues.DeSerialize(values)) << c.name;
    EXPECT_FALSE(readCurves.DeSerialize(curves)) << c.name;
    for (double x : {0.0, -0.5}) {
      EXPECT_EQ(readValues.GetValue(x), 0) << c.name;
      EXPECT_EQ(readCurves.GetValue(x, 0), 0) << c.name;
    }
    EXPECT_FALSE(readValues.AddValue(5, 1)) << c.name;
    EXPECT_FALSE(readCurves.AddCurve(nullptr, 5)) << c.name;
  }
}

TEST_F(SweptTest, IncrementalIndexOutsideTheBufferIsRejected) {
  Histories h(4);
  h.Add(0, 1);
  h.Add(1, 2);
  MapDataStream change(true);
  // Only the index arrives, and 6 lies beyond the four slots. The read still reports success, but
  // the history is emptied: lookups give 0 instead of the newest value 2 or the default -7.
  change.WriteInt("currentIndex", 6);
  EXPECT_TRUE(h.values.DeSerialize(change));
  EXPECT_TRUE(h.curves.DeSerialize(change));
  EXPECT_EQ(h.values.GetValue(0), 0);
  EXPECT_EQ(h.curves.GetValue(0, 0), 0);
}

TEST_F(SweptTest, StoredRateOnlyGuidesTheSearch) {
  Histories h(8);
  for (int t = 0; t < 6; ++t) h.Add(t, 10 * t);
  // The true rate is 1. Whatever is stored instead, a lookup must end at the right points: x =
  // -0.5 is time 4.5 and gives 45, x = -4.5 is time 0.5 and gives 5.
  for (double rate : {1e300, -1e300, 0.0, 1e-300, double(NAN), double(INFINITY)}) {
    MapDataStream stored = Stored(h.values);
    stored.WriteDouble("pointsPerSecond", rate);
    CSweptValues read;
    ASSERT_TRUE(read.DeSerialize(stored)) << rate;
    EXPECT_DOUBLE_EQ(read.GetValue(-0.5), 45) << rate;
    EXPECT_DOUBLE_EQ(read.GetValue(-4.5), 5) << rate;
    EXPECT_EQ(read.GetValue(-6), kDefault) << rate;
  }
}

TEST_F(SweptTest, CurvesAreOwnedCopies) {
  CSweptCurvesFunction history;
  history.SetPointsCount(2);
  auto curve = std::make_unique<CConstantFunction>(5);
  ASSERT_TRUE(history.AddCurve(curve.get(), 0));
  // Neither this change nor the later reset may reach a recorded curve: the lookup at x = -1
  // expects 6 after the caller's object is gone.
  curve->SetValue(6);
  ASSERT_TRUE(history.AddCurve(curve.get(), 1));
  ASSERT_TRUE(history.AddCurve(nullptr, 2));  // a slot left to the default
  curve.reset();

  const CConstantFunction fallback(-1);
  history.SetDefaultFunction(&fallback);
  std::unique_ptr<IBinaryFunction> clone(history.Clone());
  // Resizing the original must not disturb the clone. The null curve at the newest point evaluates
  // to the default -1, and halfway back to the 6 before it the result is (6 - 1) / 2 = 2.5.
  history.SetPointsCount(2);
  EXPECT_EQ(clone->GetValue(0, 0), -1);
  EXPECT_EQ(clone->GetValue(-1, 0), 6);
  EXPECT_EQ(clone->GetValue(-0.5, 0), 2.5);
  EXPECT_STREQ(clone->GetTypeId(), CSweptCurvesFunction::kClassId);

  // Read into a history that already holds curves of the same and of
  // another class.
  CSweptCurvesFunction target;
  target.SetPointsCount(4);
  target.AddCurve(&fallback, 0);
  target.AddCurve(&GetIdentityFunction(), 1);
  target.AddCurve(&GetIdentityFunction(), 2);
  ASSERT_TRUE(target.DeSerialize(Stored(static_cast<CSweptCurvesFunction&>(*clone))));
  // An identity curve left over from before the read could let the argument 9 through. The buffer
  // also takes the stored size, going from four slots to two.
  EXPECT_EQ(target.GetValue(0, 9), -1);
  EXPECT_EQ(target.GetValue(-1, 9), 6);
  EXPECT_EQ(Stored(target).Child("values").Get<int32_t>("valueCount"), 2);
}

}  // namespace
