#pragma once
// The events a curve or surface viewer gives its graph, and the listeners
// that feed them from the viewed object and the viewer's axes.

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"

namespace Vexlo::DataModel::Controls {

class CViewerSignals {
 public:
  CViewerSignals();
  CViewerSignals(const CViewerSignals&) = delete;
  CViewerSignals& operator=(const CViewerSignals&) = delete;

  // An axis's change reaches configuration-changed, then changed; its zoom
  // reaches axes-zoom-changed.
  void WatchAxis(const CParamViewerConfig& axis);
  void UnwatchAxis(const CParamViewerConfig& axis);
  // The object's value reaches changed; its gestures the capture events.
  template <class O>
  void WatchObject(const O& object) {
    object.GetValueChangedEvent().AddListener(m_valueListener);
    object.GetCaptureBeginEvent().AddListener(m_captureBeginListener);
    object.GetCaptureEndEvent().AddListener(m_captureEndListener);
  }
  template <class O>
  void UnwatchObject(const O& object) {
    object.GetValueChangedEvent().RemoveListenerAll(&m_valueListener);
    object.GetCaptureBeginEvent().RemoveListenerAll(&m_captureBeginListener);
    object.GetCaptureEndEvent().RemoveListenerAll(&m_captureEndListener);
  }

  Core::IEventProvider& Changed() const { return m_changed; }
  Core::IEventProvider& CaptureBegin() const { return m_captureBegin; }
  Core::IEventProvider& CaptureEnd() const { return m_captureEnd; }
  Core::IEventProvider& ConfigChanged() const { return m_configChanged; }
  Core::IEventProvider& AxesZoomChanged() const { return m_axesZoomChanged; }
  void NotifyChanged() { m_changed.Notify(); }
  void NotifyConfigChanged();

 private:
  void OnCaptureBegin() { m_captureBegin.Notify(); }
  void OnCaptureEnd() { m_captureEnd.Notify(); }
  void OnAxisZoomChanged() { m_axesZoomChanged.Notify(); }

  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  mutable Core::CEventProvider m_configChanged;
  mutable Core::CEventProvider m_axesZoomChanged;
  Core::TCommand<CViewerSignals> m_configListener;
  Core::TCommand<CViewerSignals> m_zoomListener;
  Core::TCommand<CViewerSignals> m_valueListener;
  Core::TCommand<CViewerSignals> m_captureBeginListener;
  Core::TCommand<CViewerSignals> m_captureEndListener;
};

}  // namespace Vexlo::DataModel::Controls
