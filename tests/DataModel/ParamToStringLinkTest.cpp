// The link that writes a parameter's text into a string: what it writes,
// when, which description it reads, and that it lets go of its source and
// of every gesture it began.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Vexlo/DataModel/Objects/CaptureParamToStringLink.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using TestSupport::CGestureLog;
using TestSupport::CRangedParam;

// A gain in dB whose description keeps the default converter by type, and
// the string that shows it.
struct GainAndText {
  GainAndText() { gain.GetInfo().SetUnit("dB"); }

  CRangedParam gain{-60.0, 6.0, -6.0};
  CCaptureString text;
};

struct ParamToStringLinkTest : ::testing::Test, GainAndText {};

TEST_F(ParamToStringLinkTest, WritesTheParamsOwnTextAndUnitOnlyWhileEnabled) {
  CCaptureParamToStringLink link(&gain, &text);
  gain.SetValue(-3.0);
  EXPECT_STREQ(text.GetValue(), "");

  link.Enable(true);
  // The parameter's own "%.2f", not the link's "%.1f".
  EXPECT_STREQ(text.GetValue(), "-3.00 dB");
  gain.SetValue(-6.0);
  EXPECT_STREQ(text.GetValue(), "-6.00 dB");

  link.Enable(false);
  gain.SetValue(-12.0);
  gain.GetInfo().SetUnit("Hz");
  EXPECT_STREQ(text.GetValue(), "-6.00 dB");
  link.Enable(true);
  EXPECT_STREQ(text.GetValue(), "-12.00 Hz");
}

TEST(ParamToStringLinkDescription, ChangesRewriteTheString) {
  struct Case {
    const char* name;
    std::function<void(CParamInfo&)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"unit", [](CParamInfo& info) { info.SetUnit("Hz"); }, "-6.00 Hz"},
      {"own converter",
       [](CParamInfo& info) { info.SetValueToText(new CParamValueToText("%.3f", false, "{value}"), true); },
       "-6.000 dB"},
      {"integer type and its converter",
       [](CParamInfo& info) {
         info.SetType(1);
         info.SetValueToText(nullptr, false);
       },
       "-6 dB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GainAndText objects;
    CCaptureParamToStringLink link(&objects.gain, &objects.text);
    link.Enable(true);
    ASSERT_STREQ(objects.text.GetValue(), "-6.00 dB");
    c.change(objects.gain.GetInfo());
    EXPECT_STREQ(objects.text.GetValue(), c.expected);
  }
}

TEST_F(ParamToStringLinkTest, ModifyOnlyWritesOnlyWhenTheValueChanges) {
  CCaptureParamToStringLink link(&gain, nullptr);
  link.SetModifyOnly(true);
  link.Enable(true);
  link.SetDestination(&text);
  link.Pause(true);
  link.Pause(false);
  gain.GetInfo().SetUnit("Hz");
  EXPECT_STREQ(text.GetValue(), "");

  // The unit change was not written, yet it was read.
  gain.SetValue(-3.0);
  EXPECT_STREQ(text.GetValue(), "-3.00 Hz");
}

TEST_F(ParamToStringLinkTest, NewSourceIsReadWithItsOwnDescription) {
  CRangedParam pitch(20.0, 20000.0, 440.0);
  pitch.GetInfo().SetUnit("Hz");
  CCaptureParamToStringLink link(&gain, &text);
  link.Enable(true);
  link.SetSource(&pitch);
  EXPECT_STREQ(text.GetValue(), "440.00 Hz");

  gain.SetValue(0.0);
  gain.GetInfo().SetUnit("V");
  EXPECT_STREQ(text.GetValue(), "440.00 Hz");
  pitch.GetInfo().SetUnit("kHz");
  EXPECT_STREQ(text.GetValue(), "440.00 kHz");
}

// A gain linked into a string whose gestures are counted; the link may go
// before the objects.
struct LinkedGain {
  CRangedParam source{-60.0, 6.0, -6.0};
  CCaptureString destination;
  CGestureLog gestures{destination};
  std::unique_ptr<CCaptureParamToStringLink> link =
      std::make_unique<CCaptureParamToStringLink>(&source, &destination);
};

// The source outlives the link: whatever it notifies afterwards must reach
// no part of the link (ASan reports a listener left behind).
TEST(ParamToStringLinkLettingGo, LeavesNoListenerOnTheSource) {
  CRangedParam other(0.0, 1.0);
  struct Case {
    const char* name;
    std::function<void(CCaptureParamToStringLink&)> beforeDestroying;
  };
  const Case cases[] = {
      {"destroy", [](CCaptureParamToStringLink&) {}},
      {"disconnect, then destroy", [](CCaptureParamToStringLink& l) { l.Disconnect(); }},
      {"new source, then destroy", [&](CCaptureParamToStringLink& l) { l.SetSource(&other); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkedGain linked;
    auto& [source, destination, gestures, link] = linked;
    link->Enable(true);
    c.beforeDestroying(*link);
    link.reset();
    destination.SetValue("kept");

    source.SetValue(-1.0);
    source.GetInfo().SetUnit("Hz");
    source.BeginCapture();
    source.EndCapture();
    EXPECT_STREQ(destination.GetValue(), "kept");
    EXPECT_EQ(gestures.begins, 0);
  }
}

// A gesture the link began must end however the link lets go of the
// string, or the string's listeners stay inside a gesture.
TEST(ParamToStringLinkLettingGo, EndsEveryGestureBegunOnTheString) {
  struct Case {
    const char* name;
    std::function<void(std::unique_ptr<CCaptureParamToStringLink>&, CCaptureParam&)> letGo;
  };
  const Case cases[] = {
      {"source ends", [](auto&, CCaptureParam& s) { s.EndCapture(); }},
      {"disable", [](auto& l, CCaptureParam&) { l->Enable(false); }},
      {"disconnect", [](auto& l, CCaptureParam&) { l->Disconnect(); }},
      {"destroy", [](auto& l, CCaptureParam&) { l.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkedGain linked;
    auto& [source, destination, gestures, link] = linked;
    source.BeginCapture();
    ASSERT_FALSE(destination.IsCaptured());
    // Enabling joins the gesture already under way.
    link->Enable(true);
    ASSERT_TRUE(destination.IsCaptured());
    c.letGo(link, source);
    EXPECT_FALSE(destination.IsCaptured());
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
  }
}

}  // namespace
