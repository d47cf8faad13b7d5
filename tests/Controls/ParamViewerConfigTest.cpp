/*
 * Checks the arithmetic between parameter values and view positions, and the settings that shape
 * it. A config is bound to a parameter description, and zoom, offset, reversal, logarithmic scale,
 * curve and positions count then decide how a value lands in 0..1 and how a position leads back.
 * Tables of cases build a fresh description and config for each row, so no setting carries over.
 * The remaining tests cover how the config follows a changing description, which counts it stores
 * and which events it fires. The description is declared before its config, because the config
 * keeps listening to it.
 */
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"
#include "tests/Controls/ControlsTestSupport.h"

using Vexlo::DataModel::Controls::CParamViewerConfig;
using Vexlo::DataModel::Objects::CParamInfo;
using ControlsTest::CEventCounter;

namespace {

// The direction a case tests. The clamped form keeps the position within 0..1, while the unclamped
// one lets values outside a zoomed view fall below 0 or above 1.
enum class Map { kToPosition, kToPositionUnclamped, kToValue };

struct MappingCase {
  const char* label;
  unsigned type;
  double minimum;
  double maximum;
  // Applied after the config is bound to its description and before the mapping is called.
  std::function<void(CParamViewerConfig&)> configure;
  Map map;
  double input;
  double expected;
};

void Plain(CParamViewerConfig&) {}

// The geometric mean of the two ends, which lies halfway between them on a logarithmic scale. It
// must stay above the table, whose rows copy its value during initialisation.
const double kLogMiddle = std::sqrt(20.0 * 20000.0);  // 632.456...

// An integer over 0..10 has ten steps, so 0.34 is 3.4 steps and rounds to 3, while 0.36 rounds to
// 4. A logarithmic scale needs both ends on one side of zero. If the range touches or crosses
// zero, values go to position 0 and positions to the minimum, but -100..-1 works and puts -10 in
// the middle. The square curve sends 0.25 to 0.5, whose square it is.
const MappingCase kMappingCases[] = {
    {"integer value to its step", 1, 0, 10, Plain, Map::kToPosition, 3, 0.3},
    {"integer position below half a step", 1, 0, 10, Plain, Map::kToValue, 0.34, 3},
    {"integer position above half a step", 1, 0, 10, Plain, Map::kToValue, 0.36, 4},
    {"boolean position above the middle", 0, 0, 1, Plain, Map::kToValue, 0.6, 1},
    {"boolean position below the middle", 0, 0, 1, Plain, Map::kToValue, 0.4, 0},
    {"boolean value at an end", 0, 0, 1, Plain, Map::kToPosition, 1, 1},
    {"one position maps every value to 0", 2, 0, 1, [](CParamViewerConfig& c) { c.SetPositionsCount(1); },
     Map::kToPosition, 0.7, 0},
    {"one position maps to the minimum", 2, 0, 1, [](CParamViewerConfig& c) { c.SetPositionsCount(1); },
     Map::kToValue, 0.8, 0},
    {"one reversed position maps to the maximum", 2, 0, 1,
     [](CParamViewerConfig& c) {
       // With a single position, the input no longer matters and the result is the start of the
       // range. Reversal makes the maximum that start, hence 1 and not 0.
       c.SetPositionsCount(1);
       c.SetReverse(true);
     },
     Map::kToValue, 0.8, 1},
    {"zoom window starts at a quarter", 2, 0, 1,
     [](CParamViewerConfig& c) {
       // Zoom 2 shows half of the range, and offset 0.5 puts half of the hidden rest before the
       // view: 0.5 * (1 - 1/2) = 0.25. The view therefore runs from 0.25 to 0.75.
       c.SetZoom(2);
       c.SetOffset(0.5);
     },
     Map::kToPosition, 0.25, 0},
    {"zoom window ends at three quarters", 2, 0, 1,
     [](CParamViewerConfig& c) {
       // In the same view, (0.75 - 0.25) * 2 = 1 is the far edge.
       c.SetZoom(2);
       c.SetOffset(0.5);
     },
     Map::kToPosition, 0.75, 1},
    {"zoomed start of the range lies off-view", 2, 0, 1,
     [](CParamViewerConfig& c) {
       // The value 0 lies before the view: (0 - 0.25) * 2 = -0.5, which the clamped form would
       // report as 0.
       c.SetZoom(2);
       c.SetOffset(0.5);
     },
     Map::kToPositionUnclamped, 0, -0.5},
    {"zoomed off-view position maps back", 2, 0, 1,
     [](CParamViewerConfig& c) {
       // The way back undoes it: -0.5 / 2 + 0.25 = 0, so positions off the view are accepted as
       // input.
       c.SetZoom(2);
       c.SetOffset(0.5);
     },
     Map::kToValue, -0.5, 0},
    {"log scale middle", 2, 20, 20000, [](CParamViewerConfig& c) { c.SetLogScale(true); }, Map::kToPosition,
     kLogMiddle, 0.5},
    {"log scale back from the middle", 2, 20, 20000, [](CParamViewerConfig& c) { c.SetLogScale(true); },
     Map::kToValue, 0.5, kLogMiddle},
    {"log scale with minimum 0 maps values to the start", 2, 0, 10,
     [](CParamViewerConfig& c) { c.SetLogScale(true); }, Map::kToPosition, 5, 0},
    {"log scale with minimum 0 maps positions to the minimum", 2, 0, 10,
     [](CParamViewerConfig& c) { c.SetLogScale(true); }, Map::kToValue, 0.7, 0},
    {"log scale across zero maps like minimum 0", 2, -1, 1, [](CParamViewerConfig& c) { c.SetLogScale(true); },
     Map::kToPositionUnclamped, 0.5, 0},
    {"log scale across zero maps positions to the minimum", 2, -1, 1,
     [](CParamViewerConfig& c) { c.SetLogScale(true); }, Map::kToValue, 0.5, -1},
    {"log scale below zero keeps its scale", 2, -100, -1, [](CParamViewerConfig& c) { c.SetLogScale(true); },
     Map::kToPosition, -10, 0.5},
    {"reverse mirrors the position", 2, 0, 1, [](CParamViewerConfig& c) { c.SetReverse(true); },
     Map::kToPosition, 0.2, 0.8},
    {"square response curve", 2, 0, 1,
     [](CParamViewerConfig& c) { c.SetResponseCurve(Vexlo::DataModel::Objects::kParamValueCurveSquare); },
     Map::kToPosition, 0.25, 0.5},
    {"parameter curve off maps over the plain range", 2, 10, 20,
     [](CParamViewerConfig& c) { c.SetUseParamCurve(false); }, Map::kToValue, 0.25, 12.5},
};

TEST(ParamViewerConfig, MapsValuesAndPositions) {
  for (const MappingCase& c : kMappingCases) {
    SCOPED_TRACE(c.label);
    // The last three numbers are minimum, maximum and default, and the default is simply the
    // minimum here.
    CParamInfo info(c.type, nullptr, nullptr, nullptr, nullptr, c.minimum, c.maximum, c.minimum);
    CParamViewerConfig config(info);
    c.configure(config);
    double result = 0;
    switch (c.map) {
      case Map::kToPosition:
        result = config.ValueToPosition(c.input, true);
        break;
      case Map::kToPositionUnclamped:
        result = config.ValueToPosition(c.input, false);
        break;
      case Map::kToValue:
        result = config.PositionToValue(c.input);
        break;
    }
    // An ASSERT leaves the whole test, so rows after a NaN are not run. The tolerance below grows
    // with expected values above 1, to about 6e-7 for 632.
    ASSERT_FALSE(std::isnan(result));
    EXPECT_NEAR(c.expected, result, 1e-9 * std::max(1.0, std::fabs(c.expected)));
  }
}

TEST(ParamViewerConfig, ContinuousZoomedMappingInvertsExactly) {
  CParamInfo info(2, nullptr, nullptr, nullptr, nullptr, -3, 7, 0);
  CParamViewerConfig config(info);
  config.SetZoom(2.5);
  config.SetOffset(0.3);
  // The view starts at 0.3 * (1 - 1/2.5) = 0.18 of the range and covers 0.4 of it, so it shows
  // values from -1.2 to 2.8. Just 0 and 2 are visible. The others come back because the position
  // is not clamped.
  for (double value : {-3.0, -1.25, 0.0, 2.0, 6.5, 7.0}) {
    SCOPED_TRACE(value);
    EXPECT_NEAR(value, config.PositionToValue(config.ValueToPosition(value, false)), 1e-12);
  }
}

TEST(ParamViewerConfig, RangeEndsFollowReverse) {
  CParamInfo info(2, nullptr, nullptr, nullptr, nullptr, 0, 1, 0.25);
  CParamViewerConfig config(info);
  config.SetReverse(true);
  // Start and end are meant as ends of the view, so they stay 0 and 1 under reversal. The default
  // is a value and is mirrored from 0.25 to 0.75.
  EXPECT_DOUBLE_EQ(0, config.GetRangeStartPosition(true));
  EXPECT_DOUBLE_EQ(1, config.GetRangeEndPosition(true));
  EXPECT_DOUBLE_EQ(0.75, config.GetDefaultPosition(true));
}

struct CountCase {
  const char* label;
  unsigned type;
  int requested;
  int stored;
};

// An integer over 0..10 has 11 values, which caps the count and also serves as the answer to a
// negative request. A real parameter has no such limit: there -1 means continuous, and 0 is raised
// to 1.
TEST(ParamViewerConfig, StoresPositionsCountsWithinWhatTheParameterHas) {
  const CountCase cases[] = {
      {"integer refuses more positions than values", 1, 100, 11},
      {"integer takes fewer positions", 1, 6, 6},
      {"integer takes its own count for a negative request", 1, -3, 11},
      {"real stores 0 as 1", 2, 0, 1},
      {"real stores below -1 as -1", 2, -5, -1},
      {"real takes any count", 2, 1000, 1000},
      {"boolean has two", 0, 5, 2},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The range 0..10 is used for all types, so the boolean row also shows that its count of two
    // does not come from the range.
    CParamInfo info(c.type, nullptr, nullptr, nullptr, nullptr, 0, 10, 0);
    CParamViewerConfig config(info);
    config.SetPositionsCount(c.requested);
    EXPECT_EQ(c.stored, config.GetPositionsCount());
  }
}

TEST(ParamViewerConfig, DescriptionChangeTakesTheNewOwnCountAndKeepsItForReal) {
  CParamInfo info(2, nullptr, nullptr, nullptr, nullptr, 0, 1, 0);
  CParamViewerConfig config(info);
  EXPECT_EQ(-1, config.GetPositionsCount());
  CEventCounter changed(config.GetChangedEvent());
  // The integer type brings its own count, which is 5 once the maximum is 4. Each setter may raise
  // an event of its own, so the test asks for at least one.
  info.SetType(1);
  info.SetMaxValue(4);
  EXPECT_EQ(5, config.GetPositionsCount());
  EXPECT_GE(changed.count, 1);
  info.SetType(2);
  // Going back to a real type does not return to -1; the last count stays in place.
  EXPECT_EQ(5, config.GetPositionsCount());
}

TEST(ParamViewerConfig, ARequestedCountOutlivesDescriptionChangesWithinTheirOwnCounts) {
  // A skin sets the count before the link step binds the parameter.
  CParamInfo placeholder(2, nullptr, nullptr, nullptr, nullptr, 0, 1, 0);
  CParamInfo info(1, nullptr, nullptr, nullptr, nullptr, 0, 10, 0);
  CParamViewerConfig config(placeholder);
  config.SetPositionsCount(5);
  config.SetParamInfo(info);
  EXPECT_EQ(5, config.GetPositionsCount());
  // The request for 5 is remembered apart from the count in use. Three values allow only 3
  // positions, and when the range grows to 20 the full 5 come back.
  info.SetMaxValue(2);
  EXPECT_EQ(3, config.GetPositionsCount());
  info.SetMaxValue(20);
  EXPECT_EQ(5, config.GetPositionsCount());
  // Without a request, the description's own count follows it.
  config.SetPositionsCount(-1);
  // On an integer, -1 withdraws the request, so the count is again the description's own: 21 for
  // 0..20.
  EXPECT_EQ(21, config.GetPositionsCount());
  info.SetMaxValue(10);
  EXPECT_EQ(11, config.GetPositionsCount());
}

TEST(ParamViewerConfig, ZoomBelowOneIsStoredAsOne) {
  CParamInfo info(2, nullptr, nullptr, nullptr, nullptr, 0, 1, 0);
  CParamViewerConfig config(info);
  config.SetZoom(0.5);
  EXPECT_DOUBLE_EQ(1, config.GetZoom());
  // With a zoom of 1 the view is the whole range and the middle value maps to the middle.
  EXPECT_DOUBLE_EQ(0.5, config.ValueToPosition(0.5, true));
}

// Eleven positions have ten steps, and the refinement multiplies the steps. Base 1 uses the whole
// part of the zoom: 3.7 gives 3 and 10 * 3 + 1 = 31. Base 2 uses the largest power of two within
// the zoom: 5 gives 4 and 41 positions. A limit of 2 cuts that to 21, while -1 sets no limit.
TEST(ParamViewerConfig, PositionsZoomRefinesTheSteps) {
  struct Case {
    const char* label;
    int base;
    int max;
    double zoom;
    int view;
    // Steps divided by the zoom, plus one. It can be a fraction, because the view need not end on
    // a position: 30 / 3.7 + 1 is about 9.1.
    double visible;
  };
  const Case cases[] = {
      {"whole zoom factor", 1, -1, 3.7, 31, 30 / 3.7 + 1},
      {"powers of the base", 2, -1, 5, 41, 10 * 4 / 5.0 + 1},
      {"capped factor", 2, 2, 5, 21, 10 * 2 / 5.0 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CParamInfo info(2, nullptr, nullptr, nullptr, nullptr, 0, 1, 0);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    config.SetPositionsZoomEnabled(true);
    config.SetPositionsZoomBaseFactor(c.base);
    config.SetMaxPositionsZoom(c.max);
    config.SetZoom(c.zoom);
    EXPECT_EQ(c.view, config.GetViewPositionsCount());
    EXPECT_NEAR(c.visible, config.GetVisiblePositionsCount(), 1e-12);
  }
}

TEST(ParamViewerConfig, EventsFireOnlyOnChange) {
  CParamInfo info(2, nullptr, nullptr, nullptr, nullptr, 0, 1, 0);
  CParamInfo other(1, nullptr, nullptr, nullptr, nullptr, 0, 3, 0);
  CParamViewerConfig config(info);
  CEventCounter changed(config.GetChangedEvent());
  CEventCounter zoom(config.GetZoomChangedEvent());
  CEventCounter offset(config.GetOffsetChangedEvent());
  CEventCounter reverse(config.GetReverseChangedEvent());
  CEventCounter described(config.GetParamInfoChangedEvent());
  config.SetZoom(2);
  config.SetZoom(2);
  config.SetOffset(0.5);
  config.SetReverse(true);
  config.SetReverse(true);
  config.SetLogScale(false);
  // Stores the count without an event, unlike the setters above. The general event therefore
  // stands at 3, one each for zoom, offset and reversal; repeated values and the scale that was
  // already off add nothing.
  config.ApplyPositionsCount(7);
  EXPECT_EQ(1, zoom.count);
  EXPECT_EQ(1, offset.count);
  EXPECT_EQ(1, reverse.count);
  EXPECT_EQ(3, changed.count);
  EXPECT_EQ(7, config.GetPositionsCount());
  config.SetParamInfo(other);
  EXPECT_EQ(1, described.count);
  // Binding another description raises the general event once, besides the event for the
  // description itself.
  EXPECT_EQ(4, changed.count);
  // The old description is no longer followed.
  info.SetMaxValue(5);
  EXPECT_EQ(4, changed.count);
  // The new integer range 0..3 has four values, so the count of 7 no longer fits and 4 is used.
  EXPECT_EQ(4, config.GetPositionsCount());
}

}  // namespace
