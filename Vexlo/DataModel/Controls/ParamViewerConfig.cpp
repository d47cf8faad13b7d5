#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"
#include "Vexlo/DataModel/Objects/SnapParamValue.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Controls {

namespace {

constexpr unsigned kBoolean = 0;
constexpr unsigned kInteger = 1;
constexpr unsigned kReal = 2;
constexpr unsigned kTwoState = 3;

// Counts are 32-bit; ranges and zooms that would give more are held at the
// largest count instead of overflowing.
int32_t ToCount(double count) {
  if (!(count < static_cast<double>(INT32_MAX))) return INT32_MAX;
  return static_cast<int32_t>(count);
}

// The view position of step k of n - 1.
double SnapToSteps(double p, int n) {
  if (n >= 2) return std::trunc(p * (n - 1) + 0.5) / (n - 1);
  return 0.0;
}

}  // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& info)
    : m_info(&info), m_infoListener(this, &CParamViewerConfig::UpdateRange) {
  Math::GetCurveFunctions(Objects::kParamValueCurveLinear, m_curve, m_inverseCurve);
  m_info->GetChangedEvent().AddListener(m_infoListener);
  UpdateRange();
  m_infoChanged.Notify();
}

// The listener is on the description's event once, from the constructor or
// the last SetParamInfo.
CParamViewerConfig::~CParamViewerConfig() { m_info->GetChangedEvent().RemoveSingleListener(&m_infoListener); }

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo& info) {
  m_info->GetChangedEvent().RemoveSingleListener(&m_infoListener);
  m_info = &info;
  m_info->GetChangedEvent().AddListener(m_infoListener);
  UpdateRange();
  m_infoChanged.Notify();
}

int CParamViewerConfig::GetOwnPositionsCount() const {
  switch (m_info->GetType()) {
    case kReal:
      return -1;
    case kInteger: {
      const double count = std::trunc(m_info->GetMaxValue() - m_info->GetMinValue() + 1.0);
      // An inverted range has no positions of its own; the stored count then
      // ends at -1 like any other negative request.
      if (!(count > -1.0)) return -1;
      return ToCount(count);
    }
    case kBoolean:
    case kTwoState:
      return 2;
    default:
      return -1;
  }
}

void CParamViewerConfig::UpdateRange() {
  // A discrete description shows the count asked for (its own when none
  // was), limited by its own: the skin's count and a knob's frames are set
  // before the link step binds the parameter.
  if (GetOwnPositionsCount() != -1) StorePositionsCount(m_requestedPositionsCount);
  m_minimum = m_info->GetMinValue();
  m_maximum = m_info->GetMaxValue();
  m_rangeScale = m_minimum != m_maximum ? 1.0 / (m_maximum - m_minimum) : 0.0;
  m_logFactor = 0.0;
  if (m_minimum != 0.0) {
    m_ratio = m_maximum / m_minimum;
    // Ends of different signs (or a maximum of 0) have no logarithmic scale:
    // the range then maps as one whose minimum is 0, never to NaN.
    if (m_ratio != 1.0 && m_ratio > 0.0) m_logFactor = 1.0 / std::log(m_ratio);
  }
  m_changed.Notify();
}

void CParamViewerConfig::ApplyPositionsCount(int count) {
  m_requestedPositionsCount = count;
  StorePositionsCount(count);
}

void CParamViewerConfig::StorePositionsCount(int count) {
  if (m_info->GetType() != kReal) {
    const int own = GetOwnPositionsCount();
    if (own < count || count < 0) count = own;
  }
  if (count == m_positionsCount) return;
  m_positionsCount = count == 0 ? 1 : std::max(count, -1);
  UpdateViewPositions();
}

void CParamViewerConfig::UpdateViewPositions() {
  double factor = 1.0;
  if (m_positionsZoom && m_zoom >= 1.0) {
    if (m_positionsZoomBase <= 1.0)
      factor = std::floor(m_zoom);
    else
      factor = std::pow(m_positionsZoomBase, std::floor(std::log(m_zoom) / std::log(m_positionsZoomBase)));
    if (m_maxPositionsZoom != -1.0) factor = std::min(factor, m_maxPositionsZoom);
  }
  m_positionsZoomFactor = factor;
  if (m_positionsCount <= 0) {
    m_viewPositionsCount = m_positionsCount;
    return;
  }
  const double whole = factor >= 1.0 ? std::trunc(factor) : 1.0;
  m_viewPositionsCount = ToCount((m_positionsCount - 1) * whole + 1.0);
}

void CParamViewerConfig::SetReverse(bool reverse) {
  if (reverse == m_reverse) return;
  m_reverse = reverse;
  m_reverseChanged.Notify();
  m_changed.Notify();
}

void CParamViewerConfig::SetResponseCurve(int kind) {
  // Negative kinds have no curve, like every unknown code.
  Math::GetCurveFunctions(kind < 0 ? Objects::kParamValueCurveLinear : static_cast<uint32_t>(kind), m_curve,
                          m_inverseCurve);
  m_changed.Notify();
}

