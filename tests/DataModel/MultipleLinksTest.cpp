// Links with several sources and destinations, and the functions that
// combine the sources' values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureStringLink.h"
#include "Vexlo/DataModel/Objects/MultipleLinkFunctions.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using TestSupport::CGestureLog;
using TestSupport::CRangedParam;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Plain values behind the iterator the combining functions walk.
class CValueList : public ILinkedValueIterator {
 public:
  // Each number gets its own heap object because GetCurrent must return a reference to a value
  // interface, not a plain double. The index starts at 0, so a new list can be walked without
  // calling First.
  explicit CValueList(std::vector<double> values) {
    for (double v : values)
      values_.push_back(std::make_unique<Vexlo::Core::TValue<double>>(v));
  }
  bool IsDone() const override { return index_ >= values_.size(); }
  void Finish() override { index_ = values_.size(); }
  void First() override { index_ = 0; }
  void Next() override { ++index_; }
  // There is no bounds check here, so a caller has to test IsDone first. A combining function that
  // read its first value before that test would index past the end of an empty list.
  const Vexlo::Core::TIConstValue<double>& GetCurrent() const override { return *values_[index_]; }

 private:
  std::vector<std::unique_ptr<Vexlo::Core::TValue<double>>> values_;
  size_t index_ = 0;
};

// Runs the combining functions through their skin names, so the name lookup and the arithmetic are
// checked together.
TEST(LinkCombiningFunctions, TableOfInputs) {
  struct Case {
    const char* name;
    std::vector<double> values;
    double expected;
  };
  // The ordering functions compare neighbours and answer 1 or 0. For {1, 3, 2}, "<" accepts 1 < 3
  // but fails on 3 < 2, giving 0. In {1, NaN, 0}, "<=" gives 1 because 1 and 0 are not neighbours
  // and are never compared. A single value has no pair that could break the order, so it gives 1.
  const Case cases[] = {
      {"max", {1, 3, 2}, 3},     {"min", {1, 3, 2}, 1},      {"mean", {1, 3, 2}, 2},
      {"-max", {1, 3, 2}, -3},   {"-min", {1, 3, 2}, -1},    {"-mean", {1, 3, 2}, -2},
      {"<", {1, 3, 2}, 0},       {"<=", {1, 3, 2}, 0},       {">", {1, 3, 2}, 0},
      {">=", {1, 3, 2}, 0},      {"<", {1, 2, 2}, 0},        {"<=", {1, 2, 2}, 1},
      {"=", {1, 2, 2}, 0},       {"=", {5, 5, 5}, 1},        {">=", {5, 5, 5}, 1},
      {"<=", {5, 5, 5}, 1},      {">", {5, 5, 5}, 0},        {">", {3, 2, 1}, 1},
      {"<", {1, 2, 3}, 1},       {"max", {7}, 7},            {"min", {7}, 7},
      {"mean", {7}, 7},          {"<", {7}, 1},              {"<=", {7}, 1},
      {">", {7}, 1},             {">=", {7}, 1},             {"=", {7}, 1},
      // A NaN is neither above, below nor equal to its neighbours: it breaks
      // "<", ">" and "=", and never "<=" or ">=".
      {"<", {1, kNaN, 2}, 0},    {"<=", {1, kNaN, 0}, 1},    {">", {2, kNaN, 1}, 0},
      {">=", {1, kNaN, 2}, 1},   {"=", {1, kNaN, 1}, 0},     {"<", {kNaN}, 1},
      // No value: the neutral answers, never a read of a missing first value.
      {"max", {}, 0},            {"min", {}, 0},             {"mean", {}, 0},
      {"-max", {}, 0},           {"-mean", {}, 0},           {"<", {}, 1},
      {"=", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " over " << c.values.size() << " values");
    // Walking a list moves its index, so each case gets a new one.
    CValueList values(c.values);
    EXPECT_EQ(GetLinkCombiningFunctionFromSkinName(c.name)(values), c.expected);
  }
  CValueList none({});
  // Negating the neutral 0 gives -0.0. EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit has
  // to be tested separately from the table.
  EXPECT_TRUE(std::signbit(MultipleLinkFunctions::NegMin(none)));
}

