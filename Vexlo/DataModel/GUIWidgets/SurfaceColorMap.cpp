#include "Vexlo/DataModel/GUIWidgets/SurfaceColorMap.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/DataModel/GUIWidgets/ColorPixels.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DRectangle;
using Core::C2DSize;

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(const Controls::ISurfaceViewer& viewer)
    : m_viewer(viewer), m_cells(C2DSize(0, 0), 32) {
  m_viewer.GetChangedEvent().AddListener(m_changedListener);
  m_viewer.GetAxesZoomChangedEvent().AddListener(m_extraPixelsListener);
  GetSizeChangedEvent().AddListener(m_extraPixelsListener);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() {
  m_viewer.GetChangedEvent().RemoveListenerAll(&m_changedListener);
  m_viewer.GetAxesZoomChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
  GetSizeChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
}

void CGUISurfaceColorMapDrawer::SetLowColor(const Graphics::CColor& color) {
  if (color == m_low)
    return;
  m_low = color;
  m_gradient.SetStartColor(color);
  m_changed.Notify();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Graphics::CColor& color) {
  if (color == m_high)
    return;
  m_high = color;
  m_gradient.SetEndColor(color);
  m_changed.Notify();
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate) {
  if (rate == m_sampleRate)
    return;
  m_sampleRate = rate;
  m_changed.Notify();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool antiAlias) {
  if (antiAlias == m_antiAlias)
    return;
  m_antiAlias = antiAlias;
  m_changed.Notify();
}

void CGUISurfaceColorMapDrawer::SetVertical(int vertical) {
  if (vertical == m_vertical)
    return;
  m_vertical = vertical;
  InvalidateAll();
}

double CGUISurfaceColorMapDrawer::GetXExtraPixels() const {
  return (m_viewer.GetConstXViewerConfig().GetZoom() - 1.0) * GetSize().width;
}

double CGUISurfaceColorMapDrawer::GetYExtraPixels() const {
  return (m_viewer.GetConstYViewerConfig().GetZoom() - 1.0) * GetSize().height;
}

// One cell per visible position of a stepped axis, else the sample rate's
// share of the pixels.
int CGUISurfaceColorMapDrawer::CellsAlong(const Controls::IParamViewerConfig& axis, int pixels) const {
  const double visible = axis.GetVisiblePositionsCount();
  const double cells = visible != -1.0 ? std::trunc(visible + 0.5) : std::trunc(pixels * m_sampleRate);
  return ColorCellsLimit(cells);
}

// The value at the view position (u, v) is the value axis's position of
// the surface at the arguments the x and y axes map u and v to, as the
// viewer answers it; the arguments of each column and each row are mapped
// once per draw instead of once per cell.
void CGUISurfaceColorMapDrawer::FillCells(int cols, int rows) const {
  const CColorPixels pixels(m_cells);
  if (pixels.Row(0) == nullptr)
    return;
  // Each position is the sum of its steps.
  const auto arguments = [](std::vector<double>& out, int count, const Controls::IParamViewerConfig& axis) {
    out.resize(static_cast<size_t>(count));
    const double step = 1.0 / (count - 1);
    double position = 0.0;
    for (int i = 0; i < count; ++i, position += step)
      out[i] = axis.PositionToValue(position);
  };
  // Columns run along the surface's x, or its y when vertical.
  arguments(m_columnArguments, cols,
            m_vertical ? m_viewer.GetConstYViewerConfig() : m_viewer.GetConstXViewerConfig());
  arguments(m_rowArguments, rows, m_vertical ? m_viewer.GetConstXViewerConfig() : m_viewer.GetConstYViewerConfig());
  const Math::IBinaryFunction& function = m_viewer.GetSurface().GetValue();
  const Controls::IParamViewerConfig& values = m_viewer.GetConstZViewerConfig();
  // Row by row for the bitmap's sake; v grows toward the top.
  for (int r = 0; r < rows; ++r) {
    uint32_t* row = pixels.Row(rows - 1 - r);
    const double rowArgument = m_rowArguments[r];
    for (int c = 0; c < cols; ++c) {
      const double value = m_vertical ? function.GetValue(rowArgument, m_columnArguments[c])
                                      : function.GetValue(m_columnArguments[c], rowArgument);
      row[c] = GradientPixel(m_gradient, values.ValueToPosition(value, true));
    }
  }
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  const C2DSize size = GetSize();
  const int nx = CellsAlong(m_viewer.GetConstXViewerConfig(), size.width);
  const int ny = CellsAlong(m_viewer.GetConstYViewerConfig(), size.height);
  const int cols = m_vertical ? ny : nx, rows = m_vertical ? nx : ny;
  const C2DSize cellsSize = m_cells.GetSize();
  if (cellsSize.width < std::max(size.width, cols) || cellsSize.height < std::max(size.height, rows))
    m_cells.Resize(C2DSize(std::max(size.width, cols), std::max(size.height, rows)));
  if (cols > 1 && rows > 1)
    FillCells(cols, rows);
  surface.StretchBitmap(m_cells, C2DRectangle(0, 0, cols, rows), C2DRectangle(0, 0, size.width, size.height));
}

CGUISurfaceColorMap::CGUISurfaceColorMap(const Controls::IConstCaptureSurface& surface)
    : m_viewer(surface), m_drawer(m_viewer) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

CGUISurfaceColorMap::~CGUISurfaceColorMap() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
