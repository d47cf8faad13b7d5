#pragma once
// A captured surface z = f(x, y) in a normalised view square: one viewer
// configuration for each of x and y and one for the value, with the same
// events as the curve viewer.

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Update.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"
#include "Vexlo/DataModel/Controls/ViewerSignals.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"

namespace Vexlo::DataModel::Controls {

using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;

// The capture part is the surface's own.
class ISurfaceViewer : public virtual Core::IConstCapture {
 public:
  ~ISurfaceViewer() override = default;
  virtual const CParamViewerConfig& GetConstXViewerConfig() const = 0;
  virtual CParamViewerConfig& GetXViewerConfig() = 0;
  virtual const CParamViewerConfig& GetConstYViewerConfig() const = 0;
  virtual CParamViewerConfig& GetYViewerConfig() = 0;
  // The value axis.
  virtual const CParamViewerConfig& GetConstZViewerConfig() const = 0;
  virtual CParamViewerConfig& GetZViewerConfig() = 0;
  // The view position of the surface's value at the view position (x, y).
  virtual double GetViewValueAt(double x, double y, bool clamp) const = 0;
  virtual void ResetPositionsCounts() = 0;
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
  virtual Core::IEventProvider& GetAxesZoomChangedEvent() const = 0;
  virtual const IConstCaptureSurface& GetSurface() const = 0;
  virtual void SetSurface(const IConstCaptureSurface& surface) = 0;
};

// Borrows its surface, which must outlive it or be replaced first.
class CSurfaceViewer : public virtual ISurfaceViewer,
                       public virtual Core::IUpdate,
                       public virtual Core::TIConnect<IConstCaptureSurface> {
 public:
  explicit CSurfaceViewer(const IConstCaptureSurface& surface);
  CSurfaceViewer(const CSurfaceViewer&) = delete;
  CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;

  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_signals.CaptureBegin(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_signals.CaptureEnd(); }
  bool IsCaptured() const override { return m_surface->IsCaptured(); }
  ~CSurfaceViewer() override;
  const CParamViewerConfig& GetConstXViewerConfig() const override { return m_x; }
  CParamViewerConfig& GetXViewerConfig() override { return m_x; }
  const CParamViewerConfig& GetConstYViewerConfig() const override { return m_y; }
  CParamViewerConfig& GetYViewerConfig() override { return m_y; }
  const CParamViewerConfig& GetConstZViewerConfig() const override { return m_z; }
  CParamViewerConfig& GetZViewerConfig() override { return m_z; }
  double GetViewValueAt(double x, double y, bool clamp) const override;
  void ResetPositionsCounts() override;
  Core::IEventProvider& GetChangedEvent() const override { return m_signals.Changed(); }
  Core::IEventProvider& GetConfigChangedEvent() const override { return m_signals.ConfigChanged(); }
  Core::IEventProvider& GetAxesZoomChangedEvent() const override { return m_signals.AxesZoomChanged(); }
  const IConstCaptureSurface& GetSurface() const override { return *m_surface; }
  void Connect(IConstCaptureSurface& surface) override { SetSurface(surface); }
  void Update() override { m_signals.NotifyChanged(); }
  void SetSurface(const IConstCaptureSurface& surface) override;

 private:
  const IConstCaptureSurface* m_surface;
  CParamViewerConfig m_x;
  CParamViewerConfig m_y;
  CParamViewerConfig m_z;
  CViewerSignals m_signals;
};

}  // namespace Vexlo::DataModel::Controls
