#pragma once
// The names of response curves and parameter types that MODEL attributes
// give, turned into their values. Names compare exactly; an absent or
// unknown name gives the linear curve and the real type.

#include <cstdint>

#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"

namespace Vexlo::AppEngine {

DataModel::Objects::EParamValueCurve ParseResponseCurveName(const Containers::IConstNamedAttributes& attributes,
                                                            const char* attributeName);

// 0 "boolean", 1 "integer" and "enumeration" (whose value names are read
// apart), otherwise 2 (real).
uint32_t ParseParamTypeName(const Containers::IConstNamedAttributes& attributes, const char* attributeName);

}  // namespace Vexlo::AppEngine
