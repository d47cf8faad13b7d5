/*
 * Turns mouse and keyboard input over a pad into positions of two or three parameters. One control
 * maps the pointer's place straight to x and y; the scratch pad instead moves x and y relative to
 * where a drag began, and steps z with the wheel or keys. Each input control holds its own set of
 * axes and pixel ranges, which CParamScratchPad keeps equal through its setters. Captures opened
 * on a press stay open until the matching release, and flags keep them in pairs. Handlers pass
 * events on to the next target after their own work.
 */
#include "Vexlo/DataModel/GUIWidgets/XYPads.h"

#include "Vexlo/GUI/WidgetLayoutCell.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// 1 / the fine factor in fine mode, else 1.
double PadFineStep(const Controls::IParamControl& axis) {
  // A factor of 10 gives 0.1 in fine mode; a factor below 1 counts as 1, which also rules out a
  // division by zero.
  const int factor = axis.GetFineFactor();
  return axis.IsFineMode() && factor >= 1 ? 1.0 / factor : 1.0;
}

// One position of a stepped axis (none on an axis of one position), or the
// fine step over the pixel range on a continuous one.
double PadStep(const Controls::IParamControl& axis, double range) {
  // Five positions give a step of 0.25, fine mode or not. A count of 0 marks a continuous axis: a
  // range of 200 pixels gives 0.005, or 0.0005 with a fine factor of 10, and a range of 0 gives no
  // movement.
  const double visible = axis.GetVisiblePositionsCount();
  if (visible > 1.0)
    return 1.0 / (visible - 1.0);
  if (visible > 0.0)
    return 0.0;
  return range != 0.0 ? PadFineStep(axis) / range : 0.0;
}

template <class Operation>
void ForEachAxis(const CScratchPadAxes& axes, Operation operation) {
  operation(axes.x);
  operation(axes.y);
  operation(axes.z);
}

void BeginAxisCapture(Controls::IParamControl& axis) { axis.BeginCapture(); }
void EndAxisCapture(Controls::IParamControl& axis) { axis.EndCapture(); }
void ResetAxis(Controls::IParamControl& axis) { axis.ResetToDefault(); }

}  // namespace

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* next,
                                                             const Graphics::IConst2DSize& size,
                                                             Controls::IParamControl& x, Controls::IParamControl& y)
    : CMouseTarget(next), m_size(size), m_x(x), m_y(y) {}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event) {
  const Core::C2DSize size = m_size.GetSize();
  const Core::C2DPoint point = event.GetPosition();
  // Points outside the area leave both parameters as they are. A side of one pixel is skipped
  // below, as its divisor would be 0. In an area of 101 by 101, the point (25, 25) sets x to 0.25
  // and y to 0.75, since y is counted from the bottom.
  if (point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height) {
    if (size.width > 1)
      m_x.SetPosition(static_cast<double>(point.x) / (size.width - 1));
    if (size.height > 1)
      m_y.SetPosition(static_cast<double>(size.height - 1 - point.y) / (size.height - 1));
  }
  CMouseTarget::OnMouseMove(event);
}

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Controls::ICaptureParam& x, Controls::ICaptureParam& y)
    : m_x(x), m_y(y), m_mouseControl(CLightWidget::GetMouseTarget(), m_graphics, m_x, m_y) {
  ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates() { DisconnectGraphics(); }

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& x, Controls::IParamControl& y,
                                                 Controls::IParamControl& z)
    : CMouseTarget(next), m_widget(widget), m_axes(x, y, z) {}

CScratchPadMouseControl::~CScratchPadMouseControl() = default;

