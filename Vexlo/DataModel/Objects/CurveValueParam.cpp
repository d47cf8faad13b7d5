/*
 * Evaluates a curve at one parameter's value, or a surface at two, on every read, without storing
 * the result. Until the function and all its coordinates are set, both classes answer their
 * description's default.
 */
#include "Vexlo/DataModel/Objects/CurveValueParam.h"

namespace Vexlo::DataModel::Objects {

CCaptureCurveValueParam::CCaptureCurveValueParam(const CurveSource* curve, const ParamSource* x) {
  SetCurve(curve);
  SetXParam(x);
}

// The coordinate is a member built on *this, so the sources are let go while this object is still
// whole.
CCaptureCurveValueParam::~CCaptureCurveValueParam() { Disconnect(); }

void CCaptureCurveValueParam::Disconnect() {
  SetCurve(nullptr);
  SetXParam(nullptr);
}

double CCaptureCurveValueParam::GetValue() const {
  if (GetFunction() == nullptr || m_x.Get() == nullptr)
    return GetInfo().GetDefaultValue();
  // For a curve y = 2x and an x source at 3 the result is 6.
  return GetFunction()->GetValue().GetValue(m_x.Get()->GetValue());
}

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(const SurfaceSource* surface,
                                                     const ParamSource* x,
                                                     const ParamSource* y) {
  SetSurface(surface);
  SetXParam(x);
  SetYParam(y);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam() { Disconnect(); }

void CCaptureSurfaceValueParam::Disconnect() {
  SetSurface(nullptr);
  SetXParam(nullptr);
  SetYParam(nullptr);
}

double CCaptureSurfaceValueParam::GetValue() const {
  if (GetFunction() == nullptr || m_x.Get() == nullptr || m_y.Get() == nullptr)
    return GetInfo().GetDefaultValue();
  return GetFunction()->GetValue().GetValue(m_x.Get()->GetValue(), m_y.Get()->GetValue());
}

}  // namespace Vexlo::DataModel::Objects
