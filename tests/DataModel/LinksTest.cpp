// Single-source links: when they transfer, how they map parameter values,
// and that every gesture they begin on a destination is ended.

#include <gtest/gtest.h>

#include <memory>

#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureObjectLinks.h"
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "tests/TestSupport/FunctionCommand.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using TestSupport::CFunctionCommand;
using TestSupport::CGestureLog;
using TestSupport::CRangedParam;

// Counts the value changes a parameter publishes.
class CChangeCount {
 public:
  explicit CChangeCount(CCaptureParam& param) : param_(param), command_([this] { ++count; }) {
    param_.GetValueChangedEvent().AddListener(command_);
  }
  // The parameter's event refers to command_, so the parameter must still exist when the counter
  // goes. The tests ensure this by declaring the counter after the parameter.
  ~CChangeCount() { param_.GetValueChangedEvent().RemoveListenerAll(&command_); }
  int count = 0;

 private:
  CCaptureParam& param_;
  CFunctionCommand command_;
};

// Both parameters run from 0 to 1, with the source at 0.25 and the destination at 0. As fixture
// members they outlive the links, which are local to the tests.
struct ParamLinkFixture : ::testing::Test {
  CRangedParam source{0.0, 1.0, 0.25};
  CRangedParam destination{0.0, 1.0, 0.0};
};

TEST_F(ParamLinkFixture, TransfersOnlyOnceEnabledAndThenOnSourceChanges) {
  CChangeCount changes(destination);
  CCaptureParamLink link(&source, &destination);
  EXPECT_FALSE(link.IsEnabled());
  source.SetValue(0.3);
  EXPECT_EQ(destination.GetValue(), 0.0);

  int enabledNotes = 0;
  CFunctionCommand onEnabled([&] { ++enabledNotes; });
  link.GetEnabledChangedEvent().AddListener(onEnabled);
  // Enabling transfers the current 0.3 at once. Enabling again changes nothing, so there is one
  // transfer and one notification.
  link.Enable(true);
  link.Enable(true);
  EXPECT_EQ(destination.GetValue(), 0.3);
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(enabledNotes, 1);

  source.SetValue(0.6);
  EXPECT_EQ(destination.GetValue(), 0.6);
  EXPECT_EQ(changes.count, 2);

  link.Enable(false);
  source.SetValue(0.9);
  EXPECT_EQ(destination.GetValue(), 0.6);
  // The command was declared after the link and so dies first; it has to leave the link's event
  // before that.
  link.GetEnabledChangedEvent().RemoveListenerAll(&onEnabled);
}

TEST_F(ParamLinkFixture, ModifyOnlyTransfersOnlyRealSourceMoves) {
  CCaptureParamLink link(&source, nullptr);
  link.SetModifyOnly(true);
  link.Enable(true);
  // A new destination, a changed setting and an unpause each push the value in an ordinary link.
  // In this mode they must leave the destination at 0.
  link.SetDestination(&destination);
  link.SetReverse(true);
  link.Pause(true);
  link.Pause(false);
  EXPECT_EQ(destination.GetValue(), 0.0);

  // The value at enabling counts as seen: a notification without a move
  // transfers nothing.
  dynamic_cast<Vexlo::Core::CEventProvider&>(source.GetValueChangedEvent()).Notify();
  EXPECT_EQ(destination.GetValue(), 0.0);
  source.SetValue(0.75);
  EXPECT_EQ(destination.GetValue(), 0.25);  // reversed
  // Without this mode, the change would send 0.75 straight away.
  link.SetReverse(false);
  EXPECT_EQ(destination.GetValue(), 0.25);
}

