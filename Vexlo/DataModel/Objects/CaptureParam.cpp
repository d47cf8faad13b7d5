/*
 * Keeps a parameter value inside its described range, both when it is set and when the range
 * itself changes.
 */
#include "Vexlo/DataModel/Objects/CaptureParam.h"

#include "Vexlo/DataModel/Objects/ParamClamp.h"

namespace Vexlo::DataModel::Objects {

CCaptureParam::CCaptureParam() : m_rangeCommand(this, &CCaptureParam::OnInfoChanged) {
  m_info.GetChangedEvent().AddListener(m_rangeCommand);
}

CCaptureParam::~CCaptureParam() { m_info.GetChangedEvent().RemoveListenerAll(&m_rangeCommand); }

bool CCaptureParam::StoreClamped(double value) {
  const double clamped = Detail::ClampParamValue(value, m_info.GetMinValue(), m_info.GetMaxValue());
  if (!Detail::ShouldStoreParamValue(clamped, m_value))
    return false;
  m_value = clamped;
  return true;
}

void CCaptureParam::SetValue(double value) {
  if (StoreClamped(value))
    m_valueChanged.Notify();
  m_valueSet.Notify();
}

// With a value of 8, lowering the maximum from 10 to 5 stores 5 and notifies the change, but not
// the value-set event, which belongs to SetValue.
void CCaptureParam::OnInfoChanged() {
  if (StoreClamped(m_value))
    m_valueChanged.Notify();
}

}  // namespace Vexlo::DataModel::Objects
