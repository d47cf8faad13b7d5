#include "Vexlo/DataModel/Objects/CurveValueParam.h"

namespace Vexlo::DataModel::Objects {

CCaptureCurveValueParam::CCaptureCurveValueParam(const CurveSource* curve, const ParamSource* x)
    : m_forwardCommand(this, &CCaptureCurveValueParam::OnSourceChanged),
      m_curveInfoCommand(this, &CCaptureCurveValueParam::OnCurveInfoChanged),
      m_curveHooks(m_gestures, m_forwardCommand),
      m_xHooks(m_gestures, m_forwardCommand) {
  SetCurve(curve);
  SetXParam(x);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam() { Disconnect(); }

void CCaptureCurveValueParam::Disconnect() {
  SetCurve(nullptr);
  SetXParam(nullptr);
}

double CCaptureCurveValueParam::GetValue() const {
  if (m_curve == nullptr || m_x == nullptr)
    return m_info.GetDefaultValue();
  return m_curve->GetValue().GetValue(m_x->GetValue());
}

void CCaptureCurveValueParam::SetCurve(const CurveSource* curve) {
  if (m_curve != nullptr)
    m_curve->GetInfo().GetChangedEvent().RemoveListenerAll(&m_curveInfoCommand);
  m_curveHooks.Attach(curve);
  m_curve = curve;
  if (m_curve == nullptr)
    return;
  OnCurveInfoChanged();
  m_curve->GetInfo().GetChangedEvent().AddListener(m_curveInfoCommand);
}

void CCaptureCurveValueParam::SetXParam(const ParamSource* x) {
  m_xHooks.Attach(x);
  m_x = x;
}

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(const SurfaceSource* surface,
                                                     const ParamSource* x,
                                                     const ParamSource* y)
    : m_forwardCommand(this, &CCaptureSurfaceValueParam::OnSourceChanged),
      m_surfaceInfoCommand(this, &CCaptureSurfaceValueParam::OnSurfaceInfoChanged),
      m_surfaceHooks(m_gestures, m_forwardCommand),
      m_xHooks(m_gestures, m_forwardCommand),
      m_yHooks(m_gestures, m_forwardCommand) {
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
  if (m_surface == nullptr || m_x == nullptr || m_y == nullptr)
    return m_info.GetDefaultValue();
  return m_surface->GetValue().GetValue(m_x->GetValue(), m_y->GetValue());
}

void CCaptureSurfaceValueParam::SetSurface(const SurfaceSource* surface) {
  if (m_surface != nullptr)
    m_surface->GetInfo().GetChangedEvent().RemoveListenerAll(&m_surfaceInfoCommand);
  m_surfaceHooks.Attach(surface);
  m_surface = surface;
  if (m_surface == nullptr)
    return;
  OnSurfaceInfoChanged();
  m_surface->GetInfo().GetChangedEvent().AddListener(m_surfaceInfoCommand);
}

void CCaptureSurfaceValueParam::SetXParam(const ParamSource* x) {
  m_xHooks.Attach(x);
  m_x = x;
}

void CCaptureSurfaceValueParam::SetYParam(const ParamSource* y) {
  m_yHooks.Attach(y);
  m_y = y;
}

}  // namespace Vexlo::DataModel::Objects
