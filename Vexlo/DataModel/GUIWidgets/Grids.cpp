/*
 * Draws vertical and horizontal lines that step outward in both directions from the default
 * position of each axis. No line position is stored: each Draw asks the two configurations for
 * their position count and default position and derives the pixels from them and the current size.
 * A change in a configuration therefore only has to invalidate the graphics, while size and zoom
 * changes are passed on through a separate event for the extra pixels. The two widgets own what
 * the configurations come from and connect the graphics for as long as they live.
 */
#include "Vexlo/DataModel/GUIWidgets/Grids.h"

#include <cmath>

#include "Vexlo/DataModel/GUIWidgets/PlotCoordinates.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DPoint;
using PlotCoordinates::RoundHalfUp;

// Sets the surface's pen only when the kind of line changes.
class CGridGraphics::CPens {
 public:
  CPens(const CGridGraphics& grid, Graphics::IDrawSurface& surface) : m_grid(grid), m_surface(surface) {}
  // Relies on nothing else changing the pen colour of this surface while the object lives, so Draw
  // makes a new one for each pass.
  void Use(EPen pen) {
    if (pen == m_current)
      return;
    m_current = pen;
    m_surface.SetPenColor(pen == kMainPen ? m_grid.m_color
                                          : (pen == kOriginPen ? m_grid.m_originColor : m_grid.m_subdivColor));
  }

 private:
  const CGridGraphics& m_grid;
  Graphics::IDrawSurface& m_surface;
  // No line is drawn with kNoPen, so the first Use sets the colour whatever the surface had
  // before.
  EPen m_current = kNoPen;
};

CGridGraphics::CGridGraphics(const Controls::IParamViewerConfig& x, const Controls::IParamViewerConfig& y)
    : m_x(x), m_y(y) {
  m_x.GetChangedEvent().AddListener(m_changedListener);
  m_y.GetChangedEvent().AddListener(m_changedListener);
  // The extra pixels depend on both size and zoom, so one command listens to all three sources.
  GetSizeChangedEvent().AddListener(m_extraPixelsListener);
  m_x.GetZoomChangedEvent().AddListener(m_extraPixelsListener);
  m_y.GetZoomChangedEvent().AddListener(m_extraPixelsListener);
}

// The commands are members and the events of the configurations outlive this object, so each
// registration is undone here, before the commands are destroyed.
CGridGraphics::~CGridGraphics() {
  m_x.GetChangedEvent().RemoveListenerAll(&m_changedListener);
  m_y.GetChangedEvent().RemoveListenerAll(&m_changedListener);
  GetSizeChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
  m_x.GetZoomChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
  m_y.GetZoomChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
}

template <class T>
void CGridGraphics::Store(T& field, const T& value) {
  // Setting an equal value causes no repaint.
  if (field == value)
    return;
  field = value;
  InvalidateAll();
}

void CGridGraphics::SetXLinesEnabled(bool enabled) { Store(m_xLines, enabled); }
void CGridGraphics::SetYLinesEnabled(bool enabled) { Store(m_yLines, enabled); }
void CGridGraphics::SetColor(const Graphics::CColor& color) { Store(m_color, color); }
void CGridGraphics::SetPenStyle(int style) { Store(m_penStyle, style); }
void CGridGraphics::SetOriginColor(const Graphics::CColor& color) { Store(m_originColor, color); }
void CGridGraphics::SetOriginPenStyle(int style) { Store(m_originPenStyle, style); }
void CGridGraphics::SetSubdivColor(const Graphics::CColor& color) { Store(m_subdivColor, color); }
void CGridGraphics::SetSubdivPenStyle(int style) { Store(m_subdivPenStyle, style); }
void CGridGraphics::SetXSubdivCount(int count) { Store(m_xSubdivisions, count); }
void CGridGraphics::SetYSubdivCount(int count) { Store(m_ySubdivisions, count); }

// The width that zooming adds to the visible one: at zoom 2.5 and width 200 this is 1.5 * 200 =
// 300, and at zoom 1 it is 0.
double CGridGraphics::GetXExtraPixels() const { return (m_x.GetZoom() - 1.0) * GetSize().width; }

double CGridGraphics::GetYExtraPixels() const { return (m_y.GetZoom() - 1.0) * GetSize().height; }

// The region is ignored, so the whole grid is drawn each time. The order matters where lines
// cross: horizontal lines cover vertical ones, and the vertical origin line covers both.
void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  const Core::C2DSize size = GetSize();
  if (size.width < 1 || size.height < 1)
    return;
  surface.SaveState();
  surface.SetTransparent(true);
  CPens pens(*this, surface);
  double nx = m_x.GetVisiblePositionsCount();
  // A count of -1 is replaced by the size in pixels. With width 101 the step becomes 1/100 of 100
  // pixels, which is one main line per pixel column.
  if (nx == -1.0)
    nx = size.width;
  double ny = m_y.GetVisiblePositionsCount();
  if (ny == -1.0)
    ny = size.height;
  // The step is 1 / (count - 1), so a count of 1 or less has no usable spacing.
  if (nx > 1.0 && m_xLines)
    DrawVerticalLines(surface, pens, nx);
  if (ny > 1.0 && m_yLines)
    DrawHorizontalLines(surface, pens, ny);
  // Last, so that it lies over every other line; also for an axis that
  // shows less than two positions.
  const double origin = m_x.GetDefaultPosition(false);
  // A default position that is not finite cannot be turned into a column, so the origin line is
  // then left out.
  if (nx > 0.0 && m_xLines && std::isfinite(origin)) {
    const int column = RoundHalfUp(origin * (size.width - 1));
    pens.Use(kOriginPen);
    surface.DrawLine(C2DPoint(column, 0), C2DPoint(column, size.height));
  }
  surface.RestoreState();
}

