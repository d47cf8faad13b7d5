/*
 * Samples a curve through its viewer at each draw and renders it as a line or as bars. Draw works
 * out the sample count and step from the axis configuration, then hands over to one of four
 * routines: line or bars, in whole or real coordinates. These share a small frame that maps curve
 * position and value to pixels, so none of them handles orientation itself. Changes to the viewer
 * or to a drawing setting only invalidate, while size and zoom changes are passed on through a
 * separate event.
 */
#include "Vexlo/DataModel/GUIWidgets/CurveGraph.h"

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

// Far more samples than any screen shows; a skin's sample rate cannot make
// a draw ask for more.
constexpr double kMaxCurveSamples = 1 << 20;

// The geometry of one draw: "along" is the curve's x axis (the width, or
// the height of a vertical graph), "across" the value axis.
struct CCurveFrame {
  bool vertical;
  int alongLength;  // W, or H when vertical
  int along1;       // alongLength - 1
  int across1;      // H - 1, or W - 1 when vertical

  // Values grow toward the top of a horizontal graph and to the right of a
  // vertical one, whose x runs down from the top.
  C2DPoint Pixel(int along, int across) const {
    return vertical ? C2DPoint(across, along) : C2DPoint(along, across1 - across);
  }
  C2DFloatPair RealPixel(double along, double across) const {
    return vertical ? C2DFloatPair(Real(across), Real(along)) : C2DFloatPair(Real(along), Real(across1 - across));
  }
};

// A horizontal 200 x 101 graph has along1 199 and across1 100, so a value of 0.25 lies 25 pixels
// up, at y 75. Turned vertical, along1 is 100 and across1 199.
CCurveFrame FrameOf(const Core::C2DSize& size, bool vertical) {
  return vertical ? CCurveFrame{true, size.height, size.height - 1, size.width - 1}
                  : CCurveFrame{false, size.width, size.width - 1, size.height - 1};
}

}  // namespace

// Size and axis zoom share one listener because the extra pixels are computed from both.
CCurveGraphics::CCurveGraphics(const Controls::ICurveViewer& viewer) : m_viewer(viewer) {
  m_viewer.GetChangedEvent().AddListener(m_changedListener);
  GetSizeChangedEvent().AddListener(m_extraPixelsListener);
  m_viewer.GetAxesZoomChangedEvent().AddListener(m_extraPixelsListener);
}

// The viewer outlives the graphics, so its events must not keep pointers to these member
// listeners.
CCurveGraphics::~CCurveGraphics() {
  m_viewer.GetChangedEvent().RemoveListenerAll(&m_changedListener);
  GetSizeChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
  m_viewer.GetAxesZoomChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
}

// Like the other setters here, returns early on an unchanged value to avoid a needless repaint.
void CCurveGraphics::SetColor(const Graphics::CColor& color) {
  if (color == m_color)
    return;
  m_color = color;
  InvalidateAll();
}

void CCurveGraphics::SetPenStyle(int style) {
  if (style == m_penStyle)
    return;
  m_penStyle = style;
  InvalidateAll();
}

void CCurveGraphics::SetBarGraph(bool bars) {
  if (bars == m_barGraph)
    return;
  m_barGraph = bars;
  InvalidateAll();
}

void CCurveGraphics::SetSampleRate(float rate) {
  if (rate == m_sampleRate)
    return;
  m_sampleRate = rate;
  InvalidateAll();
}

void CCurveGraphics::SetAntiAlias(bool antiAlias) {
  if (antiAlias == m_antiAlias)
    return;
  m_antiAlias = antiAlias;
  InvalidateAll();
}

// A zoom of 3 on a widget 200 wide gives 400 extra pixels; a zoom of 1 gives none.
double CCurveGraphics::GetXExtraPixels() const {
  return (m_viewer.GetConstXViewerConfig().GetZoom() - 1.0) * GetSize().width;
}

