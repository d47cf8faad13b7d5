/*
 * Keeps a clamped view position in step with a borrowed parameter. Value events and configuration
 * changes both lead to UpdatePosition, which notifies when the position has moved. The parameter's
 * gestures are mirrored into m_paramCapture, while the viewer's own gesture is a separate flag
 * with its own events.
 */
#include "Vexlo/DataModel/Controls/ParamViewer.h"

namespace Vexlo::DataModel::Controls {

CBaseParamViewer::CBaseParamViewer(const IConstCaptureParam& param)
    : CParamViewerConfig(param.GetInfo()),
      m_param(&param),
      m_valueListener(this, &CBaseParamViewer::Update),
      m_captureBeginListener(this, &CBaseParamViewer::OnParamCaptureBegin),
      m_captureEndListener(this, &CBaseParamViewer::OnParamCaptureEnd),
      m_configListener(this, &CBaseParamViewer::UpdatePosition) {
  GetChangedEvent().AddListener(m_configListener);
  Listen();
  SetParamInfo(param.GetInfo());
  UpdatePosition();
}

CBaseParamViewer::~CBaseParamViewer() {
  StopListening();
  GetChangedEvent().RemoveListenerAll(&m_configListener);
}

void CBaseParamViewer::Listen() {
  m_param->GetValueChangedEvent().AddListener(m_valueListener);
  m_param->GetCaptureBeginEvent().AddListener(m_captureBeginListener);
  m_param->GetCaptureEndEvent().AddListener(m_captureEndListener);
}

// Listen added each listener once. A placeholder parameter that every
// widget of a skin starts on holds thousands of listeners.
void CBaseParamViewer::StopListening() {
  m_param->GetValueChangedEvent().RemoveSingleListener(&m_valueListener);
  m_param->GetCaptureBeginEvent().RemoveSingleListener(&m_captureBeginListener);
  m_param->GetCaptureEndEvent().RemoveSingleListener(&m_captureEndListener);
}

void CBaseParamViewer::SetViewedParam(const IConstCaptureParam& param) {
  StopListening();
  // Must precede SetParamInfo, whose change event runs UpdatePosition; otherwise the old
  // parameter's value would be mapped through the new range.
  m_param = &param;
  Listen();
  SetParamInfo(param.GetInfo());
  UpdatePosition();
}

void CBaseParamViewer::UpdatePosition() {
  // Clamping pins values outside the zoomed window: at zoom 2 and offset 0, unzoomed positions 0.7
  // and 0.9 both give 1, so moving between them raises no event.
  const double position = ValueToPosition(m_param->GetValue(), true);
  if (position == m_position) return;
  m_position = position;
  m_positionChanged.Notify();
}

bool CBaseParamViewer::BeginOwnCapture() {
  // Gestures do not nest: a repeated begin returns false, so CParamControl does not pass it on,
  // and a single end closes the gesture.
  if (m_captured) return false;
  m_captured = true;
  m_captureBegin.Notify();
  return true;
}

bool CBaseParamViewer::EndOwnCapture() {
  if (!m_captured) return false;
  m_captured = false;
  m_captureEnd.Notify();
  return true;
}

}  // namespace Vexlo::DataModel::Controls
