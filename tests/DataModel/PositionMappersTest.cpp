/*
 * Checks the conversion between parameter values and positions, where 0 is the minimum and 1 the
 * maximum, together with the snapping by type and the response curves used around it. A table of
 * cases runs linear and logarithmic mappers in both directions through their common interface, and
 * further tests cover round trips, setters and clones. Mappers snap a value according to its type
 * but do not clamp it, so positions below 0 and above 1 are valid. The curve tests check that each
 * code yields a matching pair of function and inverse, and that its skin name leads back to the
 * code.
 */
#include "Vexlo/DataModel/Objects/LinearPositionMapper.h"
#include "Vexlo/DataModel/Objects/LogPositionMapper.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"
#include "Vexlo/DataModel/Objects/SnapParamValue.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Math/UnaryFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Vexlo::DataModel::Objects;
using Vexlo::Math::IFunction;

namespace {

enum class Kind { kLinear, kLog };

// One value taken to a position and that position taken back. The two values differ where the type
// snaps: integer 2.5 becomes 3, at position 0.3, and returns as 3. The rows are filled by
// position, so the order of the fields matters.
struct MapperCase {
  const char* label;
  Kind kind;
  uint32_t type;
  double minimum;
  double maximum;
  double value;
  double position;  // ValueToPosition(value)
  double back;      // PositionToValue(position)
};

// The table below reads this value while it is being initialised, so this definition has to stay
// above it.
const double kMean = std::sqrt(20.0 * 20000.0);

// Logarithmic positions are ln(v / min) / ln(max / min). For 2 in 20..20000 that is ln 0.1 / ln
// 1000 = -1/3. The ratio also works when both ends are negative: -10 in -100..-1 gives ln 0.1 / ln
// 0.01 = 0.5. A range of zero width divides by 1 instead, so linear 7 over 5..5 lands at 2, but
// the way back can give only 5.
const MapperCase kMapperCases[] = {
    {"linear real minimum", Kind::kLinear, 2, 20, 20000, 20, 0, 20},
    {"linear real maximum", Kind::kLinear, 2, 20, 20000, 20000, 1, 20000},
    {"linear real middle", Kind::kLinear, 2, 20, 20000, 10010, 0.5, 10010},
    {"linear real below range is not clamped", Kind::kLinear, 2, 0, 10, -5, -0.5, -5},
    {"linear integer snaps half away from zero", Kind::kLinear, 1, 0, 10, 2.5, 0.3, 3},
    {"linear integer above range stays above", Kind::kLinear, 1, 0, 10, 11.6, 1.2, 12},
    {"linear boolean at midpoint gives minimum", Kind::kLinear, 0, 0, 1, 0.5, 0, 0},
    {"linear boolean above midpoint gives maximum", Kind::kLinear, 0, 0, 1, 0.51, 1, 1},
    {"linear two-state as boolean", Kind::kLinear, 3, 0, 1, 0.9, 1, 1},
    {"linear zero width uses scale 1", Kind::kLinear, 2, 5, 5, 7, 2, 5},
    {"log minimum", Kind::kLog, 2, 20, 20000, 20, 0, 20},
    {"log maximum", Kind::kLog, 2, 20, 20000, 20000, 1, 20000},
    {"log geometric mean", Kind::kLog, 2, 20, 20000, kMean, 0.5, kMean},
    {"log below range is not clamped", Kind::kLog, 2, 20, 20000, 2, -1.0 / 3, 2},
    {"log integer snaps", Kind::kLog, 1, 1, 100, 9.6, 0.5, 10},
    {"log range below zero", Kind::kLog, 2, -100, -1, -10, 0.5, -10},
    {"log zero minimum at the maximum", Kind::kLog, 2, 0, 10, 10, 1, 10},
    {"log zero minimum elsewhere", Kind::kLog, 2, 0, 10, 5, 0, 0},
    {"log zero width uses scale 1", Kind::kLog, 2, 5, 5, 5 * std::exp(1.0), 1, 5},
};

std::unique_ptr<IParamPositionMapper> MakeMapper(const MapperCase& c) {
  if (c.kind == Kind::kLinear) return std::make_unique<CLinearPositionMapper>(c.type, c.minimum, c.maximum);
  return std::make_unique<CLogPositionMapper>(c.type, c.minimum, c.maximum);
}

TEST(PositionMappers, MapValuesToPositionsAndBack) {
  for (const MapperCase& c : kMapperCases) {
    SCOPED_TRACE(c.label);
    const std::unique_ptr<IParamPositionMapper> mapper = MakeMapper(c);
    EXPECT_NEAR(c.position, mapper->ValueToPosition(c.value), 1e-12);
    // The tolerance grows with the expected value, since a fixed 1e-12 is finer than a double can
    // resolve near 20000. Where the expected value is 0, the result must be exact.
    EXPECT_NEAR(c.back, mapper->PositionToValue(c.position), std::fabs(c.back) * 1e-12);
    // A clone is the same mapper.
    const std::unique_ptr<IParamPositionMapper> clone(mapper->Clone());
    // Exact equality is fair here, as a clone with the same state repeats the same arithmetic.
    EXPECT_EQ(mapper->ValueToPosition(c.value), clone->ValueToPosition(c.value));
  }
}

TEST(LinearPositionMapper, PositionsMapBackToSnappedValues) {
  CLinearPositionMapper real(2, 20, 20000);
  // 20 + 0.25 * 19980 = 5015.
  EXPECT_DOUBLE_EQ(5015, real.PositionToValue(0.25));
  CLinearPositionMapper integer(1, 0, 10);
  EXPECT_DOUBLE_EQ(4, integer.PositionToValue(0.44));
  CLinearPositionMapper boolean(0, 0, 1);
  // The midpoint itself belongs to the minimum; a boolean turns to its maximum only above it.
  EXPECT_DOUBLE_EQ(0, boolean.PositionToValue(0.5));
  EXPECT_DOUBLE_EQ(1, boolean.PositionToValue(0.7));
}

TEST(LinearPositionMapper, RoundTripsRealValuesInsideAndOutsideTheRange) {
  CLinearPositionMapper mapper(2, -3, 7);
  // The last two values lie outside -3..7. For example, -40 maps to (-40 + 3) / 10 = -3.7 and must
  // come back unclamped.
  for (double v : {-3.0, -1.25, 0.0, 6.5, 7.0, 12.0, -40.0}) {
    EXPECT_NEAR(v, mapper.PositionToValue(mapper.ValueToPosition(v)), 1e-12) << v;
  }
}

TEST(LinearPositionMapper, SettersRecomputeTheScaleAndClonesAreIndependent) {
  CLinearPositionMapper mapper(2, 0, 0);
  EXPECT_DOUBLE_EQ(3, mapper.ValueToPosition(3));  // zero width: scale 1
  mapper.SetMaxValue(4);
  EXPECT_DOUBLE_EQ(0.75, mapper.ValueToPosition(3));
  // Taken while the mapper is real over 0..4, so the setters that follow must not reach it: 2.6 /
  // 4 stays 0.65.
  std::unique_ptr<IParamPositionMapper> clone(mapper.Clone());
  mapper.SetMinValue(2);
  mapper.SetType(1);
  // The value snaps before it is scaled: 2.6 becomes 3, and (3 - 2) / (4 - 2) = 0.5.
  EXPECT_DOUBLE_EQ(0.5, mapper.ValueToPosition(2.6));  // snaps to 3
  EXPECT_DOUBLE_EQ(0.65, clone->ValueToPosition(2.6));
  mapper.SetMaxValue(std::nan(""));
  EXPECT_DOUBLE_EQ(1.0, mapper.ValueToPosition(3));  // NaN width: scale 1
}

TEST(LogPositionMapper, MapsTheGeometricMeanToTheMiddle) {
  CLogPositionMapper mapper(2, 20, 20000);
  const double mean = std::sqrt(20.0 * 20000.0);
  EXPECT_NEAR(0.5, mapper.ValueToPosition(mean), 1e-12);
  EXPECT_NEAR(mean, mapper.PositionToValue(0.5), 1e-9);
  EXPECT_DOUBLE_EQ(0, mapper.ValueToPosition(20));
  EXPECT_NEAR(1, mapper.ValueToPosition(20000), 1e-12);
  // 5 and 80000 lie outside the range and must survive the round trip as well.
  for (double v : {20.0, 55.5, 1000.0, 20000.0, 5.0, 80000.0}) {
    EXPECT_NEAR(v, mapper.PositionToValue(mapper.ValueToPosition(v)), v * 1e-12) << v;
  }
}

TEST(LogPositionMapper, SnapsByTypeAndClonesKeepTheState) {
  CLogPositionMapper mapper(1, 1, 100);
  EXPECT_NEAR(0.5, mapper.ValueToPosition(9.6), 1e-12);  // snaps to 10
  // 100 to the power 0.49 is about 9.55, which the integer type rounds to 10.
  EXPECT_DOUBLE_EQ(10, mapper.PositionToValue(0.49));     // 9.55 snaps to 10
  std::unique_ptr<IParamPositionMapper> clone(mapper.Clone());
  EXPECT_NEAR(0.5, clone->ValueToPosition(9.6), 1e-12);
  CLogPositionMapper flat(2, 5, 5);  // scale 1: ln(v / minimum)
  EXPECT_NEAR(std::log(2.0), flat.ValueToPosition(10), 1e-12);
}

TEST(SnapParamValue, ByType) {
  // Halves round away from zero, and the result may leave the range: -3 is kept although the
  // minimum is 0.
  EXPECT_DOUBLE_EQ(-3, SnapParamValue(1, -2.5, 0, 10));
  EXPECT_DOUBLE_EQ(11, SnapParamValue(1, 10.6, 0, 10));
  // NaN is not above the midpoint, so a boolean gives its minimum.
  EXPECT_DOUBLE_EQ(2, SnapParamValue(0, std::nan(""), 2, 4));
  EXPECT_DOUBLE_EQ(4, SnapParamValue(3, 3.1, 2, 4));
  EXPECT_DOUBLE_EQ(2.7, SnapParamValue(2, 2.7, 0, 1));
  // A type code with no snapping rule leaves the value as it is, like the real type 2.
  EXPECT_DOUBLE_EQ(2.7, SnapParamValue(7, 2.7, 0, 1));
}

struct CurveCase {
  uint32_t code;
  const char* skinName;  // null: none
  const IFunction& (*curve)();
  const IFunction& (*inverse)();
};

TEST(ParamValueCurve, CodesNamesAndFunctions) {
  using namespace Vexlo::Math;
  // The codes mirror around 6: the inverse of code n is the curve of code 12 - n, as with 4 and 8.
  // Codes without a curve, including those beyond 12, give the identity in both directions and
  // have no skin name.
  const CurveCase cases[] = {
      {0, "log3", &GetNormLog3Function, &GetNormExp3Function},
      {1, "log2", &GetNormLog2Function, &GetNormExp2Function},
      {2, "log1", &GetNormLog1Function, &GetNormExp1Function},
      {3, nullptr, &GetIdentityFunction, &GetIdentityFunction},
      {4, "square_root", &GetSquareRootFunction, &GetSquareFunction},
      {5, "log", &GetNormLogFunction, &GetNormExpFunction},
      {6, nullptr, &GetIdentityFunction, &GetIdentityFunction},
      {7, "exp", &GetNormExpFunction, &GetNormLogFunction},
      {8, "square", &GetSquareFunction, &GetSquareRootFunction},
      {9, nullptr, &GetIdentityFunction, &GetIdentityFunction},
      {10, "exp1", &GetNormExp1Function, &GetNormLog1Function},
      {11, "exp2", &GetNormExp2Function, &GetNormLog2Function},
      {12, "exp3", &GetNormExp3Function, &GetNormLog3Function},
      {13, nullptr, &GetIdentityFunction, &GetIdentityFunction},
      {0xFFFFFFFFu, nullptr, &GetIdentityFunction, &GetIdentityFunction},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.code);
    const IFunction* curve = nullptr;
    const IFunction* inverse = nullptr;
    GetCurveFunctions(c.code, curve, inverse);
    // Addresses are compared, so each getter has to return the same object on every call.
    EXPECT_EQ(&c.curve(), curve);
    EXPECT_EQ(&c.inverse(), inverse);
    // Each pair maps the ends onto themselves and undoes itself in between.
    EXPECT_NEAR(0, curve->GetValue(0), 1e-12);
    EXPECT_NEAR(1, curve->GetValue(1), 1e-12);
    for (double x : {0.1, 0.37, 0.5, 0.9}) {
      EXPECT_NEAR(x, inverse->GetValue(curve->GetValue(x)), 1e-9) << x;
    }
    const char* name = GetParamValueCurveSkinName(c.code);
    if (c.skinName) {
      ASSERT_NE(nullptr, name);
      EXPECT_STREQ(c.skinName, name);
      // The way back is checked for named codes only, because several codes share the nameless
      // identity.
      EXPECT_EQ(c.code, static_cast<uint32_t>(GetParamValueCurveFromSkinName(c.skinName)));
    } else {
      EXPECT_EQ(nullptr, name);
    }
  }
}

TEST(ParamValueCurve, UnknownSkinNamesGiveLinear) {
  // The cast gives the list one element type, which a bare nullptr beside string literals would
  // not. "linear" is not a known name either; it gives the linear curve through the same fallback.
  for (const char* name : {static_cast<const char*>(nullptr), "", "Log3", "linear", "squareroot", "exp4"}) {
    EXPECT_EQ(kParamValueCurveLinear, GetParamValueCurveFromSkinName(name)) << (name ? name : "(null)");
  }
}

}  // namespace