double CCurveGraphics::GetYExtraPixels() const {
  return (m_viewer.GetConstYViewerConfig().GetZoom() - 1.0) * GetSize().height;
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  const Core::C2DSize size = GetSize();
  if (size.width < 1 || size.height < 1)
    return;
  // -1 stands for a continuous axis, sampled by the sample rate; any other value is the number of
  // positions to show, without its fraction.
  const double visible = std::trunc(m_viewer.GetConstXViewerConfig().GetVisiblePositionsCount());
  int count;
  double dx, dy;
  if (visible == -1.0) {
    const int along = m_viewer.IsVertical() ? size.height : size.width;
    // 200 pixels at a rate of 0.5 give 100 samples, 2 pixels apart. The limit is applied before
    // the cast, so a huge rate cannot overflow the int.
    count = static_cast<int>(std::fmin(std::trunc(along * m_sampleRate + 0.5), kMaxCurveSamples));
    dx = dy = m_sampleRate != 0.0f ? 1.0 / m_sampleRate : 0.0;
  } else {
    // A single position has no spacing: the divisions below would be by zero.
    if (visible < 2.0)
      return;
    count = static_cast<int>(std::fmin(visible, kMaxCurveSamples));
    // Positions are spread from edge to edge: 5 of them over 201 pixels lie 200 / 4 = 50 apart.
    dx = (size.width - 1.0) / (visible - 1.0);
    dy = (size.height - 1.0) / (visible - 1.0);
  }
  // Written as a negation so that a NaN step is refused too. A zero or negative rate also ends
  // here, before a loop could run without advancing.
  if (!(dx > 0.0 && dy > 0.0 && count > 1))
    return;
  surface.SetTransparent(true);
  surface.SetPenColor(m_color);
  const int length = m_viewer.IsVertical() ? size.height : size.width;
  // Bars step along the length whatever the sample count: no finer than
  // the sample limit either.
  const double step = std::fmax(m_viewer.IsVertical() ? dy : dx, length / kMaxCurveSamples);
  if (m_barGraph)
    m_antiAlias ? DrawBarsReal(surface, step) : DrawBars(surface, step);
  else
    m_antiAlias ? DrawLineReal(surface, count, step) : DrawLine(surface, count, step);
}

// The sample positions are accumulated by repeated addition of the step,
// so their rounding follows that sum.
void CCurveGraphics::DrawLine(Graphics::IDrawSurface& surface, int count, double step) const {
  const CCurveFrame frame = FrameOf(GetSize(), m_viewer.IsVertical());
  CBrokenLine<C2DPoint> line(surface, count);
  double along = 0.0, lastAlong = 0.0;
  bool lastDrawn = false;
  C2DPoint last;
  for (int i = 0; i < count; ++i, along += step) {
    // Dividing by along1 rather than the length puts the last pixel at exactly 1.0.
    const double value = m_viewer.GetViewValueAt(along / frame.along1, false);
    lastAlong = along;
    lastDrawn = std::isfinite(value);
    // A value that is not finite adds no point and breaks the line. Since lastDrawn is then false,
    // the closing segment below cannot start from an outdated point.
    if (!lastDrawn) {
      line.Break();
      continue;
    }
    last = frame.Pixel(RoundHalfUp(along), RoundHalfUp(value * frame.across1));
    line.Add(last);
  }
  line.Break();
  // The line always reaches the far edge.
  if (lastAlong < frame.along1 && lastDrawn) {
    // With 200 pixels at a rate of 0.5 the last sample is at 198, so one more segment joins it to
    // the value at 1.0, drawn at 199.
    const double value = m_viewer.GetViewValueAt(1.0, false);
    if (std::isfinite(value))
      surface.DrawLine(last, frame.Pixel(frame.along1, RoundHalfUp(value * frame.across1)));
  }
}

