#pragma once
// The formula objects of a MODEL section: read-only values computed from a
// compiled formula whose free names are bound to other model objects.

#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/DataModel/Objects/ConstantToCaptureParamAdapter.h"
#include "Vexlo/DataModel/Objects/FormulaCaptureObject.h"

namespace Vexlo::AppEngine {

using CFormulaParam = DataModel::Objects::TParametrizedCaptureObject<
    Math::IConstant, DataModel::Objects::CConstantToCaptureParamAdapter, ParamKind::RWrapper>;
using CFormulaCurve = DataModel::Objects::TParametrizedCaptureObject<
    Math::IFunction, DataModel::Objects::CConstCaptureCurve, CurveKind::RWrapper>;
using CFormulaSurface = DataModel::Objects::TParametrizedCaptureObject<
    Math::IBinaryFunction, DataModel::Objects::CConstCaptureSurface, SurfaceKind::RWrapper>;

}  // namespace Vexlo::AppEngine
