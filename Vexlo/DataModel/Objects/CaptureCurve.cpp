/*
 * Builds the curve holders, which need a function at all times because GetValue dereferences it.
 */
#include "Vexlo/DataModel/Objects/CaptureCurve.h"

#include "Vexlo/Math/UnaryFunctions.h"

namespace Vexlo::DataModel::Objects {

// The identity clone belongs to nobody else, so owned is forced to true for it.
CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, bool owned)
    : TConstCaptureOwnedValue(function ? function : Math::GetIdentityFunction().Clone(),
                              function ? owned : true) {}

CConstCaptureCurve::~CConstCaptureCurve() = default;

CCaptureCurve::CCaptureCurve() = default;

CCaptureCurve::~CCaptureCurve() = default;

}  // namespace Vexlo::DataModel::Objects
