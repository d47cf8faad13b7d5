/*
 * Relays the string's change event through the viewer's own provider, so a swap moves one listener
 * and the viewer's own listeners stay attached. Captures pass through a flag that lets only the
 * first begin and the matching end reach the string.
 */
#include "Vexlo/DataModel/Controls/StringViewer.h"

#include "Vexlo/Core/CharString.h"

namespace Vexlo::DataModel::Controls {

CBaseStringViewer::CBaseStringViewer(const IConstCaptureString& string)
    : m_string(&string), m_valueListener(this, &CBaseStringViewer::OnValueChanged) {
  m_string->GetValueChangedEvent().AddListener(m_valueListener);
}

CBaseStringViewer::~CBaseStringViewer() { m_string->GetValueChangedEvent().RemoveListenerAll(&m_valueListener); }

void CBaseStringViewer::SetViewedString(const IConstCaptureString& string) {
  m_string->GetValueChangedEvent().RemoveListenerAll(&m_valueListener);
  // Copied because GetValue gives a bare pointer and the comparison comes after the switch.
  const Core::CCharString shown(m_string->GetValue());
  m_string = &string;
  m_string->GetValueChangedEvent().AddListener(m_valueListener);
  if (shown.IsDifferentFromText(m_string->GetValue())) m_valueChanged.Notify();
}

bool CBaseStringViewer::BeginOwnCapture() {
  if (m_captured) return false;
  // Set before the event, so a listener that asks IsCaptured sees the new state.
  m_captured = true;
  m_captureBegin.Notify();
  return true;
}

bool CBaseStringViewer::EndOwnCapture() {
  if (!m_captured) return false;
  m_captured = false;
  m_captureEnd.Notify();
  return true;
}

CStringControl::CStringControl(ICaptureString& string) : CBaseStringViewer(string), m_writableString(&string) {}

void CStringControl::BeginCapture() {
  if (BeginOwnCapture()) m_writableString->BeginCapture();
}

void CStringControl::EndCapture() {
  if (EndOwnCapture()) m_writableString->EndCapture();
}

void CStringControl::SetString(ICaptureString& string) {
  // Moved first, so a listener that edits on the change event writes to the new string.
  m_writableString = &string;
  SetViewedString(string);
}

}  // namespace Vexlo::DataModel::Controls