void CParamViewerConfig::SetCurveFunctions(const Math::IFunction& curve, const Math::IFunction& inverse) {
  m_curve = &curve;
  m_inverseCurve = &inverse;
  m_changed.Notify();
}

void CParamViewerConfig::SetLogScale(bool log) {
  if (log == m_logScale) return;
  m_logScale = log;
  m_changed.Notify();
}

void CParamViewerConfig::SetUseParamCurve(bool use) {
  if (use == m_useParamCurve) return;
  m_useParamCurve = use;
  m_changed.Notify();
}

void CParamViewerConfig::SetZoom(double zoom) {
  if (zoom == m_zoom) return;
  m_zoom = std::max(zoom, 1.0);
  m_inverseZoom = 1.0 / m_zoom;
  m_zoomShift = (m_zoom - 1.0) * m_offset;
  UpdateViewPositions();
  m_zoomChanged.Notify();
  m_changed.Notify();
}

void CParamViewerConfig::SetOffset(double offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  m_zoomShift = (m_zoom - 1.0) * offset;
  m_offsetChanged.Notify();
  m_changed.Notify();
}

void CParamViewerConfig::SetPositionsZoomEnabled(bool enabled) {
  if (enabled == m_positionsZoom) return;
  m_positionsZoom = enabled;
  UpdateViewPositions();
  m_changed.Notify();
}

void CParamViewerConfig::SetPositionsZoomBaseFactor(int base) {
  if (static_cast<double>(base) != m_positionsZoomBase) {
    m_positionsZoomBase = base;
    UpdateViewPositions();
  }
  m_changed.Notify();
}

void CParamViewerConfig::SetMaxPositionsZoom(int max) {
  if (static_cast<double>(max) != m_maxPositionsZoom) {
    m_maxPositionsZoom = max;
    UpdateViewPositions();
  }
  m_changed.Notify();
}

void CParamViewerConfig::SetPositionsCount(int count) {
  const int before = m_positionsCount;
  ApplyPositionsCount(count);
  if (m_positionsCount != before) m_changed.Notify();
}

double CParamViewerConfig::GetVisiblePositionsCount() const {
  if (m_positionsCount <= 0) return m_positionsCount;
  return (m_positionsCount - 1) * std::max(m_positionsZoomFactor, 1.0) * m_inverseZoom + 1.0;
}

void CParamViewerConfig::ResetPositionsCount() { SetPositionsCount(GetOwnPositionsCount()); }

double CParamViewerConfig::GetDefaultPosition(bool clamp) const {
  return ValueToPosition(m_info->GetDefaultValue(), clamp);
}

double CParamViewerConfig::GetRangeStartPosition(bool clamp) const {
  return ValueToPosition(m_reverse ? m_maximum : m_minimum, clamp);
}

double CParamViewerConfig::GetRangeEndPosition(bool clamp) const {
  return ValueToPosition(m_reverse ? m_minimum : m_maximum, clamp);
}

double CParamViewerConfig::Normalize(double value) const {
  if (m_logScale) {
    if (m_logFactor == 0.0) return 0.0;
    // A value on the other side of zero from the range lies far below its
    // start rather than at NaN.
    return std::log(std::max(value / m_minimum, DBL_MIN)) * m_logFactor;
  }
  if (m_useParamCurve) return m_info->GetPositionMapper().ValueToPosition(value);
  return (value - m_minimum) * m_rangeScale;
}

double CParamViewerConfig::Denormalize(double normalized) const {
  if (m_logScale) {
    if (m_logFactor == 0.0) return m_minimum;
    return m_minimum * std::pow(m_ratio, normalized);
  }
  if (m_useParamCurve) return m_info->GetPositionMapper().PositionToValue(normalized);
  return normalized * (m_maximum - m_minimum) + m_minimum;
}

double CParamViewerConfig::Snap(double value) const {
  switch (m_info->GetType()) {
    case kReal:
      return value;
    case kBoolean:
    case kTwoState:
      // The nearer end, judged at the middle of the range (not at half its
      // width, which misjudges ranges that do not start at 0).
      return Objects::SnapParamValue(kBoolean, value, m_minimum, m_maximum);
    default:
      return Objects::SnapParamValue(kInteger, value, m_minimum, m_maximum);
  }
}

double CParamViewerConfig::ValueToPosition(double value, bool clamp) const {
  double p = m_inverseCurve->GetValue(Normalize(value));
  if (m_reverse) p = 1.0 - p;
  if (m_positionsCount != -1) p = SnapToSteps(p, m_viewPositionsCount);
  double position = p * m_zoom - m_zoomShift;
  if (clamp) position = std::max(std::min(position, 1.0), 0.0);
  return position;
}

double CParamViewerConfig::PositionToValue(double position) const {
  double p = (position + m_zoomShift) * m_inverseZoom;
  if (m_viewPositionsCount > 0) p = SnapToSteps(p, m_viewPositionsCount);
  if (m_reverse) p = 1.0 - p;
  return Snap(Denormalize(m_curve->GetValue(p)));
}

}  // namespace Vexlo::DataModel::Controls