TEST(LinkCombiningFunctions, UnknownOrMissingNamesGiveTheMean) {
  EXPECT_EQ(GetLinkCombiningFunctionFromSkinName(nullptr), &MultipleLinkFunctions::Mean);
  // Names match by exact case: "max" is known, "MAX" falls back to the mean.
  EXPECT_EQ(GetLinkCombiningFunctionFromSkinName("MAX"), &MultipleLinkFunctions::Mean);
  EXPECT_EQ(GetLinkCombiningFunctionFromSkinName(">="), &MultipleLinkFunctions::NonIncreasing);
}

// Three sources at 0.2, 0.5 and 0.8 feed two destinations through one link that starts disabled.
// The link is declared last, so it is destroyed first, while the parameters it is connected to
// still exist.
struct ThreeSources : ::testing::Test {
  ThreeSources() {
    for (CRangedParam* source : {&a, &b, &c})
      link.ConnectSource(source);
    link.ConnectDestination(&out1);
    link.ConnectDestination(&out2);
  }
  CRangedParam a{0.0, 1.0, 0.2};
  CRangedParam b{0.0, 1.0, 0.5};
  CRangedParam c{0.0, 1.0, 0.8};
  // The range reaches down to -1 so that negated results such as -0.8 fit without being cut off.
  CRangedParam out1{-1.0, 1.0};
  CRangedParam out2{-1.0, 1.0};
  CMultipleCaptureParamLink link;
};

