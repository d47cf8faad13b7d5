#pragma once
// Response curves: the shaping of a normalised value that links, MIDI
// controller settings and parameter viewers select by code. The codes and
// the skin names are stored in documents and skins: never renumber them.

#include <cstdint>

namespace Vexlo::Math {
class IFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {

enum EParamValueCurve : uint32_t {
  kParamValueCurveLog3 = 0,
  kParamValueCurveLog2 = 1,
  kParamValueCurveLog1 = 2,
  kParamValueCurveLog0 = 3,
  kParamValueCurveSquareRoot = 4,
  kParamValueCurveLog = 5,
  kParamValueCurveLinear = 6,
  kParamValueCurveExp = 7,
  kParamValueCurveSquare = 8,
  kParamValueCurveExp0 = 9,
  kParamValueCurveExp1 = 10,
  kParamValueCurveExp2 = 11,
  kParamValueCurveExp3 = 12
};

// The code a skin's "response_curve" attribute names; a null, absent or
// unknown name gives kParamValueCurveLinear. Names compare exactly.
EParamValueCurve GetParamValueCurveFromSkinName(const char* name);
// The skin name of a code, or null for the codes that have none (3, 6, 9
// and above 12).
const char* GetParamValueCurveSkinName(uint32_t code);

}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Math {

// The shared library functions of a response curve: curve maps a position
// to a normalised value, inverse maps it back. Both are borrowed (never
// freed by the caller). Codes without a curve, or out of range, give the
// identity twice.
void GetCurveFunctions(uint32_t code, const IFunction*& curve, const IFunction*& inverse);

}  // namespace Vexlo::Math
