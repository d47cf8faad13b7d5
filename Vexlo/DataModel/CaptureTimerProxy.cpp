// The four kinds of values the filter exchanges with its user interface.
#include "Vexlo/DataModel/CaptureTimerProxy.h"

#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel {

// Instantiating a class explicitly compiles all its ordinary members, used or not, so a template
// change that breaks one kind of value fails here.
template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
template class TCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
// A text takes the non-reference branches: GetValue returns the cached pointer itself, and the
// writable form's SetValue keeps the cached copy when the text is equal.
template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
template class TCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
template class TConstCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&,
                                             Objects::IConstCustomPropertyInfo>;
// With a reference, SetValue replaces the cached copy without comparing, even when the new value
// is equal.
template class TCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&,
                                        Objects::IConstCustomPropertyInfo>;

}  // namespace Vexlo::DataModel
