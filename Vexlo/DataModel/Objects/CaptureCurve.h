#pragma once

#include "Vexlo/DataModel/Objects/CaptureOwnedValue.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

// A published curve y = f(x). Without a function it holds its own copy of
// the identity.
class CConstCaptureCurve
    : public Detail::TConstCaptureOwnedValue<Math::IFunction, IConstCurveInfo, CCurveInfo> {
public:
  // With owned false the caller keeps function alive for the object's
  // lifetime.
  explicit CConstCaptureCurve(const Math::IFunction* function = nullptr, bool owned = false);
  ~CConstCaptureCurve() override;
};

class CCaptureCurve
    : public Detail::TCaptureOwnedValue<CConstCaptureCurve, Math::IFunction, IConstCurveInfo> {
public:
  CCaptureCurve();
  ~CCaptureCurve() override;
};

}  // namespace Vexlo::DataModel::Objects