void CScratchPadMouseControl::SetFine(const GUI::IMouseEvent& event) {
  const bool shift = event.IsModifierKeyDown(GUI::kModifierShift);
  m_axes.x.SetFineMode(shift);
  m_axes.y.SetFineMode(shift);
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (event.IsModifierKeyDown(m_resetModifier)) {
    // The reset is a whole gesture within the press and starts no drag. All three captures are
    // open before the first axis is reset, and all resets are done before the first capture ends.
    ForEachAxis(m_axes, BeginAxisCapture);
    ForEachAxis(m_axes, ResetAxis);
    ForEachAxis(m_axes, EndAxisCapture);
  } else if (!m_dragging) {
    m_dragging = true;
    // The drag is measured from this anchor, so the start positions and the start point must be
    // taken together.
    m_xAnchor = m_axes.x.GetPosition();
    m_yAnchor = m_axes.y.GetPosition();
    m_anchorPoint = m_lastPoint = event.GetPosition();
    SetFine(event);
    // Remembered so that OnMouseDrag can tell when fine mode switches.
    m_fine = m_axes.x.IsFineMode() || m_axes.y.IsFineMode();
    m_axes.x.BeginCapture();
    m_axes.y.BeginCapture();
  }
  CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    SetFine(event);
    const bool fine = m_axes.x.IsFineMode() || m_axes.y.IsFineMode();
    // Shift pressed or released during the drag continues without a jump.
    if (fine != m_fine) {
      // Distance already covered keeps the scale it was dragged with, and only movement after the
      // last point gets the new one. Without the new anchor the whole drag would be rescaled at
      // once.
      m_anchorPoint = m_lastPoint;
      m_xAnchor = m_axes.x.GetPosition();
      m_yAnchor = m_axes.y.GetPosition();
    }
    const Core::C2DPoint point = event.GetPosition();
    // Works from the anchor rather than from the last event, so rounding does not add up over a
    // long drag. From 0.5 with a range of 200, 50 pixels to the right give 0.75, or 0.525 with a
    // fine factor of 10. The y difference below is taken the other way round, so dragging up
    // raises the position.
    if (m_axes.xRange != 0.0)
      m_axes.x.SetPosition(m_xAnchor + PadFineStep(m_axes.x) * (point.x - m_anchorPoint.x) / m_axes.xRange);
    if (m_axes.yRange != 0.0)
      m_axes.y.SetPosition(m_yAnchor + PadFineStep(m_axes.y) * (m_anchorPoint.y - point.y) / m_axes.yRange);
    m_lastPoint = point;
    m_fine = fine;
  }
  CMouseTarget::OnMouseMove(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  // A release without a drag of its own, such as the one after a modifier reset, must not end
  // captures that were never begun.
  if (m_dragging) {
    m_dragging = false;
    m_axes.x.EndCapture();
    m_axes.y.EndCapture();
  }
  SetFine(event);
  CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  // A second press before the release does not open the captures again; they stay open until
  // OnRightButtonUp.
  if (!m_resetting) {
    m_resetting = true;
    for (Controls::IParamControl* axis : {&m_axes.x, &m_axes.y, &m_axes.z}) {
      axis->BeginCapture();
      axis->ResetToDefault();
    }
  }
  CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  // Only a reset begun here is ended: the gestures stay in pairs.
  if (m_resetting) {
    m_resetting = false;
    ForEachAxis(m_axes, EndAxisCapture);
  }
  CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  Controls::IParamControl& z = m_axes.z;
  z.BeginCapture();
  // Fine mode is set before PadStep reads it and cleared again before the capture ends, so each
  // wheel event is a gesture of its own. With 5 positions, a delta of 2 moves z by 0.5.
  z.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  z.SetPosition(z.GetPosition() + PadStep(z, m_axes.zRange) * event.GetDelta());
  z.SetFineMode(false);
  z.EndCapture();
  CMouseTarget::OnMouseWheel(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (m_axes.zEnabled) {
    // Lets go of an earlier dialog before opening the next; assignment alone would drop it only
    // after the new one had been created.
    m_dialog.reset();
    Core::C2DPoint point = event.GetPosition();
    GUI::LightWidgetToScreen(m_widget, point);
    m_dialog = OpenParamFineEditDialog(m_axes.z, m_widget, point);
  }
  CMouseTarget::OnLeftDoubleClick(event);
}

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::ILightWidget& widget,
                                                       Controls::IParamControl& x, Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : CKeyboardTarget(next), m_widget(widget), m_axes(x, y, z) {}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl() = default;

// Decides both which keys the pad accepts and which releases end the captures, so a key newly
// handled in OnKeyDown has to be listed here too.
bool CScratchPadKeyboardControl::IsOwnKey(const GUI::IKeyEvent& event) const {
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
      return true;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        case '+':
        case '-':
        case 'd':
        case 'D':
        case 'e':
        case 'E':
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event) {
  return IsOwnKey(event) || CKeyboardTarget::AcceptsKey(event);
}

void CScratchPadKeyboardControl::Capture(Controls::IParamControl& axis) {
  // The axis is recognised by its address, and anything other than x or y counts as z. The order
  // 0, 1, 2 must match the array in EndCaptures.
  const int index = &axis == &m_axes.x ? 0 : (&axis == &m_axes.y ? 1 : 2);
  // A held key sends repeated key downs; the flag lets only the first one begin a capture on this
  // axis.
  if (m_captured[index])
    return;
  m_captured[index] = true;
  axis.BeginCapture();
}

void CScratchPadKeyboardControl::Step(Controls::IParamControl& axis, double range, int steps, double factor) {
  Capture(axis);
  // On a continuous axis with a range of 200, 2 steps at a factor of 10 move the position by 2 *
  // 0.005 * 10 = 0.1.
  axis.SetPosition(axis.GetPosition() + steps * PadStep(axis, range) * factor);
}

void CScratchPadKeyboardControl::EndCaptures() {
  Controls::IParamControl* axes[3] = {&m_axes.x, &m_axes.y, &m_axes.z};
  for (int i = 0; i < 3; ++i)
    if (m_captured[i]) {
      // Cleared before the call, so the axis already counts as released while EndCapture runs.
      m_captured[i] = false;
      axes[i]->EndCapture();
    }
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  const bool shift = event.IsModifierKeyDown(GUI::kModifierShift);
  // Has to come before the switch, because Step reads the fine mode through PadStep.
  m_axes.x.SetFineMode(shift);
  m_axes.y.SetFineMode(shift);
  m_axes.z.SetFineMode(shift);
  // Repeats gathered into one event are made up for by a single larger step.
  const int repeat = event.GetRepeatCount();
  // "+" raises z's value: on a reversed view that lowers its position.
  const int up = m_axes.z.IsReverse() ? -repeat : repeat;
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp: Step(m_axes.y, m_axes.yRange, repeat, 1.0); break;
    case GUI::kKeyDown: Step(m_axes.y, m_axes.yRange, -repeat, 1.0); break;
    case GUI::kKeyRight: Step(m_axes.x, m_axes.xRange, repeat, 1.0); break;
    case GUI::kKeyLeft: Step(m_axes.x, m_axes.xRange, -repeat, 1.0); break;
    case GUI::kKeyPageUp: Step(m_axes.y, m_axes.yRange, repeat, m_axes.y.GetPageStepFactor()); break;
    case GUI::kKeyPageDown: Step(m_axes.y, m_axes.yRange, -repeat, m_axes.y.GetPageStepFactor()); break;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        case '+': Step(m_axes.z, m_axes.zRange, up, 1.0); break;
        case '-': Step(m_axes.z, m_axes.zRange, -up, 1.0); break;
        case 'd':
        case 'D':
          // Inside the key's gestures, which its release ends.
          for (Controls::IParamControl* axis : {&m_axes.x, &m_axes.y, &m_axes.z}) {
            Capture(*axis);
            axis->ResetToDefault();
          }
          break;
        case 'e':
        case 'E':
          if (m_axes.zEnabled) {
            m_dialog.reset();
            // A key has no pointer position, so the dialog is placed at the middle of the widget:
            // a size of 200 by 100 adds 100 and 50 to its screen position.
            Core::C2DPoint centre = GUI::GetLightWidgetScreenPosition(m_widget);
            const Core::C2DSize size = m_widget.GetGraphics()->GetSize();
            centre.x += size.width / 2;
            centre.y += size.height / 2;
            m_dialog = OpenParamFineEditDialog(m_axes.z, m_widget, centre);
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
  CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // Releasing one of these keys ends the captures of all axes, even if another key is still held;
  // the next key down of that one begins a new capture. Releasing Shift alone only updates the
  // fine mode below.
  if (IsOwnKey(event))
    EndCaptures();
  const bool shift = event.IsModifierKeyDown(GUI::kModifierShift);
  m_axes.x.SetFineMode(shift);
  m_axes.y.SetFineMode(shift);
  m_axes.z.SetFineMode(shift);
  CKeyboardTarget::OnKeyUp(event);
}

// The qualified calls fetch the base class's own targets, which become the next in line after the
// pad's controls.
CParamScratchPad::CParamScratchPad(Controls::ICaptureParam& x, Controls::ICaptureParam& y,
                                   Controls::ICaptureParam& z)
    : m_x(x),
      m_y(y),
      m_z(z),
      m_mouseControl(CLightWidget::GetMouseTarget(), *this, m_x, m_y, m_z),
      m_keyboardControl(CLightWidget::GetKeyboardTarget(), *this, m_x, m_y, m_z) {
  ConnectGraphics();
  // Keys can thus reach the pad without a click first.
  SetFocusOnMouseEnter(true);
}

// The dialogs go with the controls that opened them, before the parameter
// controls they edit.
CParamScratchPad::~CParamScratchPad() { DisconnectGraphics(); }

// Mouse and keyboard each keep their own copy of the range, so changing it in one place only would
// make drags and key steps disagree.
void CParamScratchPad::SetXPixelRange(int pixels) {
  m_xRange = pixels;
  m_mouseControl.SetXPixelRange(pixels);
  m_keyboardControl.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels) {
  m_yRange = pixels;
  m_mouseControl.SetYPixelRange(pixels);
  m_keyboardControl.SetYPixelRange(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels) {
  m_zRange = pixels;
  m_mouseControl.SetZPixelRange(pixels);
  m_keyboardControl.SetZPixelRange(pixels);
}

// Within the two controls the flag decides only whether the fine edit dialog opens; the wheel and
// the plus and minus keys do not consult it.
void CParamScratchPad::SetZEnabled(bool enabled) {
  m_mouseControl.SetZEnabled(enabled);
  m_keyboardControl.SetZEnabled(enabled);
}

}  // namespace Vexlo::DataModel::GUIWidgets