TEST_F(ParamLinkFixture, SettingChangesLeaveADisabledOrPausedLinksDestinationAlone) {
  CCaptureParamLink link(&source, &destination);
  link.SetReverse(true);
  link.SetNormalized(true);
  link.SetResponseCurve(kParamValueCurveSquare);
  EXPECT_EQ(destination.GetValue(), 0.0);

  link.Enable(true);
  link.Pause(true);
  link.SetResponseCurve(kParamValueCurveLinear);
  // Enabling sent 1 - 0.25 * 0.25 = 0.9375. The linear curve chosen during the pause takes effect
  // when the pause ends, giving 1 - 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(destination.GetValue(), 1.0 - 0.25 * 0.25);
  link.Pause(false);
  EXPECT_DOUBLE_EQ(destination.GetValue(), 0.75);
  link.SetReverse(false);
  EXPECT_DOUBLE_EQ(destination.GetValue(), 0.25);
}

// One mapping to check. The test starts the destination at its minimum and applies the settings
// before enabling, so that one transfer produces the expected value.
struct MappingCase {
  const char* name;
  double sourceMin, sourceMax, sourceValue;
  double destinationMin, destinationMax;
  bool normalized, reverse;
  EParamValueCurve curve;
  double expected;
};

TEST(ParamLinkMapping, MapsThroughRangesCurvesAndReverse) {
  // Normalised links map the share of the source range onto the destination: 20 + 0.25 * 19980 =
  // 5015, reversed 20 + 0.75 * 19980 = 15005, squared 20 + 0.0625 * 19980 = 1268.75. Plain links
  // keep the number, so the reverse of 3 in 0..10 is 7 and 8 ends at the maximum of 5. An empty
  // source range must not lead to a division by zero: the offset 2 - 2 gives 0.
  const MappingCase cases[] = {
      {"normalised identity", 0, 1, 0.25, 20, 20000, true, false, kParamValueCurveLinear, 5015},
      {"normalised reverse", 0, 1, 0.25, 20, 20000, true, true, kParamValueCurveLinear, 15005},
      {"normalised square", 0, 1, 0.25, 20, 20000, true, false, kParamValueCurveSquare, 1268.75},
      {"plain reverse mirrors in the destination", 0, 10, 3, 0, 10, false, true, kParamValueCurveLinear, 7},
      {"plain value is clamped by the destination", 0, 10, 8, 0, 5, false, false, kParamValueCurveLinear, 5},
      {"empty source range offsets", 2, 2, 2.0, 0, 10, true, false, kParamValueCurveLinear, 0},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRangedParam source(c.sourceMin, c.sourceMax, c.sourceValue);
    CRangedParam destination(c.destinationMin, c.destinationMax, c.destinationMin);
    CCaptureParamLink link(&source, &destination);
    link.SetNormalized(c.normalized);
    link.SetReverse(c.reverse);
    link.SetResponseCurve(c.curve);
    link.Enable(true);
    EXPECT_DOUBLE_EQ(destination.GetValue(), c.expected);
  }
}

TEST_F(ParamLinkFixture, DifferenceModeMovesTheDestinationRelatively) {
  source.SetValue(0.2);
  destination.SetValue(0.1);
  CCaptureParamLink link(&source, &destination);
  link.SetDifferenceMode(true);
  // Enabling in this mode moves nothing; the source's 0.2 becomes the point from which later moves
  // are measured. Going to 0.5 adds 0.3 to the destination's 0.1.
  link.Enable(true);
  EXPECT_DOUBLE_EQ(destination.GetValue(), 0.1);
  source.SetValue(0.5);
  EXPECT_DOUBLE_EQ(destination.GetValue(), 0.4);
  // A change made to the destination itself is kept as the new base: the source's next step of 0.1
  // is added to 0.
  destination.SetValue(0.0);
  source.SetValue(0.6);
  EXPECT_DOUBLE_EQ(destination.GetValue(), 0.1);
  // Leaving the mode makes the destination follow absolutely again.
  link.SetDifferenceMode(false);
  EXPECT_DOUBLE_EQ(destination.GetValue(), 0.6);
}

