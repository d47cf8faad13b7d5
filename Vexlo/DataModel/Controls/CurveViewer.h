#pragma once
// A captured curve y = f(x) in a normalised view square, one viewer
// configuration per axis. Every change of the curve, its gestures and its
// axes comes out as a few events, so that a graph redraws on one signal.

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Update.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"
#include "Vexlo/DataModel/Controls/ViewerSignals.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Controls {

using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;

// The capture part is the curve's own.
class ICurveViewer : public virtual Core::IConstCapture {
 public:
  ~ICurveViewer() override = default;
  // The x axis runs vertically.
  virtual void SetVertical(bool vertical) = 0;
  virtual bool IsVertical() const = 0;
  virtual const CParamViewerConfig& GetConstXViewerConfig() const = 0;
  virtual CParamViewerConfig& GetXViewerConfig() = 0;
  virtual const CParamViewerConfig& GetConstYViewerConfig() const = 0;
  virtual CParamViewerConfig& GetYViewerConfig() = 0;
  virtual const IConstCaptureCurve& GetCurve() const = 0;
  // The view position of the curve's value at the view position x.
  virtual double GetViewValueAt(double x, bool clamp) const = 0;
  virtual void ResetPositionsCounts() = 0;
  // After any change of the curve, its value or an axis.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  // After any change of an axis or the orientation.
  virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
  virtual Core::IEventProvider& GetAxesZoomChangedEvent() const = 0;
  virtual void SetCurve(const IConstCaptureCurve& curve) = 0;
};

// Borrows its curve, which must outlive it or be replaced first.
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<IConstCaptureCurve> {
 public:
  explicit CCurveViewer(const IConstCaptureCurve& curve);
  CCurveViewer(const CCurveViewer&) = delete;
  CCurveViewer& operator=(const CCurveViewer&) = delete;

  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_signals.CaptureBegin(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_signals.CaptureEnd(); }
  bool IsCaptured() const override { return m_curve->IsCaptured(); }
  ~CCurveViewer() override;
  void SetVertical(bool vertical) override;
  bool IsVertical() const override { return m_vertical; }
  const CParamViewerConfig& GetConstXViewerConfig() const override { return m_x; }
  CParamViewerConfig& GetXViewerConfig() override { return m_x; }
  const CParamViewerConfig& GetConstYViewerConfig() const override { return m_y; }
  CParamViewerConfig& GetYViewerConfig() override { return m_y; }
  const IConstCaptureCurve& GetCurve() const override { return *m_curve; }
  double GetViewValueAt(double x, bool clamp) const override;
  void ResetPositionsCounts() override;
  Core::IEventProvider& GetChangedEvent() const override { return m_signals.Changed(); }
  Core::IEventProvider& GetConfigChangedEvent() const override { return m_signals.ConfigChanged(); }
  Core::IEventProvider& GetAxesZoomChangedEvent() const override { return m_signals.AxesZoomChanged(); }
  void SetCurve(const IConstCaptureCurve& curve) override;
  void Connect(IConstCaptureCurve& curve) override { SetCurve(curve); }
  void Update() override { m_signals.NotifyChanged(); }

 private:
  const IConstCaptureCurve* m_curve;
  CParamViewerConfig m_x;
  CParamViewerConfig m_y;
  bool m_vertical = false;
  CViewerSignals m_signals;
};

}  // namespace Vexlo::DataModel::Controls
