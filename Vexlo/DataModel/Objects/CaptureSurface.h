#pragma once

#include "Vexlo/DataModel/Objects/CaptureOwnedValue.h"
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"

namespace Vexlo::DataModel::Objects {

// A published surface z = f(x, y). Without a function it holds its own copy
// of the average (x + y) / 2.
class CConstCaptureSurface
    : public Detail::TConstCaptureOwnedValue<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo> {
public:
  // With owned false the caller keeps function alive for the object's
  // lifetime.
  explicit CConstCaptureSurface(const Math::IBinaryFunction* function = nullptr, bool owned = false);
  ~CConstCaptureSurface() override;
};

class CCaptureSurface
    : public Detail::TCaptureOwnedValue<CConstCaptureSurface, Math::IBinaryFunction, IConstSurfaceInfo> {
public:
  CCaptureSurface();
  ~CCaptureSurface() override;
};

}  // namespace Vexlo::DataModel::Objects