TEST(OppositeParamLinks, StopAfterOneExchangeEachWay) {
  // The second case writes back a value that differs from the source's own:
  // the loop still stops, as the first link is still running.
  struct Case {
    const char* name;
    double destinationMax;
    bool normalizedForward;
    double set, expectedSource, expectedDestination;
  };
  // In the first case 0.125 is reversed to 0.875 and comes back as 0.125, so nothing is left to
  // change. In the second 0.5 maps to 5, which returns unscaled and is clamped to the source's
  // maximum of 1; sending that on would make the destination 10.
  const Case cases[] = {
      {"round trip", 1.0, false, 0.125, 0.125, 0.875},
      {"diverging mappings", 10.0, true, 0.5, 1.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRangedParam source(0.0, 1.0, 0.0);
    CRangedParam destination(0.0, c.destinationMax, 0.0);
    CCaptureParamLink forward(&source, &destination);
    CCaptureParamLink back(&destination, &source);
    forward.SetNormalized(c.normalizedForward);
    forward.SetReverse(!c.normalizedForward);
    back.SetReverse(!c.normalizedForward);
    forward.Enable(true);
    back.Enable(true);
    // Created after both links are enabled, so the transfers made by enabling are not counted.
    CChangeCount destinationChanges(destination);

    source.SetValue(c.set);
    EXPECT_DOUBLE_EQ(source.GetValue(), c.expectedSource);
    EXPECT_DOUBLE_EQ(destination.GetValue(), c.expectedDestination);
    // The first link never wrote the destination a second time.
    EXPECT_EQ(destinationChanges.count, 1);
  }
}

TEST_F(ParamLinkFixture, DestinationRangeChangeRemapsTheSource) {
  CCaptureParamLink link(&source, &destination);
  link.SetNormalized(true);
  link.Enable(true);
  // The source does not move; the new range alone causes the transfer, 0.25 * 100 = 25.
  destination.GetInfo().SetMaxValue(100.0);
  EXPECT_DOUBLE_EQ(destination.GetValue(), 25.0);
}

TEST_F(ParamLinkFixture, NewSourceIsTakenOverWithItsValue) {
  CRangedParam other(0.0, 1.0, 0.8);
  CGestureLog gestures(destination);
  CCaptureParamLink link(&source, &destination);
  link.Enable(true);
  source.BeginCapture();
  // The new source is not in a gesture, so the one begun for the old source has to end here. The
  // old source's later 0.1 no longer arrives.
  link.SetSource(&other);
  EXPECT_EQ(gestures.begins, 1);
  EXPECT_EQ(gestures.ends, 1);
  EXPECT_EQ(destination.GetValue(), 0.8);
  source.SetValue(0.1);
  EXPECT_EQ(destination.GetValue(), 0.8);
}

TEST_F(ParamLinkFixture, GesturesFollowTheSourceThroughEnableAndPause) {
  CGestureLog gestures(destination);
  CCaptureParamLink link(&source, &destination);
  link.Enable(true);
  source.BeginCapture();
  EXPECT_TRUE(destination.IsCaptured());
  link.Enable(false);
  EXPECT_FALSE(destination.IsCaptured());
  // The source's gesture is still open, so enabling again begins a second one on the destination.
  link.Enable(true);
  EXPECT_TRUE(destination.IsCaptured());

  link.Pause(true);
  // A paused link does not pass this end on, so the destination stays captured. Unpausing then
  // ends that gesture and begins the third for the one now open.
  source.EndCapture();
  EXPECT_TRUE(destination.IsCaptured());
  source.BeginCapture();
  link.Pause(false);
  EXPECT_TRUE(destination.IsCaptured());
  source.EndCapture();
  EXPECT_FALSE(destination.IsCaptured());
  // Every begin met its end: the unpause released and captured again.
  EXPECT_EQ(gestures.begins, 3);
  EXPECT_EQ(gestures.ends, 3);
}

// A gesture the link began must end whenever the link lets go of the
// destination, or the host sees automation stuck in a gesture.
TEST_F(ParamLinkFixture, LettingGoMidGestureEndsTheDestinationsGesture) {
  // The link is passed as a reference to its unique_ptr so that a case can destroy it. The source
  // comes along for the case that ends its gesture while the link is paused.
  struct Case {
    const char* name;
    void (*letGo)(std::unique_ptr<CCaptureParamLink>&, CCaptureParam&);
  };
  const Case cases[] = {
      {"disconnect", [](std::unique_ptr<CCaptureParamLink>& l, CCaptureParam&) { l->Disconnect(); }},
      {"destroy", [](std::unique_ptr<CCaptureParamLink>& l, CCaptureParam&) { l.reset(); }},
      {"new destination", [](std::unique_ptr<CCaptureParamLink>& l, CCaptureParam&) { l->SetDestination(nullptr); }},
      {"paused, then disconnect",
       [](std::unique_ptr<CCaptureParamLink>& l, CCaptureParam& s) {
         l->Pause(true);
         // The paused link misses this end, so Disconnect has to close the destination's gesture
         // by itself.
         s.EndCapture();
         l->Disconnect();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRangedParam from(0.0, 1.0);
    CRangedParam to(0.0, 1.0);
    CGestureLog gestures(to);
    auto link = std::make_unique<CCaptureParamLink>(&from, &to);
    link->Enable(true);
    from.BeginCapture();
    ASSERT_TRUE(to.IsCaptured());
    c.letGo(link, from);
    EXPECT_FALSE(to.IsCaptured());
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
  }
}

TEST_F(ParamLinkFixture, NewDestinationJoinsTheSourcesGesture) {
  CRangedParam other(0.0, 1.0);
  CCaptureParamLink link(&source, &destination);
  link.Enable(true);
  source.BeginCapture();
  // One call ends the gesture on the old destination, begins it on the new one and sends it the
  // value 0.25.
  link.SetDestination(&other);
  EXPECT_FALSE(destination.IsCaptured());
  EXPECT_TRUE(other.IsCaptured());
  EXPECT_EQ(other.GetValue(), 0.25);
  source.EndCapture();
  EXPECT_FALSE(other.IsCaptured());
}

TEST_F(ParamLinkFixture, OwnedResponseFunctionIsReplacedAndNullMeansIdentity) {
  CCaptureParamLink link(&source, &destination);
  link.Enable(true);
  // The true hands the function over to the link, so the test does not delete it. The constant
  // ignores the source and gives 0.5 until null brings back the plain 0.25.
  link.SetResponseFunction(new Vexlo::Math::CConstantFunction(0.5), true);
  EXPECT_EQ(destination.GetValue(), 0.5);
  link.SetResponseFunction(nullptr, false);
  EXPECT_EQ(destination.GetValue(), 0.25);
}

TEST(PlainLinks, StringAndCurveDestinationsGetTheirOwnCopies) {
  CCaptureString from;
  CCaptureString to;
  CCaptureStringLink stringLink(&from, &to);
  from.SetValue("abc");
  EXPECT_STREQ(to.GetValue(), "");
  stringLink.Enable(true);
  EXPECT_STREQ(to.GetValue(), "abc");
  from.SetValue("xyz");
  EXPECT_STREQ(to.GetValue(), "xyz");
  // Compares the pointers, not the text: the destination must hold its own buffer, or it would
  // change along with the source's.
  EXPECT_NE(to.GetValue(), from.GetValue());

  CCaptureCurve curveFrom;
  CCaptureCurve curveTo;
  CCaptureCurveLink curveLink(&curveFrom, &curveTo);
  curveLink.Enable(true);
  // The function is a temporary that is gone after this statement, so the value read below has to
  // come from a copy.
  curveFrom.SetValue(Vexlo::Math::CConstantFunction(3.0));
  EXPECT_EQ(curveTo.GetValue().GetValue(10.0), 3.0);
  EXPECT_NE(&curveTo.GetValue(), &curveFrom.GetValue());
}

}  // namespace
