#pragma once

#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/FunctionValueParam.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

// A read-only parameter whose value is a curve evaluated at another
// parameter's value, described by the curve's y axis. Its gesture lasts
// while any source is in one. Sources are observed, never owned.
class CCaptureCurveValueParam
    : public Detail::TFunctionValueParam<Math::IFunction, IConstCurveInfo, &IConstCurveInfo::GetYInfo> {
public:
  using CurveSource = FunctionSource;

  // Either may be null.
  CCaptureCurveValueParam(const CurveSource* curve, const ParamSource* x);

  void Disconnect() override;
  ~CCaptureCurveValueParam() override;
  // Without the curve or the x source: the description's default.
  double GetValue() const override;

  void SetCurve(const CurveSource* curve) { SetFunction(curve); }
  void SetXParam(const ParamSource* x) { m_x.Set(x); }

private:
  CCoordinate m_x{*this};
};

// The same over a surface evaluated at (x, y), described by its value (z)
// axis.
class CCaptureSurfaceValueParam
    : public Detail::TFunctionValueParam<Math::IBinaryFunction, IConstSurfaceInfo,
                                         &IConstSurfaceInfo::GetZInfo> {
public:
  using SurfaceSource = FunctionSource;

  // Any may be null.
  CCaptureSurfaceValueParam(const SurfaceSource* surface, const ParamSource* x,
                            const ParamSource* y);

  void Disconnect() override;
  ~CCaptureSurfaceValueParam() override;
  // Without the surface or a coordinate source: the description's default.
  double GetValue() const override;

  void SetSurface(const SurfaceSource* surface) { SetFunction(surface); }
  void SetXParam(const ParamSource* x) { m_x.Set(x); }
  void SetYParam(const ParamSource* y) { m_y.Set(y); }

private:
  CCoordinate m_x{*this};
  CCoordinate m_y{*this};
};

}  // namespace Vexlo::DataModel::Objects
