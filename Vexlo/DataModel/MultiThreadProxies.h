/*
 * Names the proxy types that carry capture objects from a source's thread to a consumer's, with a
 * read-only and a writable alias for each kind of value. Texts and parameter values use the value
 * templates, which hold copies and compare them. Curves, surfaces and custom property values use
 * the object templates, which clone on each source change and notify without comparing. A writable
 * alias takes the writable source type first and the read-only one second, because its base class
 * listens through the latter.
 */
#pragma once
// The multi-thread proxies of every kind of capture object.

#include "Vexlo/DataModel/MultiThreadProxy.h"
#include "Vexlo/DataModel/MultiThreadProxyObject.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel {

using CConstStringMTProxy =
    TConstCaptureValueMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                              Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
using CStringMTProxy =
    TCaptureValueMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                         TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                         Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
using CConstParamMTProxy =
    TConstCaptureValueMTProxy<TIConstCaptureObject<double, Objects::IConstParamInfo>,
                              Objects::IConstParamInfo, double, Objects::CParamFloatValueHolder>;
using CParamMTProxy =
    TCaptureValueMTProxy<TICaptureObject<double, Objects::IConstParamInfo>,
                         TIConstCaptureObject<double, Objects::IConstParamInfo>,
                         Objects::IConstParamInfo, double, Objects::CParamFloatValueHolder>;

// TValue is the bare class without const or reference; the alias adds both for the source type. It
// must offer a Clone() whose result the proxy can own and delete.
template <class TValue, class TConstInfo>
using TConstObjectMTProxyOf =
    TConstObjectMTProxy<TIConstCaptureObject<const TValue&, TConstInfo>, TConstInfo, TValue>;
// Both source types are built from the same TValue and TConstInfo, so the writable source pointer
// can also be handed to the read-only base.
template <class TValue, class TConstInfo>
using TObjectMTProxyOf = TObjectMTProxy<TICaptureObject<const TValue&, TConstInfo>,
                                        TIConstCaptureObject<const TValue&, TConstInfo>, TConstInfo, TValue>;

using CConstCurveMTProxy = TConstObjectMTProxyOf<Math::IFunction, Objects::IConstCurveInfo>;
using CCurveMTProxy = TObjectMTProxyOf<Math::IFunction, Objects::IConstCurveInfo>;
using CConstSurfaceMTProxy = TConstObjectMTProxyOf<Math::IBinaryFunction, Objects::IConstSurfaceInfo>;
using CSurfaceMTProxy = TObjectMTProxyOf<Math::IBinaryFunction, Objects::IConstSurfaceInfo>;
using CConstCustomPropertyMTProxy =
    TConstObjectMTProxyOf<Objects::IDynamicPropertyValue, Objects::IConstCustomPropertyInfo>;
using CCustomPropertyMTProxy =
    TObjectMTProxyOf<Objects::IDynamicPropertyValue, Objects::IConstCustomPropertyInfo>;

}  // namespace Vexlo::DataModel
