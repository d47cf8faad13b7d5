/*
 * Paints a gradient into a strip one pixel thick and stretches it over the widget. Draw picks the
 * number of cells and RefreshStrip recolours them from the viewer configuration and the gradient,
 * so the setters and the configuration listener only have to invalidate.
 */
#include "Vexlo/DataModel/GUIWidgets/ColorScale.h"

#include <algorithm>

#include "Vexlo/DataModel/GUIWidgets/ColorPixels.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DRectangle;
using Core::C2DSize;

CColorScaleGraphics::CColorScaleGraphics(const Controls::IParamViewerConfig& config)
    : m_config(config), m_strip(C2DSize(0, 0), 32) {
  m_config.GetChangedEvent().AddListener(m_configListener);
}

CColorScaleGraphics::~CColorScaleGraphics() { m_config.GetChangedEvent().RemoveListenerAll(&m_configListener); }

void CColorScaleGraphics::SetLowColor(const Graphics::CColor& color) {
  m_gradient.SetStartColor(color);
  InvalidateAll();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CColor& color) {
  m_gradient.SetEndColor(color);
  InvalidateAll();
}

void CColorScaleGraphics::SetVertical(bool vertical) {
  if (vertical == m_vertical)
    return;
  m_vertical = vertical;
  InvalidateAll();
}

// Needs a count of at least 2, because the step divides by count - 1.
void CColorScaleGraphics::RefreshStrip(int count) const {
  const C2DSize size = GetSize();
  const C2DSize stripSize = m_strip.GetSize();
  if (m_vertical) {
    const int height = std::max(size.height, count);
    // The strip may stay longer than count; cells past count keep old colours, which is why Draw
    // limits its source rectangle to count cells.
    if (stripSize.height < height)
      m_strip.Resize(C2DSize(1, height));
  } else {
    const int width = std::max(size.width, count);
    if (stripSize.width < width)
      m_strip.Resize(C2DSize(width, 1));
  }
  const CColorPixels pixels(m_strip);
  if (pixels.Row(0) == nullptr)
    return;
  const Objects::IConstParamInfo& info = m_config.GetParamInfo();
  const double minimum = info.GetMinValue();
  const double range = info.GetMaxValue() - minimum;
  // Five cells give a step of 0.25; a vertical strip then runs 1.0, 0.75, 0.5, 0.25, 0.0 from row
  // 0 down.
  const double step = 1.0 / (count - 1);
  // The high end is at the top of a vertical strip.
  double position = m_vertical ? 1.0 : 0.0;
  for (int i = 0; i < count; ++i) {
    const double value = m_config.PositionToValue(position);
    // With a range of -60 to 0, a value of -15 gives 0.75. An empty range skips the division by
    // zero.
    const double u = range != 0.0 ? (value - minimum) / range : value - minimum;
    const uint32_t pixel = GradientPixel(m_gradient, u);
    if (m_vertical)
      pixels.Row(i)[0] = pixel;
    else
      pixels.Row(0)[i] = pixel;
    position += m_vertical ? -step : step;
  }
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  const C2DSize size = GetSize();
  const C2DRectangle destination(0, 0, size.width, size.height);
  int count = m_vertical ? size.height : size.width;
  // A stepped parameter shows one band per visible position.
  const double visible = m_config.GetVisiblePositionsCount();
  // -1 keeps one cell per pixel. Otherwise the count is rounded, 4.6 becoming 5, and clamped
  // before the cast so that it fits an int.
  if (visible != -1.0)
    count = static_cast<int>(std::clamp(visible + 0.5, 0.0, 65536.0));
  if (count > 1)
    RefreshStrip(count);
  surface.SaveState();
  surface.ClipToRect(destination);
  const C2DRectangle source = m_vertical ? C2DRectangle(0, 0, 1, count) : C2DRectangle(0, 0, count, 1);
  surface.StretchBitmap(m_strip, source, destination);
  surface.RestoreState();
}

CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info)
    : m_config(info), m_graphics(m_config) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

// Disconnects while the graphics still exist. They are destroyed before the configuration declared
// ahead of them, whose event their destructor still uses.
CGUIColorScaleViewer::~CGUIColorScaleViewer() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
