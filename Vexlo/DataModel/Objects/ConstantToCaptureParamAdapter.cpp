/*
 * Presents a constant object as a read-only parameter, with a constant 0 in place of a missing
 * one.
 */
#include "Vexlo/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "Vexlo/Math/Constants.h"

namespace Vexlo::DataModel::Objects {

// A null constant overrides owned with 1, because nobody else holds the substitute.
CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, int owned)
    : m_constant(constant ? constant : new Math::CConstant(0.0), constant ? owned : 1) {}

CConstantToCaptureParamAdapter::~CConstantToCaptureParamAdapter() = default;

}  // namespace Vexlo::DataModel::Objects
