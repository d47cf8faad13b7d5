/*
 * Defines one link class for each kind of captured value: curve, surface, string and custom
 * property. Each pairs the read-only and the writable interface over the same value and
 * description types, and takes its constructors and behaviour from the shared link template.
 */
#pragma once
// The plain links of the capture objects that are copied as they are.

#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureObjectLink.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

using IConstCaptureStringObject = TIConstCaptureObject<const char*, IConstStringInfo>;
using ICaptureStringObject = TICaptureObject<const char*, IConstStringInfo>;

// Names V and TInfo once for both ends, so the two sides of a link cannot differ in type.
template <class V, class TInfo>
using TCaptureObjectLinkOf = TCaptureObjectLink<TIConstCaptureObject<V, TInfo>, TICaptureObject<V, TInfo>>;

// The value type is a const reference, matching what CConstCaptureCurve and CCaptureCurve publish,
// so either can be the read-only end and CCaptureCurve the writable one.
class CCaptureCurveLink : public TCaptureObjectLinkOf<const Math::IFunction&, IConstCurveInfo> {
 public:
  using TCaptureObjectLink::TCaptureObjectLink;
  ~CCaptureCurveLink() override = default;
};

class CCaptureSurfaceLink : public TCaptureObjectLinkOf<const Math::IBinaryFunction&, IConstSurfaceInfo> {
 public:
  using TCaptureObjectLink::TCaptureObjectLink;
  ~CCaptureSurfaceLink() override = default;
};

class CCaptureStringLink : public TCaptureObjectLinkOf<const char*, IConstStringInfo> {
 public:
  using TCaptureObjectLink::TCaptureObjectLink;
  ~CCaptureStringLink() override = default;
};

class CCaptureCustomPropertyLink
    : public TCaptureObjectLinkOf<const IDynamicPropertyValue&, IConstCustomPropertyInfo> {
 public:
  using TCaptureObjectLink::TCaptureObjectLink;
  ~CCaptureCustomPropertyLink() override = default;
};

}  // namespace Vexlo::DataModel::Objects
