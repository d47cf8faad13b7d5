/*
 * Ties each response curve code to its skin name, its function and the inverse function in one
 * table whose row number is the code. Name lookup scans the rows, while code lookup indexes them
 * after a range check. The rows mirror each other around code 6: rows c and 12 - c swap curve and
 * inverse, so a change to one calls for the matching change in the other.
 */
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"

#include "Vexlo/Math/UnaryFunctions.h"

#include <cstring>

namespace Vexlo::DataModel::Objects {
namespace {

struct CCurveEntry {
  const char* skinName;
  // The getters are stored, not their results, so a function is fetched only when
  // GetCurveFunctions calls through its row.
  const Math::IFunction& (*curve)();
  const Math::IFunction& (*inverse)();
};

// Indexed by code.
const CCurveEntry kCurves[] = {
    {"log3", &Math::GetNormLog3Function, &Math::GetNormExp3Function},
    {"log2", &Math::GetNormLog2Function, &Math::GetNormExp2Function},
    {"log1", &Math::GetNormLog1Function, &Math::GetNormExp1Function},
    {nullptr, &Math::GetIdentityFunction, &Math::GetIdentityFunction},
    {"square_root", &Math::GetSquareRootFunction, &Math::GetSquareFunction},
    {"log", &Math::GetNormLogFunction, &Math::GetNormExpFunction},
    {nullptr, &Math::GetIdentityFunction, &Math::GetIdentityFunction},
    {"exp", &Math::GetNormExpFunction, &Math::GetNormLogFunction},
    {"square", &Math::GetSquareFunction, &Math::GetSquareRootFunction},
    {nullptr, &Math::GetIdentityFunction, &Math::GetIdentityFunction},
    {"exp1", &Math::GetNormExp1Function, &Math::GetNormLog1Function},
    {"exp2", &Math::GetNormExp2Function, &Math::GetNormLog2Function},
    {"exp3", &Math::GetNormExp3Function, &Math::GetNormLog3Function},
};

constexpr uint32_t kCurveCount = sizeof(kCurves) / sizeof(kCurves[0]);

}  // namespace

EParamValueCurve GetParamValueCurveFromSkinName(const char* name) {
  if (!name) return kParamValueCurveLinear;
  for (uint32_t code = 0; code < kCurveCount; ++code) {
    const char* skinName = kCurves[code].skinName;
    // Rows without a name are skipped first, since strcmp must not be given null.
    if (skinName && std::strcmp(skinName, name) == 0) return static_cast<EParamValueCurve>(code);
  }
  return kParamValueCurveLinear;
}

const char* GetParamValueCurveSkinName(uint32_t code) {
  return code < kCurveCount ? kCurves[code].skinName : nullptr;
}

}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Math {

void GetCurveFunctions(uint32_t code, const IFunction*& curve, const IFunction*& inverse) {
  using DataModel::Objects::kCurves;
  using DataModel::Objects::kCurveCount;
  // Code 13, say, becomes 6, whose row holds the identity on both sides, so both references are
  // set for any code.
  if (code >= kCurveCount) code = DataModel::Objects::kParamValueCurveLinear;
  curve = &kCurves[code].curve();
  inverse = &kCurves[code].inverse();
}

}  // namespace Vexlo::Math
