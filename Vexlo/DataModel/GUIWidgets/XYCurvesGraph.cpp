/*
 * Draws one curve's values against another's by sampling both at evenly spaced view positions from
 * 0 to 1. Draw sets up the surface and picks floating-point or whole-pixel points, then
 * DrawSamples evaluates the curves and emits dots or a joined line. Viewer changes and altered
 * settings invalidate the picture, while axis zoom and size changes fire the extra pixels event.
 * The viewer widget owns both curve viewers and the graphics that refer to them.
 */
#include "Vexlo/DataModel/GUIWidgets/XYCurvesGraph.h"

#include <cmath>
#include <vector>

#include "Vexlo/DataModel/GUIWidgets/PlotCoordinates.h"
#include "Vexlo/DataModel/GUIWidgets/PlotLines.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DFloatPair;
using Core::C2DPoint;
using PlotCoordinates::Real;
using PlotCoordinates::RoundHalfUp;

namespace {

// The count is a published, writable number: a skin or a user asking for
// two billion samples must not make a draw allocate for them.
constexpr int kMaxXYSamples = 1 << 20;

}  // namespace

CXYCurvesGraphics::CXYCurvesGraphics(const Controls::ICurveViewer& first, const Controls::ICurveViewer& second)
    : m_first(first), m_second(second) {
  // A change of the curve asks for a redraw, whereas a zoom or size change goes to the other
  // listener, since those two are the inputs of the extra pixel counts.
  for (const Controls::ICurveViewer* viewer : {&m_first, &m_second}) {
    viewer->GetChangedEvent().AddListener(m_changedListener);
    viewer->GetAxesZoomChangedEvent().AddListener(m_extraPixelsListener);
  }
  GetSizeChangedEvent().AddListener(m_extraPixelsListener);
}

CXYCurvesGraphics::~CXYCurvesGraphics() {
  for (const Controls::ICurveViewer* viewer : {&m_first, &m_second}) {
    viewer->GetChangedEvent().RemoveListenerAll(&m_changedListener);
    viewer->GetAxesZoomChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
  }
  GetSizeChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
}

void CXYCurvesGraphics::SetColor(const Graphics::CColor& color) {
  // Setting the same value again causes no redraw; the other setters keep the same rule.
  if (color == m_color)
    return;
  m_color = color;
  InvalidateAll();
}

void CXYCurvesGraphics::SetPenStyle(int style) {
  if (style == m_penStyle)
    return;
  m_penStyle = style;
  InvalidateAll();
}

void CXYCurvesGraphics::SetCurveStyle(int style) {
  if (style == m_curveStyle)
    return;
  m_curveStyle = style;
  InvalidateAll();
}

void CXYCurvesGraphics::SetAntiAlias(bool antiAlias) {
  if (antiAlias == m_antiAlias)
    return;
  m_antiAlias = antiAlias;
  InvalidateAll();
}

void CXYCurvesGraphics::SetPositionsCount(int count) {
  if (count == m_positionsCount)
    return;
  m_positionsCount = count;
  InvalidateAll();
}

double CXYCurvesGraphics::GetXExtraPixels() const {
  // A zoom of 1 gives 0 extra pixels; a zoom of 2.5 on a plot 200 wide gives 1.5 * 200 = 300.
  return (m_first.GetConstYViewerConfig().GetZoom() - 1.0) * GetSize().width;
}

double CXYCurvesGraphics::GetYExtraPixels() const {
  return (m_second.GetConstYViewerConfig().GetZoom() - 1.0) * GetSize().height;
}

// Both curves at the same view position t of their x axes; a sample where
// either is not finite is left out, and a joined curve breaks there.
template <class Point, class ToPoint>
void CXYCurvesGraphics::DrawSamples(Graphics::IDrawSurface& surface, int count, ToPoint toPoint) const {
  // Needs a count of at least 2, which Draw ensures, or this would divide by zero. Five samples
  // give a step of 0.25 and positions 0, 0.25, 0.5, 0.75 and 1.
  const double step = 1.0 / (count - 1);
  if (m_curveStyle == kCurve) {
    CBrokenLine<Point> line(surface, count);
    double t = 0.0;
    for (int i = 0; i < count; ++i, t += step) {
      const double a = m_first.GetViewValueAt(t, false), b = m_second.GetViewValueAt(t, false);
      if (std::isfinite(a) && std::isfinite(b))
        line.Add(toPoint(a, b));
      else
        line.Break();
    }
    line.Break();
    return;
  }
  std::vector<Point> points;
  points.reserve(count);
  double t = 0.0;
  for (int i = 0; i < count; ++i, t += step) {
    const double a = m_first.GetViewValueAt(t, false), b = m_second.GetViewValueAt(t, false);
    if (std::isfinite(a) && std::isfinite(b))
      points.push_back(toPoint(a, b));
  }
  if (!points.empty())
    surface.DrawPoints(points.data(), static_cast<int>(points.size()));
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  if (m_positionsCount <= 1)
    return;
  const int count = m_positionsCount < kMaxXYSamples ? m_positionsCount : kMaxXYSamples;
  const Core::C2DSize size = GetSize();
  // Values 0 and 1 land on the first and last pixel, hence the minus 1. Vertical places are
  // flipped because y grows downwards: at height 101, a value of 0.25 is drawn at 100 - 25 = 75.
  const double w1 = size.width - 1, h1 = size.height - 1;
  // Paired with RestoreState below, so the transparency and pen colour set here do not leak into
  // later drawing.
  surface.SaveState();
  surface.SetTransparent(true);
  surface.SetPenColor(m_color);
  if (m_antiAlias) {
    DrawSamples<C2DFloatPair>(surface, count, [&](double a, double b) {
      return C2DFloatPair(Real(a * w1), Real(h1 - b * h1));
    });
  } else {
    DrawSamples<C2DPoint>(surface, count, [&](double a, double b) {
      return C2DPoint(RoundHalfUp(a * w1), static_cast<int>(h1) - RoundHalfUp(b * h1));
    });
  }
  surface.RestoreState();
}

// The graphics keeps references to the two viewers and is declared after them, so it is built last
// and destroyed first, and can still remove its listeners from them. Keep that member order.
CXYCurvesViewer::CXYCurvesViewer(const Controls::IConstCaptureCurve& first, const Controls::IConstCaptureCurve& second)
    : m_first(first), m_second(second), m_graphics(m_first, m_second) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

CXYCurvesViewer::~CXYCurvesViewer() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
