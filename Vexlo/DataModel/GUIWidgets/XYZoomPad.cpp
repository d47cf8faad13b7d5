/*
 * Turns a rectangle dragged on the pad into new zoom and offset values, and outlines it meanwhile.
 * A left press opens the gestures of the four zoom and offset controls, drag events stretch the
 * outline, and the release writes the values, closes the gestures and collapses the outline to
 * zero size. A reset takes the same controls through begin, reset and end instead. The mouse
 * control keeps the state between events and reaches the graphics and controls through the pad.
 */
#include "Vexlo/DataModel/GUIWidgets/XYZoomPad.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// The rectangle between two corners, with a size that is never negative.
C2DRectangle Between(const C2DPoint& a, const C2DPoint& b) {
  // A drag may run in either direction: corners (30, 10) and (10, 40) give origin (10, 10) and
  // size 20 by 30.
  return C2DRectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

int Truncated(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const {
  surface.SaveState();
  surface.Translate(Core::C2DVector(m_position.x, m_position.y));
  m_outline.Draw(surface, region);
  surface.RestoreState();
}

void CGUIXYZoomSelectorGraphics::SetSelection(const C2DPoint& position, const C2DSize& size) {
  // Taken before the members change, or the area to clear would be lost.
  const C2DRectangle old = GetSelection();
  if (position.x == m_position.x && position.y == m_position.y && size.IsEqualTo(m_outline.GetSize()))
    return;
  m_position = position;
  m_outline.SetSize(size);
  // The outline covers its last row and column too.
  const auto grown = [](const C2DRectangle& r) {
    return C2DRectangle(r.origin.x, r.origin.y, r.size.width + 1, r.size.height + 1);
  };
  GetInvalidateEvent().Notify(grown(old));
  GetInvalidateEvent().Notify(grown(GetSelection()));
}

void CGUIXYZoomSelectorGraphics::SetColor(const Graphics::CColor& color) {
  if (color == m_outline.GetColor())
    return;
  m_outline.SetColor(color);
  GetInvalidateEvent().Notify(GetSelection());
}

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next, CGUIXYZoomSelector& pad)
    : CMouseCoordinatesMouseControl(next, pad.GetSelectorGraphics(), pad.GetXPositionControl(),
                                    pad.GetYPositionControl()),
      m_pad(pad) {}

template <class Operation>
void CGUIXYZoomSelectorMouseControl::ForEachZoomControl(Operation operation) {
  operation(m_pad.GetXZoomControl());
  operation(m_pad.GetYZoomControl());
  operation(m_pad.GetXOffsetControl());
  operation(m_pad.GetYOffsetControl());
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (event.IsModifierKeyDown(m_resetModifier)) {
    // Separate passes open all four gestures before the first value changes and close them after
    // the last. No drag starts here, so the release that follows applies no zoom unless one was
    // already under way.
    ForEachZoomControl([](Controls::IParamControl& c) { c.BeginCapture(); });
    ForEachZoomControl([](Controls::IParamControl& c) { c.ResetToDefault(); });
    ForEachZoomControl([](Controls::IParamControl& c) { c.EndCapture(); });
  } else if (!m_dragging) {
    m_dragging = true;
    m_start = event.GetPosition();
    m_pad.GetSelectorGraphics().SetSelection(m_start, C2DSize(0, 0));
    ForEachZoomControl([](Controls::IParamControl& c) { c.BeginCapture(); });
  }
  CMouseTarget::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    const C2DRectangle selection = Between(m_start, event.GetPosition());
    m_pad.GetSelectorGraphics().SetSelection(selection.origin, selection.size);
  }
  // The position controls follow the pointer during the drag too.
  CMouseCoordinatesMouseControl::OnMouseMove(event);
}

