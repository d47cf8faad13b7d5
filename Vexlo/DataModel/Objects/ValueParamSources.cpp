/*
 * Merges the gestures of several observed sources into one and runs the owner's command on their
 * value changes. Each source passes its own captured flag to a shared counter, which notifies only
 * when the count leaves zero or returns to it. Attach undoes the hooks on the old object before it
 * adds those on the new one.
 */
#include "Vexlo/DataModel/Objects/ValueParamSources.h"

namespace Vexlo::DataModel::Objects::Detail {

void CValueParamGestures::SourceBegan(bool& sourceCaptured) {
  const bool wasCaptured = IsCaptured();
  // The source's flag keeps a repeated begin from being counted twice, which a single end could
  // not undo.
  if (!sourceCaptured) {
    sourceCaptured = true;
    ++m_captured;
  }
  if (!wasCaptured)
    m_begin.Notify();
}

void CValueParamGestures::SourceEnded(bool& sourceCaptured) {
  const bool wasCaptured = IsCaptured();
  if (sourceCaptured) {
    sourceCaptured = false;
    --m_captured;
  }
  if (wasCaptured && !IsCaptured())
    m_end.Notify();
}

CValueParamSource::CValueParamSource(CValueParamGestures& gestures, Core::ICommand& forward)
    : m_gestures(&gestures),
      m_forward(&forward),
      m_beginCommand(this, &CValueParamSource::OnBegin),
      m_endCommand(this, &CValueParamSource::OnEnd) {}

void CValueParamSource::Attach(const Core::IValueChangedEventProvider* value, const Core::IConstCapture* capture) {
  if (m_value != nullptr) {
    // One node each: the same object may also be another of the owner's
    // sources, with the forwarding command registered once more.
    Core::ICommand* forward = m_forward;
    m_value->GetValueChangedEvent().RemoveListener(forward, false);
    Core::ICommand* begin = &m_beginCommand;
    Core::ICommand* end = &m_endCommand;
    m_capture->GetCaptureBeginEvent().RemoveListener(begin, false);
    m_capture->GetCaptureEndEvent().RemoveListener(end, false);
    if (m_captured)
      m_gestures->SourceEnded(m_captured);
  }
  // Both pointers are null or neither is: only m_value is tested before m_capture is used.
  m_value = value;
  m_capture = capture;
  if (m_value == nullptr)
    return;
  m_value->GetValueChangedEvent().AddListener(*m_forward);
  m_capture->GetCaptureBeginEvent().AddListener(m_beginCommand);
  m_capture->GetCaptureEndEvent().AddListener(m_endCommand);
}

}  // namespace Vexlo::DataModel::Objects::Detail
