/*
 * Sets up surface objects, whose value handling comes from their base templates.
 */
#include "Vexlo/DataModel/Objects/CaptureSurface.h"

#include "Vexlo/Math/BinaryFunctions.h"

namespace Vexlo::DataModel::Objects {

// The fallback is a clone made here, so it is owned whatever the caller passed.
CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, bool owned)
    : TConstCaptureOwnedValue(function ? function : Math::GetAverageBinaryFunction().Clone(),
                              function ? owned : true) {}

CConstCaptureSurface::~CConstCaptureSurface() = default;

CCaptureSurface::CCaptureSurface() = default;

CCaptureSurface::~CCaptureSurface() = default;

}  // namespace Vexlo::DataModel::Objects