// The same walk as DrawLine, but neither position nor value is rounded before reaching the frame.
void CCurveGraphics::DrawLineReal(Graphics::IDrawSurface& surface, int count, double step) const {
  const CCurveFrame frame = FrameOf(GetSize(), m_viewer.IsVertical());
  CBrokenLine<C2DFloatPair> line(surface, count);
  double along = 0.0, lastAlong = 0.0;
  bool lastDrawn = false;
  C2DFloatPair last;
  for (int i = 0; i < count; ++i, along += step) {
    const double value = m_viewer.GetViewValueAt(along / frame.along1, false);
    lastAlong = along;
    lastDrawn = std::isfinite(value);
    if (!lastDrawn) {
      line.Break();
      continue;
    }
    last = frame.RealPixel(along, value * frame.across1);
    line.Add(last);
  }
  line.Break();
  if (lastAlong < frame.along1 && lastDrawn) {
    const double value = m_viewer.GetViewValueAt(1.0, false);
    if (std::isfinite(value))
      surface.DrawLine(last, frame.RealPixel(frame.along1, value * frame.across1));
  }
}

// Bars grow from the curve's default value, not from the bottom; their
// count follows from the step and the length, not from the samples.
void CCurveGraphics::DrawBars(Graphics::IDrawSurface& surface, double step) const {
  const CCurveFrame frame = FrameOf(GetSize(), m_viewer.IsVertical());
  const int base = RoundHalfUp(m_viewer.GetConstYViewerConfig().GetDefaultPosition(false) * frame.across1);
  // A length of 200 with a step of 2 gives 100 bars, at 0 to 198.
  for (double along = 0.0; along < frame.alongLength; along += step) {
    const int at = RoundHalfUp(along);
    // Samples at the rounded pixel, not at the accumulated sum, so the bar shows the curve's value
    // for the very column it is drawn in.
    const double value = m_viewer.GetViewValueAt(static_cast<double>(at) / frame.along1, false);
    if (!std::isfinite(value))
      continue;
    const int end = RoundHalfUp(value * frame.across1);
    // A bar that rounds to no length draws nothing, not even a dot on the base line.
    if (end != base)
      surface.DrawLine(frame.Pixel(at, base), frame.Pixel(at, end));
  }
}

// Unlike DrawBars, samples at the unrounded position, and skips a bar only when its end equals the
// base as a float.
void CCurveGraphics::DrawBarsReal(Graphics::IDrawSurface& surface, double step) const {
  const CCurveFrame frame = FrameOf(GetSize(), m_viewer.IsVertical());
  const double defaultPosition = m_viewer.GetConstYViewerConfig().GetDefaultPosition(false);
  const float base = Real(defaultPosition * frame.across1);
  for (double along = 0.0; along < frame.alongLength; along += step) {
    const float at = static_cast<float>(along);
    const double value = m_viewer.GetViewValueAt(at / frame.along1, false);
    if (!std::isfinite(value))
      continue;
    const float end = Real(value * frame.across1);
    if (end != base)
      surface.DrawLine(frame.RealPixel(at, base), frame.RealPixel(at, end));
  }
}

bool CCurveGraphics::HitTest(const C2DPoint& point) const {
  const Core::C2DSize size = GetSize();
  const double w1 = size.width - 1, h1 = size.height - 1;
  const double value = m_viewer.GetViewValueAt(point.x / w1, false);
  if (!std::isfinite(value))
    return false;
  // Rows count downward, so the value is flipped: with a height of 101, 0.75 lies on row 25.
  const int curveY = RoundHalfUp(h1 * (1.0 - value));
  if (m_barGraph) {
    const int base = RoundHalfUp(h1 * (1.0 - m_viewer.GetConstYViewerConfig().GetDefaultPosition(false)));
    // Above the base a hit runs from the curve down to the base: with base 100 and curve 25, rows
    // 25 to 99. From the base on down it runs to the curve: with base 50 and curve 80, rows 50 to
    // 80.
    return point.y < base ? point.y >= curveY : point.y <= curveY;
  }
  // A band of four rows: for a curve at row 40, rows 38 to 41.
  return curveY - 2 <= point.y && point.y < curveY + 2;
}

CGUICurveViewer::CGUICurveViewer(const Controls::IConstCaptureCurve& curve) : m_viewer(curve), m_graphics(m_viewer) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

// Disconnects before the members go; the graphics are then destroyed ahead of the viewer, whose
// events their destructor still needs.
CGUICurveViewer::~CGUICurveViewer() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
