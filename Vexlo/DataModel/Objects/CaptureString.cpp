/*
 * Holds a text and reports its changes: SetValue compares, stores through AssignText and only then
 * notifies, so listeners already read the new text.
 */
#include "Vexlo/DataModel/Objects/CaptureString.h"

namespace Vexlo::DataModel::Objects {

CConstCaptureString::CConstCaptureString(const char* text) : m_value(text) {}

CConstCaptureString::~CConstCaptureString() = default;

CCaptureString::CCaptureString() = default;

CCaptureString::~CCaptureString() = default;

void CCaptureString::SetValue(const char* text) {
  if (ValueString().IsEqualToText(text))
    return;
  AssignText(text);
  NotifyValueChanged();
}

void CCaptureString::AssignText(const char* text) { ValueString().AssignString(text, true); }

}  // namespace Vexlo::DataModel::Objects