void CGUIXYZoomSelectorMouseControl::ApplyZoom(const C2DPoint& release) {
  const C2DSize size = m_size.GetSize();
  const double w1 = size.width - 1, h1 = size.height - 1;
  // Read before the new values are written, because the rectangle is measured in the old view.
  const double z = m_x.GetZoom(), o = m_x.GetOffset();
  const double zy = m_y.GetZoom(), oy = m_y.GetOffset();
  // The release point stays on the pixels that the whole range covers.
  const double shiftX = (z - 1.0) * o, shiftY = (zy - 1.0) * (1.0 - oy);
  C2DPoint end = release;
  // Counted in view widths, the whole range runs from -shiftX to z - shiftX. With zoom 2, offset
  // 0.5 and a width of 101, shiftX is 0.5 and end.x is held within -49 to 150, so a release beyond
  // the pad can still count.
  end.x = std::max(end.x, Truncated(0.5 - shiftX * w1));
  end.x = std::min(end.x, Truncated((z - shiftX) * w1 + 0.5));
  end.y = std::max(end.y, Truncated(0.5 - shiftY * h1));
  end.y = std::min(end.y, Truncated((zy - shiftY) * h1 + 0.5));
  const C2DRectangle r = Between(m_start, end);
  m_pad.GetSelectorGraphics().SetSelection(r.origin, r.size);

  // A selection 50 pixels wide on a 200 pixel pad multiplies the zoom by 4. Widths of 0 and 1 keep
  // the factor at 1, so a plain click does not divide by zero.
  const double fx = r.size.width > 1 ? static_cast<double>(size.width) / r.size.width : 1.0;
  const double fy = r.size.height > 1 ? static_cast<double>(size.height) / r.size.height : 1.0;
  Controls::ICaptureParam& xZoom = m_pad.GetXZoomControl().GetParam();
  Controls::ICaptureParam& yZoom = m_pad.GetYZoomControl().GetParam();
  xZoom.SetValue(z * fx);
  yZoom.SetValue(zy * fy);
  // Read back so that the offsets fit the zoom the parameters hold, even where it differs from the
  // one written.
  const double newZ = xZoom.GetValue(), newZy = yZoom.GetValue();
  // The rectangle's centre, as a place in the whole range, goes to the
  // centre of the new view. Rows count from the top, view positions from
  // the bottom.
  if (newZ != 1.0) {
    const double u = (o * (z - 1.0) + ((r.origin.x + r.origin.x + r.size.width) / 2.0) / w1) / z;
    // The view starts offset * (newZ - 1) view widths into a range newZ wide; solving for a centre
    // at u gives this. With a new zoom of 4, u = 0.125 gives offset 0 and u = 0.875 gives 1. At
    // zoom 1 the divisor would be zero, so the offset is left alone.
    m_pad.GetXOffsetControl().GetParam().SetValue((u * newZ - 0.5) / (newZ - 1.0));
  }
  if (newZy != 1.0) {
    const double v = (oy * (zy - 1.0) + 1.0 - ((r.origin.y + r.origin.y + r.size.height) / 2.0) / h1) / zy;
    m_pad.GetYOffsetControl().GetParam().SetValue((v * newZy - 0.5) / (newZy - 1.0));
  }
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    m_dragging = false;
    const C2DSize size = m_size.GetSize();
    // ApplyZoom divides by width - 1 and height - 1.
    if (size.width > 1 && size.height > 1)
      ApplyZoom(event.GetPosition());
    ForEachZoomControl([](Controls::IParamControl& c) { c.EndCapture(); });
    m_pad.GetSelectorGraphics().SetSelection(event.GetPosition(), C2DSize(0, 0));
  }
  CMouseTarget::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  if (!m_resetting) {
    m_resetting = true;
    ForEachZoomControl([](Controls::IParamControl& c) { c.BeginCapture(); });
  }
  CMouseTarget::OnRightButtonDown(event);
}

// A right button released without its press (it went down elsewhere)
// resets nothing: the gestures stay in pairs.
void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  if (m_resetting) {
    m_resetting = false;
    ForEachZoomControl([](Controls::IParamControl& c) { c.ResetToDefault(); });
    ForEachZoomControl([](Controls::IParamControl& c) { c.EndCapture(); });
  }
  CMouseTarget::OnRightButtonUp(event);
}

// The base class's target is named explicitly, as the override would make m_mouseControl its own
// successor. The constructor of m_mouseControl fetches the graphics and controls from the pad, so
// it has to stay declared after them.
CGUIXYZoomSelector::CGUIXYZoomSelector(Controls::ICaptureParam& xPosition, Controls::ICaptureParam& yPosition,
                                       Controls::ICaptureParam& xZoom, Controls::ICaptureParam& yZoom,
                                       Controls::ICaptureParam& xOffset, Controls::ICaptureParam& yOffset)
    : m_xPosition(xPosition),
      m_yPosition(yPosition),
      m_xZoom(xZoom),
      m_yZoom(yZoom),
      m_xOffset(xOffset),
      m_yOffset(yOffset),
      m_mouseControl(CLightWidget::GetMouseTarget(), *this) {
  ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