TEST_F(ThreeSources, EveryDestinationFollowsTheCombinedSources) {
  EXPECT_EQ(out1.GetValue(), 0.0);  // disabled until enabled
  link.Enable(true);
  EXPECT_EQ(out1.GetValue(), 0.8);  // the maximum by default
  // Changing the function on an enabled link transfers at once, with no source moving: (0.2 + 0.5
  // + 0.8) / 3 = 0.5.
  link.SetCombiningFunction(&MultipleLinkFunctions::Mean);
  EXPECT_DOUBLE_EQ(out1.GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(out2.GetValue(), 0.5);
  link.SetCombiningFunction(&MultipleLinkFunctions::NegMax);
  EXPECT_DOUBLE_EQ(out2.GetValue(), -0.8);
  link.SetCombiningFunction(&MultipleLinkFunctions::Increasing);
  EXPECT_EQ(out1.GetValue(), 1.0);
  // Sources are combined in the order they were connected. 0.2 < 0.5 < 0.8 gave 1; with b at 0.1
  // the first pair fails, and both destinations drop to 0.
  b.SetValue(0.1);
  EXPECT_EQ(out1.GetValue(), 0.0);
  EXPECT_EQ(out2.GetValue(), 0.0);
}

TEST_F(ThreeSources, PausedOrDisabledLinksWriteNothing) {
  link.Enable(true);
  link.Pause(true);
  a.SetValue(1.0);
  // Neither the new source value nor the new function reaches the outputs during the pause. Ending
  // it transfers the current state in one go: min(1.0, 0.5, 0.8) = 0.5.
  link.SetCombiningFunction(&MultipleLinkFunctions::Min);
  EXPECT_EQ(out1.GetValue(), 0.8);
  link.Pause(false);
  EXPECT_EQ(out1.GetValue(), 0.5);
  link.Enable(false);
  b.SetValue(0.0);
  EXPECT_EQ(out1.GetValue(), 0.5);
}

// With normalising on, each source is first scaled by its own range: 5 of 0..10 is 0.5 and 0.25 of
// 0..1 is 0.25. Their mean, 0.375, is then spread over the destination's 0..100 as 37.5.
TEST(MultipleParamLink, NormalisedCombinationInEachDestinationsRange) {
  CRangedParam wide(0.0, 10.0, 5.0);
  CRangedParam narrow(0.0, 1.0, 0.25);
  CRangedParam out(0.0, 100.0);
  CMultipleCaptureParamLink link;
  link.ConnectSource(&wide);
  link.ConnectSource(&narrow);
  link.ConnectDestination(&out);
  link.SetCombiningFunction(&MultipleLinkFunctions::Mean);
  link.SetNormalized(true);
  link.Enable(true);
  EXPECT_DOUBLE_EQ(out.GetValue(), 37.5);
  link.SetReverse(true);
  EXPECT_DOUBLE_EQ(out.GetValue(), 62.5);
  link.SetResponseCurve(kParamValueCurveSquare);
  // The expected value fixes the order of steps: the curve comes first, then the reversal. That
  // gives 1 - 0.375² = 0.859375, or about 85.94. Reversing first would give 0.625², or about
  // 39.06.
  EXPECT_DOUBLE_EQ(out.GetValue(), 100.0 * (1.0 - 0.375 * 0.375));
}

TEST_F(ThreeSources, TriggerWindowFiltersSourceChanges) {
  link.Enable(true);
  link.SetTriggerMin(0.5);
  link.EnableTriggerMin(true);
  a.SetValue(0.3);
  // The window is tested against the source that moved, not the combined result. The maximum of
  // 0.3, 0.5 and 0.4 is now 0.5, yet the outputs stay at 0.8 because c moved to 0.4, below the
  // bound.
  c.SetValue(0.4);
  EXPECT_EQ(out1.GetValue(), 0.8);
  // A change inside the window transfers the combination of all sources, including those whose own
  // changes were filtered out: max(0.7, 0.5, 0.4) = 0.7.
  a.SetValue(0.7);
  EXPECT_EQ(out1.GetValue(), 0.7);
  EXPECT_EQ(out2.GetValue(), 0.7);
}

TEST(MultipleParamLink, FullTransferWithABoundWritesOnlyDestinationsOutsideTheWindow) {
  CRangedParam source(0.0, 1.0, 0.9);
  CRangedParam inside(0.0, 1.0, 0.6);
  CRangedParam outside(0.0, 1.0, 0.1);
  CMultipleCaptureParamLink link;
  link.ConnectSource(&source);
  link.ConnectDestination(&inside);
  link.ConnectDestination(&outside);
  link.SetTriggerMin(0.5);
  link.EnableTriggerMin(true);
  // Enabling transfers without any source having moved, so the bound is tested against each
  // destination's current value. 0.6 already lies in the window and is kept; 0.1 lies below it and
  // is replaced by 0.9.
  link.Enable(true);
  EXPECT_EQ(inside.GetValue(), 0.6);
  EXPECT_EQ(outside.GetValue(), 0.9);
}

// Parameters that are sources and destinations at once: the one that moved
// is never written back, the others follow it.
TEST(MultipleParamLink, ASourceThatIsADestinationIsNotWrittenByItsOwnChange) {
  CRangedParam x(0.0, 1.0, 0.0);
  CRangedParam y(0.0, 1.0, 0.0);
  CRangedParam z(0.0, 1.0, 0.0);
  CMultipleCaptureParamLink link;
  for (CRangedParam* p : {&x, &y, &z}) {
    link.ConnectSource(p);
    link.ConnectDestination(p);
  }
  link.SetCombiningFunction(&MultipleLinkFunctions::Mean);
  link.Enable(true);
  // The mean is (0.9 + 0 + 0) / 3 = 0.3. Writing it to y and z must not start further transfers,
  // although both are sources too; a second pass would already see a mean of 0.5.
  x.SetValue(0.9);
  EXPECT_DOUBLE_EQ(x.GetValue(), 0.9);
  EXPECT_DOUBLE_EQ(y.GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(z.GetValue(), 0.3);
  // x and z still hold 0.9 and 0.3, so the new mean is (0.9 + 0 + 0.3) / 3 = 0.4.
  y.SetValue(0.0);
  EXPECT_DOUBLE_EQ(y.GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(x.GetValue(), 0.4);
  EXPECT_DOUBLE_EQ(z.GetValue(), 0.4);
}

TEST_F(ThreeSources, AGestureOnOneSourceIsAGestureOnEveryOtherDestination) {
  CGestureLog gestures1(out1);
  // This makes a both a source and a destination, so the gesture below starts on a parameter the
  // link could also write to.
  link.ConnectDestination(&a);
  link.Enable(true);
  a.BeginCapture();
  EXPECT_TRUE(out1.IsCaptured());
  EXPECT_TRUE(out2.IsCaptured());
  a.EndCapture();
  EXPECT_FALSE(out1.IsCaptured());
  EXPECT_FALSE(out2.IsCaptured());
  EXPECT_EQ(gestures1.begins, 1);
  EXPECT_EQ(gestures1.ends, 1);

  // Someone else's gesture on a destination is left alone.
  out2.BeginCapture();
  b.BeginCapture();
  b.EndCapture();
  // The link ends just the gestures it began itself, so the end of b's gesture must not close the
  // one begun directly on out2.
  EXPECT_TRUE(out2.IsCaptured());
}

TEST_F(ThreeSources, LettingGoMidGestureEndsTheGesturesTheLinkBegan) {
  struct Case {
    const char* name;
    // The link is passed by its owning pointer so that the "destroy" case can reset it.
    void (*letGo)(std::unique_ptr<CMultipleCaptureParamLink>&);
  };
  const Case cases[] = {
      {"disable", [](std::unique_ptr<CMultipleCaptureParamLink>& l) { l->Enable(false); }},
      {"disconnect", [](std::unique_ptr<CMultipleCaptureParamLink>& l) { l->Disconnect(); }},
      {"clear sources", [](std::unique_ptr<CMultipleCaptureParamLink>& l) { l->ClearSources(); }},
      {"destroy", [](std::unique_ptr<CMultipleCaptureParamLink>& l) { l.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRangedParam from(0.0, 1.0);
    CRangedParam to(0.0, 1.0);
    CGestureLog gestures(to);
    auto multiple = std::make_unique<CMultipleCaptureParamLink>();
    multiple->ConnectSource(&from);
    multiple->ConnectDestination(&to);
    multiple->Enable(true);
    from.BeginCapture();
    // The source's gesture is never ended in this loop, so the end counted below can come only
    // from the link letting go. Without a gesture begun here, the later checks would prove
    // nothing.
    ASSERT_TRUE(to.IsCaptured());
    c.letGo(multiple);
    EXPECT_FALSE(to.IsCaptured());
    EXPECT_EQ(gestures.ends, 1);
  }
}

TEST(MultipleParamLink, EnablingJoinsAGestureInProgress) {
  CRangedParam from(0.0, 1.0);
  CRangedParam to(0.0, 1.0);
  CMultipleCaptureParamLink link;
  link.ConnectSource(&from);
  link.ConnectDestination(&to);
  // The gesture starts before the link is enabled, so the link gets no begin notification to react
  // to and must look at the source's capture state when it is enabled.
  from.BeginCapture();
  link.Enable(true);
  EXPECT_TRUE(to.IsCaptured());
  from.EndCapture();
  EXPECT_FALSE(to.IsCaptured());
}

TEST(MultipleCurveLink, DestinationsGetTheFoldOfTheSources) {
  CCaptureCurve first;
  CCaptureCurve second;
  CCaptureCurve out;
  first.SetValue(Vexlo::Math::CConstantFunction(2.0));
  second.SetValue(Vexlo::Math::GetIdentityFunction());
  CMultipleCaptureCurveLink link;
  link.ConnectSource(&first);
  link.ConnectSource(&second);
  link.ConnectDestination(&out);
  link.Enable(true);
  // The default fold is a sum: the constant 2 plus the identity at 3 gives 5. The product set next
  // gives 2 * 3 = 6, then 2 * 4 = 8 once the second source becomes the constant 4.
  EXPECT_EQ(out.GetValue().GetValue(3.0), 5.0);

  link.SetFold(Vexlo::Math::TFunctionsOperation<&Vexlo::Math::FunctionsLibrary::Product>());
  EXPECT_EQ(out.GetValue().GetValue(3.0), 6.0);
  second.SetValue(Vexlo::Math::CConstantFunction(4.0));
  EXPECT_EQ(out.GetValue().GetValue(3.0), 8.0);
  // The destination holds its own copy: the sources may change alone.
  link.Enable(false);
  first.SetValue(Vexlo::Math::CConstantFunction(0.0));
  EXPECT_EQ(out.GetValue().GetValue(3.0), 8.0);
}

TEST(MultipleStringLink, JoinsTheSourcesWithTheSeparator) {
  CCaptureString a, b, c, out;
  a.SetValue("a");
  b.SetValue("b");
  c.SetValue("c");
  CMultipleCaptureStringLink link;
  for (CCaptureString* s : {&a, &b, &c})
    link.ConnectSource(s);
  link.ConnectDestination(&out);
  link.Enable(true);
  EXPECT_STREQ(out.GetValue(), "abc");
  link.SetSeparator(", ");
  EXPECT_STREQ(out.GetValue(), "a, b, c");
  // A destination that is also a source gets the joined text once; its own
  // change does not start another transfer.
  link.ConnectDestination(&c);
  EXPECT_STREQ(c.GetValue(), "a, b, c");
  // Had the write to c started another transfer, c's new text would have been joined again and out
  // would read "a, b, a, b, c".
  EXPECT_STREQ(out.GetValue(), "a, b, c");
}

}  // namespace