// Main lines at the positions o + k s on both sides of the default o, each
// preceded by the subdivisions of the interval between it and the line
// before it; the first position past an edge still gets the subdivisions
// that fall inside.
void CGridGraphics::DrawVerticalLines(Graphics::IDrawSurface& surface, CPens& pens, double count) const {
  const Core::C2DSize size = GetSize();
  const int w1 = size.width - 1;
  // Positions run from 0 to 1 over w1 pixels, and count positions enclose count - 1 intervals.
  // With width 101, count 11 and origin 0.5 the step is 0.1, giving main lines at 60, 70, 80, 90
  // and 100 to the right and 40 down to 0 to the left.
  const double step = 1.0 / (count - 1.0);
  const double origin = m_x.GetDefaultPosition(false);
  // A zero or NaN step would never carry the loops toward an edge. The negated comparison refuses
  // NaN as well.
  if (!std::isfinite(origin) || !(step > 0.0))
    return;
  const int subdivisions = m_xSubdivisions;
  auto line = [&](int column, EPen pen) {
    pens.Use(pen);
    surface.DrawLine(C2DPoint(column, 0), C2DPoint(column, size.height));
  };
  // Distance in pixels from a main line back toward the origin. It is rounded apart from the
  // line's own column, so the pattern is the same in each interval: step 0.1, 4 subdivisions and
  // w1 100 give 2, 4, 6 and 8.
  auto subdivisionOffset = [&](int k) { return RoundHalfUp((k * step / (subdivisions + 1)) * w1); };
  for (int i = 1;; ++i) {
    // Computed from the origin each time instead of adding up steps, so rounding errors do not
    // accumulate.
    const int column = RoundHalfUp(w1 * (origin + i * step));
    for (int k = 1; k <= subdivisions; ++k)
      if (const int at = column - subdivisionOffset(k); column < size.width || at < size.width)
        line(at, kSubdivPen);
    // Tested only after the subdivisions. With width 101, step 0.1, origin 0.55 and one
    // subdivision, the main line at 105 is outside, but its subdivision at 100 is still drawn.
    if (column >= size.width)
      break;
    line(column, kMainPen);
  }
  for (int i = 1;; ++i) {
    const int column = RoundHalfUp(w1 * (origin - i * step));
    for (int k = 1; k <= subdivisions; ++k)
      if (const int at = column + subdivisionOffset(k); column >= 0 || at >= 0)
        line(at, kSubdivPen);
    if (column < 0)
      break;
    line(column, kMainPen);
  }
}

void CGridGraphics::DrawHorizontalLines(Graphics::IDrawSurface& surface, CPens& pens, double count) const {
  const Core::C2DSize size = GetSize();
  const int h1 = size.height - 1;
  const double step = 1.0 / (count - 1.0);
  const double origin = m_y.GetDefaultPosition(false);
  if (!std::isfinite(origin) || !(step > 0.0))
    return;
  const int subdivisions = m_ySubdivisions;
  auto line = [&](int row, EPen pen) {
    pens.Use(pen);
    surface.DrawLine(C2DPoint(0, row), C2DPoint(size.width, row));
  };
  // View position 1 is at the top.
  auto rowOf = [&](double position) { return h1 - RoundHalfUp(h1 * position); };
  auto subdivisionOffset = [&](int k) { return RoundHalfUp((k * step / (subdivisions + 1)) * h1); };
  // Drawn before the other horizontal lines, and only for a count above 1, unlike the vertical
  // origin line, which Draw adds itself.
  line(rowOf(origin), kOriginPen);
  for (int i = 1;; ++i) {
    // Rows shrink as positions grow, so this loop runs to the top edge and adds the subdivision
    // offset to get back toward the origin, where the vertical code subtracts it.
    const int row = rowOf(origin + i * step);
    for (int k = 1; k <= subdivisions; ++k)
      if (const int at = row + subdivisionOffset(k); row >= 0 || at >= 0)
        line(at, kSubdivPen);
    if (row < 0)
      break;
    line(row, kMainPen);
  }
  for (int i = 1;; ++i) {
    const int row = rowOf(origin - i * step);
    for (int k = 1; k <= subdivisions; ++k)
      if (const int at = row - subdivisionOffset(k); row < size.height || at < size.height)
        line(at, kSubdivPen);
    if (row >= size.height)
      break;
    line(row, kMainPen);
  }
}

// m_graphics keeps references to m_x and m_y. They are declared before it, so they are built first
// and still exist when its destructor removes its listeners.
CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y)
    : m_x(x), m_y(y), m_graphics(m_x, m_y) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

// Done here because m_graphics is already destroyed when the base class destructor runs.
CGUIGrid::~CGUIGrid() { DisconnectGraphics(); }

// The grid reads the viewer's own axis configurations, so m_viewer has to be declared before
// m_graphics.
CGUICurveGridViewer::CGUICurveGridViewer(const Controls::IConstCaptureCurve& curve)
    : m_viewer(curve), m_graphics(m_viewer.GetConstXViewerConfig(), m_viewer.GetConstYViewerConfig()) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
