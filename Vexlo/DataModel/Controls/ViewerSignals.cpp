/*
 * Funnels several event sources into a viewer's own events through one listener per kind of event.
 */
#include "Vexlo/DataModel/Controls/ViewerSignals.h"

namespace Vexlo::DataModel::Controls {

CViewerSignals::CViewerSignals()
    : m_configListener(this, &CViewerSignals::NotifyConfigChanged),
      m_zoomListener(this, &CViewerSignals::OnAxisZoomChanged),
      m_valueListener(this, &CViewerSignals::NotifyChanged),
      m_captureBeginListener(this, &CViewerSignals::OnCaptureBegin),
      m_captureEndListener(this, &CViewerSignals::OnCaptureEnd) {}

void CViewerSignals::WatchAxis(const CParamViewerConfig& axis) {
  axis.GetChangedEvent().AddListener(m_configListener);
  axis.GetZoomChangedEvent().AddListener(m_zoomListener);
}

void CViewerSignals::UnwatchAxis(const CParamViewerConfig& axis) {
  // The same listener serves every watched axis; removing it from this axis's provider leaves the
  // others attached.
  axis.GetChangedEvent().RemoveListenerAll(&m_configListener);
  axis.GetZoomChangedEvent().RemoveListenerAll(&m_zoomListener);
}

void CViewerSignals::NotifyConfigChanged() {
  // Goes first, so configuration listeners are up to date before those of the general change event
  // run.
  m_configChanged.Notify();
  m_changed.Notify();
}

}  // namespace Vexlo::DataModel::Controls
