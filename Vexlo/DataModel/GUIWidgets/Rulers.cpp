/*
 * Draws an axis as value labels by moving one scratch parameter, with one text viewer and drawer,
 * from position to position. Draw picks the positions from the configuration, and DrawLabel turns
 * each into a value, its text and a pixel offset. Configuration changes cause a repaint, and
 * positions are worked out afresh in each draw.
 */
#include "Vexlo/DataModel/GUIWidgets/Rulers.h"

#include <cmath>

#include "Vexlo/DataModel/GUIWidgets/PlotCoordinates.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DSize;
using Core::C2DVector;
using PlotCoordinates::RoundHalfUp;

CGUIRulerGraphics::CGUIRulerGraphics(const Controls::IParamViewerConfig& config)
    : m_config(config), m_textViewer(m_label), m_textDrawer(m_textViewer) {
  m_textDrawer.SetTransparent(true);
  m_textDrawer.SetAutoSize(true);
  m_config.GetChangedEvent().AddListener(m_configListener);
}

CGUIRulerGraphics::~CGUIRulerGraphics() { m_config.GetChangedEvent().RemoveListenerAll(&m_configListener); }

void CGUIRulerGraphics::SetTextColor(const Graphics::CColor& color) {
  if (color.ToPacked() == m_textDrawer.GetTextColor())
    return;
  m_textDrawer.SetTextColor(color);
  InvalidateAll();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font) {
  m_textDrawer.SetFont(font);
  InvalidateAll();
}

void CGUIRulerGraphics::SetVertical(bool vertical) {
  if (vertical == m_vertical)
    return;
  m_vertical = vertical;
  InvalidateAll();
}

void CGUIRulerGraphics::SetMargin(int margin) {
  if (margin == m_margin)
    return;
  m_margin = margin;
  InvalidateAll();
}

void CGUIRulerGraphics::SetTextCentered(bool centered) {
  if (centered == m_centered)
    return;
  m_centered = centered;
  InvalidateAll();
}

void CGUIRulerGraphics::FitSizeToText() {
  // Setting the format again makes the drawer measure its text again.
  m_textDrawer.SetTextFormat(m_textDrawer.GetTextFormat());
  const int height = m_textDrawer.GetSize().height;
  if (height >= 1)
    SetSize(C2DSize(GetSize().width, height));
}

// Labels counted outward from the default value, like the grid lines, over
// the visible window with half a step of tolerance at each end.
void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  surface.SetTransparent(true);
  double count = m_config.GetVisiblePositionsCount();
  // A count of -1 stands for an axis without steps; the width in pixels then serves as the count.
  if (count == -1.0)
    count = GetSize().width;
  // One position would make the step below divide by zero.
  if (count <= 1.0)
    return;
  m_label.GetInfo().SetFrom(m_config.GetParamInfo());
  const double step = 1.0 / (count - 1.0);
  const double origin = m_config.GetDefaultPosition(false);
  if (!std::isfinite(origin))
    return;
  // Stays true until a label is drawn, so if the default lies above the window the second loop
  // does the text refresh.
  bool first = true;
  // With 5 positions and a default at 0.5 the step is 0.25: this loop draws 0.5, 0.75 and 1, the
  // next one 0.25 and 0. The half step keeps an end label that rounding pushed slightly past 1.
  for (int i = 0;; ++i) {
    const double position = origin + i * step;
    if (!(position <= 1.0 + step / 2))
      break;
    DrawLabel(surface, position, first);
    first = false;
  }
  for (int i = 1;; ++i) {
    const double position = origin - i * step;
    if (!(position >= -step / 2))
      break;
    DrawLabel(surface, position, first);
    first = false;
  }
}

void CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& surface, double position, bool first) const {
  m_label.SetValue(m_config.PositionToValue(position));
  // The text is current even when the value did not change.
  if (first)
    m_textViewer.Update();
  const C2DSize size = GetSize();
  // Read after the value is set, as the auto-sized drawer takes its size from the text.
  const C2DSize label = m_textDrawer.GetSize();
  C2DVector at;
  if (m_vertical) {
    at.x = size.width - 1 - label.width;
    // Pixel y grows downward, so position 0 is at the bottom: height 101, margin 10 and position
    // 0.25 give 100 - 10 - 20 = 70.
    at.y = size.height - 1 - m_margin - RoundHalfUp((size.height - 1 - 2 * m_margin) * position);
    if (m_centered)
      at.y -= label.height / 2;
  } else {
    at.x = m_margin + RoundHalfUp((size.width - 1 - 2 * m_margin) * position);
    if (m_centered)
      at.x -= label.width / 2;
  }
  surface.Translate(at);
  m_textDrawer.Draw(surface, nullptr);
  surface.Translate(C2DVector(-at.x, -at.y));
}

// The configuration is declared before the graphics, which subscribes to it when built and
// unsubscribes when destroyed.
CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : m_config(info), m_graphics(m_config) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

CGUIRuler::~CGUIRuler() { DisconnectGraphics(); }

CGUIXCurveRuler::CGUIXCurveRuler(const Controls::IConstCaptureCurve& curve)
    : m_viewer(curve), m_graphics(m_viewer.GetConstXViewerConfig()) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

CGUIXCurveRuler::~CGUIXCurveRuler() { DisconnectGraphics(); }

CGUIYCurveRuler::CGUIYCurveRuler(const Controls::IConstCaptureCurve& curve)
    : m_viewer(curve), m_graphics(m_viewer.GetConstYViewerConfig()) {
  m_graphics.SetVertical(true);
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

CGUIYCurveRuler::~CGUIYCurveRuler() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
