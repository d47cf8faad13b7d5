#include "Vexlo/DataModel/Controls/ParamControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vexlo::DataModel::Controls {

namespace {

// (count - 1) * factor + 1 without overflowing 32 bits.
int FinePositionsCount(int count, int factor) {
  const int64_t fine = static_cast<int64_t>(count - 1) * factor + 1;
  return static_cast<int>(std::min<int64_t>(fine, INT32_MAX));
}

}  // namespace

CParamControl::CParamControl(ICaptureParam& param) : CBaseParamViewer(param), m_writableParam(&param) {}

CParamControl::~CParamControl() = default;

void CParamControl::SetParam(ICaptureParam& param) {
  m_writableParam = &param;
  SetViewedParam(param);
}

void CParamControl::BeginCapture() {
  if (BeginOwnCapture()) m_writableParam->BeginCapture();
}

void CParamControl::EndCapture() {
  if (EndOwnCapture()) m_writableParam->EndCapture();
}

void CParamControl::SetPosition(double position) {
  // A NaN position has no value to give the parameter.
  if (!IsEnabled() || std::isnan(position)) return;
  position = std::max(std::min(position, 1.0), 0.0);
  m_writableParam->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault() {
  if (!IsEnabled()) return;
  m_writableParam->SetValue(m_writableParam->GetInfo().GetDefaultValue());
}

void CParamControl::SetFineMode(bool on) {
  if (on == m_fineMode) return;
  m_fineMode = on;
  const int count = GetPositionsCount();
  // A continuous view keeps its count: the widgets divide their pixel step
  // by the fine factor instead.
  if (m_fineFactor == 0 || count == -1) return;
  if (on) {
    const int requested = GetRequestedPositionsCount();
    const int fine = FinePositionsCount(count, m_fineFactor);
    SetPositionsCount(fine);
    // A discrete parameter refuses more positions than it has values.
    if (GetPositionsCount() != fine) {
      SetPositionsCount(requested);
      m_fineMode = false;
    }
  } else {
    ApplyPositionsCount((count - 1) / m_fineFactor + 1);
  }
}

void CParamControl::SetFineFactor(int factor) {
  factor = std::max(factor, 1);
  if (factor == m_fineFactor) return;
  if (m_fineMode) {
    SetFineMode(false);
    m_fineFactor = factor;
    SetFineMode(true);
  } else {
    m_fineFactor = factor;
  }
}

}  // namespace Vexlo::DataModel::Controls
