/*
 * Bundles the types one kind of value can take when it is registered, so that template code can
 * receive a single Kind argument and pick the form it needs from it. Names with R rest on the
 * read-only interface, names with W on the writable one. The aliases at the end fix the value and
 * info types per kind.
 */
#pragma once
// The forms in which the skin model registers each kind of value: the
// read-only and writable capture objects, their wrappers, proxies and timer
// proxies.

#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureObjectTimerProxy.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::AppEngine {

// R and W must stay ahead of the proxy aliases, which are built from them rather than from T and
// Info.
template <class T, class Info>
struct TModelKind {
  using R = DataModel::TIConstCaptureObject<T, Info>;
  using W = DataModel::TICaptureObject<T, Info>;
  using RWrapper = DataModel::TIConstCaptureObjectWrapper<T, Info>;
  using WWrapper = DataModel::TICaptureObjectWrapper<T, Info>;
  using RProxy = DataModel::TIConstCaptureObjectProxy<R>;
  using WProxy = DataModel::TICaptureObjectProxy<R, W>;
  using RTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<R>;
  using WTimerProxy = DataModel::TICaptureObjectTimerProxy<R, W>;
};

using ParamKind = TModelKind<double, DataModel::Objects::IConstParamInfo>;
using CurveKind = TModelKind<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using SurfaceKind = TModelKind<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using StringKind = TModelKind<const char*, DataModel::Objects::IConstStringInfo>;
using CustomPropertyKind =
    TModelKind<const DataModel::Objects::IDynamicPropertyValue&, DataModel::Objects::IConstCustomPropertyInfo>;

}  // namespace Vexlo::AppEngine
