#pragma once
// A parameter seen as a view position: widgets draw from GetPosition and
// redraw on its change event, whatever moved it (the value, the range, the
// zoom, the steps or the curve).

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Update.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"

namespace Vexlo::DataModel::Controls {

using IConstCaptureParam = TIConstCaptureObject<double, Objects::IConstParamInfo>;
using ICaptureParam = TICaptureObject<double, Objects::IConstParamInfo>;

// The capture part is the viewer's own edit gesture; GetParamCapture tells
// whether anybody (this widget, another one, the host) edits the parameter.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig {
 public:
  ~IParamViewer() override = default;
  virtual const IConstCaptureParam& GetParam() const = 0;
  // The view position of the current value, clamped to 0..1.
  virtual double GetPosition() const = 0;
  virtual const Core::IConstCapture& GetParamCapture() const = 0;
  virtual Core::IEventProvider& GetPositionChangedEvent() const = 0;
};

// Borrows its parameter, which must outlive it or be replaced first.
class CBaseParamViewer : public virtual IParamViewer, public virtual Core::IUpdate, public CParamViewerConfig {
 public:
  explicit CBaseParamViewer(const IConstCaptureParam& param);
  ~CBaseParamViewer() override;

  Core::IEventProvider& GetPositionChangedEvent() const override { return m_positionChanged; }
  const IConstCaptureParam& GetParam() const override { return *m_param; }
  double GetPosition() const override { return m_position; }
  const Core::IConstCapture& GetParamCapture() const override { return m_paramCapture; }
  void Update() override { UpdatePosition(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return m_captured; }
  virtual void UpdatePosition();

 protected:
  void SetViewedParam(const IConstCaptureParam& param);
  // The viewer's own gesture flag and its events, for the control.
  bool BeginOwnCapture();
  bool EndOwnCapture();
  Core::CCapture& ParamCapture() { return m_paramCapture; }

 private:
  void Listen();
  void StopListening();
  void OnParamCaptureBegin() { m_paramCapture.BeginCapture(); }
  void OnParamCaptureEnd() { m_paramCapture.EndCapture(); }

  double m_position = 0.0;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  bool m_captured = false;
  Core::CCapture m_paramCapture;
  const IConstCaptureParam* m_param;
  mutable Core::CEventProvider m_positionChanged;
  Core::TCommand<CBaseParamViewer> m_valueListener;
  Core::TCommand<CBaseParamViewer> m_captureBeginListener;
  Core::TCommand<CBaseParamViewer> m_captureEndListener;
  Core::TCommand<CBaseParamViewer> m_configListener;
};

// The read-only viewer of meters; the skin binds it through Connect.
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<IConstCaptureParam> {
 public:
  explicit CParamViewer(const IConstCaptureParam& param) : CBaseParamViewer(param) {}
  ~CParamViewer() override = default;

  void SetParam(const IConstCaptureParam& param) { SetViewedParam(param); }
  void Connect(IConstCaptureParam& param) override { SetParam(param); }
};

}  // namespace Vexlo::DataModel::Controls
