/*
 * Reads a borrowed curve through two axis configurations and sends changes of the curve and both
 * axes out through one shared signals member.
 */
#include "Vexlo/DataModel/Controls/CurveViewer.h"

namespace Vexlo::DataModel::Controls {

CCurveViewer::CCurveViewer(const IConstCaptureCurve& curve)
    : m_curve(&curve), m_x(curve.GetInfo().GetXInfo()), m_y(curve.GetInfo().GetYInfo()) {
  m_signals.WatchAxis(m_x);
  m_signals.WatchAxis(m_y);
  // SetCurve starts by unwatching the current curve, so the curve must already be watched when the
  // constructor calls it.
  m_signals.WatchObject(*m_curve);
  SetCurve(curve);
}

CCurveViewer::~CCurveViewer() {
  m_signals.UnwatchAxis(m_x);
  m_signals.UnwatchAxis(m_y);
  m_signals.UnwatchObject(*m_curve);
}

void CCurveViewer::SetVertical(bool vertical) {
  if (vertical == m_vertical) return;
  m_vertical = vertical;
  m_signals.NotifyConfigChanged();
}

// Goes from x position to x value, through the curve, then to a y position; clamp affects just the
// last mapping.
double CCurveViewer::GetViewValueAt(double x, bool clamp) const {
  const double value = m_curve->GetValue().GetValue(m_x.PositionToValue(x));
  return m_y.ValueToPosition(value, clamp);
}

void CCurveViewer::ResetPositionsCounts() {
  m_x.ResetPositionsCount();
  m_y.ResetPositionsCount();
}

void CCurveViewer::SetCurve(const IConstCaptureCurve& curve) {
  m_signals.UnwatchObject(*m_curve);
  m_curve = &curve;
  m_signals.WatchObject(*m_curve);
  m_x.SetParamInfo(curve.GetInfo().GetXInfo());
  m_y.SetParamInfo(curve.GetInfo().GetYInfo());
  m_signals.NotifyChanged();
}

}  // namespace Vexlo::DataModel::Controls
