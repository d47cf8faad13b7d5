#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/ValueParamSources.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

// A read-only parameter whose value is a curve evaluated at another
// parameter's value, described by the curve's y axis. Its gesture lasts
// while any source is in one. Sources are observed, never owned.
class CCaptureCurveValueParam : public virtual TIConstCaptureObjectWrapper<double, IConstParamInfo> {
public:
  using CurveSource = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
  using ParamSource = TIConstCaptureObject<double, IConstParamInfo>;

  // Either may be null.
  CCaptureCurveValueParam(const CurveSource* curve, const ParamSource* x);
  CCaptureCurveValueParam(const CCaptureCurveValueParam&) = delete;
  CCaptureCurveValueParam& operator=(const CCaptureCurveValueParam&) = delete;

  void Disconnect() override;
  ~CCaptureCurveValueParam() override;
  const IConstParamInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  // Without the curve or the x source: the description's default.
  double GetValue() const override;
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_gestures.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_gestures.GetEndEvent(); }
  bool IsCaptured() const override { return m_gestures.IsCaptured(); }

  void SetCurve(const CurveSource* curve);
  void SetXParam(const ParamSource* x);

private:
  void OnSourceChanged() { m_valueChanged.Notify(); }
  void OnCurveInfoChanged() { m_info.SetFrom(m_curve->GetInfo().GetYInfo()); }

  mutable Core::CEventProvider m_valueChanged;
  Detail::CValueParamGestures m_gestures;
  const CurveSource* m_curve = nullptr;
  const ParamSource* m_x = nullptr;
  CParamInfo m_info;
  Core::TCommand<CCaptureCurveValueParam> m_forwardCommand;
  Core::TCommand<CCaptureCurveValueParam> m_curveInfoCommand;
  Detail::CValueParamSource m_curveHooks;
  Detail::CValueParamSource m_xHooks;
};

// The same over a surface evaluated at (x, y), described by its value (z)
// axis.
class CCaptureSurfaceValueParam : public virtual TIConstCaptureObjectWrapper<double, IConstParamInfo> {
public:
  using SurfaceSource = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
  using ParamSource = TIConstCaptureObject<double, IConstParamInfo>;

  // Any may be null.
  CCaptureSurfaceValueParam(const SurfaceSource* surface, const ParamSource* x,
                            const ParamSource* y);
  CCaptureSurfaceValueParam(const CCaptureSurfaceValueParam&) = delete;
  CCaptureSurfaceValueParam& operator=(const CCaptureSurfaceValueParam&) = delete;

  void Disconnect() override;
  ~CCaptureSurfaceValueParam() override;
  const IConstParamInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  // Without the surface or a coordinate source: the description's default.
  double GetValue() const override;
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_gestures.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_gestures.GetEndEvent(); }
  bool IsCaptured() const override { return m_gestures.IsCaptured(); }

  void SetSurface(const SurfaceSource* surface);
  void SetXParam(const ParamSource* x);
  void SetYParam(const ParamSource* y);

private:
  void OnSourceChanged() { m_valueChanged.Notify(); }
  void OnSurfaceInfoChanged() { m_info.SetFrom(m_surface->GetInfo().GetZInfo()); }

  mutable Core::CEventProvider m_valueChanged;
  Detail::CValueParamGestures m_gestures;
  const SurfaceSource* m_surface = nullptr;
  const ParamSource* m_x = nullptr;
  const ParamSource* m_y = nullptr;
  CParamInfo m_info;
  Core::TCommand<CCaptureSurfaceValueParam> m_forwardCommand;
  Core::TCommand<CCaptureSurfaceValueParam> m_surfaceInfoCommand;
  Detail::CValueParamSource m_surfaceHooks;
  Detail::CValueParamSource m_xHooks;
  Detail::CValueParamSource m_yHooks;
};

}  // namespace Vexlo::DataModel::Objects
