/*
 * Explicitly instantiates the writable proxies for texts, parameter values, curves, surfaces and
 * custom property values, plus the read-only proxies for the first two. Each instantiation
 * compiles every member of its class, so a type that lacks something the template needs fails here
 * even if no caller uses that member. The argument lists repeat those behind the aliases in the
 * header and have to change together with them.
 */
#include "Vexlo/DataModel/MultiThreadProxies.h"

namespace Vexlo::DataModel {

// Explicitly instantiating the writable class below does not do the same for its base, so the
// read-only form is listed separately.
template class TConstCaptureValueMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                         Objects::IConstStringInfo, const char*,
                                         Objects::CStringValueHolder>;
template class TCaptureValueMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                                    TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                    Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
template class TConstCaptureValueMTProxy<TIConstCaptureObject<double, Objects::IConstParamInfo>,
                                         Objects::IConstParamInfo, double,
                                         Objects::CParamFloatValueHolder>;
template class TCaptureValueMTProxy<TICaptureObject<double, Objects::IConstParamInfo>,
                                    TIConstCaptureObject<double, Objects::IConstParamInfo>,
                                    Objects::IConstParamInfo, double, Objects::CParamFloatValueHolder>;
// The source types carry the value as a const reference, but the last argument is the bare class,
// because the proxy keeps TValue pointers and fills them through Clone().
template class TObjectMTProxy<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                              TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                              Objects::IConstCurveInfo, Math::IFunction>;
template class TObjectMTProxy<TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                              TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                              Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
template class TObjectMTProxy<
    TICaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>,
    TIConstCaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>,
    Objects::IConstCustomPropertyInfo, Objects::IDynamicPropertyValue>;

}  // namespace Vexlo::DataModel
