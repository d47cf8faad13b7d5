/*
 * Evaluates a surface in view coordinates and merges the events of the surface and its three axes
 * into one set of signals.
 */
#include "Vexlo/DataModel/Controls/SurfaceViewer.h"

namespace Vexlo::DataModel::Controls {

CSurfaceViewer::CSurfaceViewer(const IConstCaptureSurface& surface)
    : m_surface(&surface),
      m_x(surface.GetInfo().GetXInfo()),
      m_y(surface.GetInfo().GetYInfo()),
      m_z(surface.GetInfo().GetZInfo()) {
  m_signals.WatchAxis(m_x);
  m_signals.WatchAxis(m_y);
  m_signals.WatchAxis(m_z);
  m_signals.WatchObject(*m_surface);
  // Unwatches the surface before watching it again, so each listener stays attached once.
  SetSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer() {
  m_signals.UnwatchAxis(m_x);
  m_signals.UnwatchAxis(m_y);
  m_signals.UnwatchAxis(m_z);
  m_signals.UnwatchObject(*m_surface);
}

double CSurfaceViewer::GetViewValueAt(double x, double y, bool clamp) const {
  // The function works in parameter values, so x and y are mapped back first; only the result
  // becomes a position, on the value axis.
  const double value = m_surface->GetValue().GetValue(m_x.PositionToValue(x), m_y.PositionToValue(y));
  return m_z.ValueToPosition(value, clamp);
}

void CSurfaceViewer::ResetPositionsCounts() {
  m_x.ResetPositionsCount();
  m_y.ResetPositionsCount();
  m_z.ResetPositionsCount();
}

void CSurfaceViewer::SetSurface(const IConstCaptureSurface& surface) {
  m_signals.UnwatchObject(*m_surface);
  m_surface = &surface;
  m_signals.WatchObject(*m_surface);
  m_x.SetParamInfo(surface.GetInfo().GetXInfo());
  m_y.SetParamInfo(surface.GetInfo().GetYInfo());
  m_z.SetParamInfo(surface.GetInfo().GetZInfo());
  // Sent last, when the surface and all three axis descriptions belong together.
  m_signals.NotifyChanged();
}

}  // namespace Vexlo::DataModel::Controls
