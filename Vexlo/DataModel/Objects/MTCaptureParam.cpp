/*
 * Stores clamped values and reports real changes: SetValue notifies at once, while
 * SetValueDeferred raises a flag that NotifyIfChanged turns into one notification, however many
 * changes came before.
 */
#include "Vexlo/DataModel/Objects/MTCaptureParam.h"

#include "Vexlo/DataModel/Objects/ParamClamp.h"

namespace Vexlo::DataModel::Objects {

CMTCaptureParam::CMTCaptureParam() = default;

CMTCaptureParam::~CMTCaptureParam() = default;

void CMTCaptureParam::SetValue(double value) {
  const double clamped = Detail::ClampParamValue(value, m_info.GetMinValue(), m_info.GetMaxValue());
  if (!Detail::ShouldStoreParamValue(clamped, GetValue()))
    return;
  m_value.store(clamped, std::memory_order_relaxed);
  m_valueChanged.Notify();
}

void CMTCaptureParam::SetValueDeferred(double value) {
  const double clamped = Detail::ClampParamValue(value, m_info.GetMinValue(), m_info.GetMaxValue());
  if (!Detail::ShouldStoreParamValue(clamped, GetValue()))
    return;
  m_value.store(clamped, std::memory_order_relaxed);
  // Raised after the value: the release here and the acquire in NotifyIfChanged let a thread that
  // sees the flag see the value too.
  m_deferredChange.store(true, std::memory_order_release);
}

void CMTCaptureParam::NotifyIfChanged() {
  // Cleared before the listeners run, so a change deferred meanwhile is announced by the next
  // call.
  if (m_deferredChange.exchange(false, std::memory_order_acq_rel))
    m_valueChanged.Notify();
}

}  // namespace Vexlo::DataModel::Objects
