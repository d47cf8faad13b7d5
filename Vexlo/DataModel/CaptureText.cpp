/*
 * Stores the new text before notifying, so listeners that re-read on the event get it.
 */
#include "Vexlo/DataModel/CaptureText.h"

namespace Vexlo::DataModel {

CCaptureText::CCaptureText(const char* text) : m_text(text) {}

CCaptureText::~CCaptureText() = default;

void CCaptureText::SetValue(const char* text) {
  m_text.AssignString(text, true);
  m_valueChanged.Notify();
}

}  // namespace Vexlo::DataModel
