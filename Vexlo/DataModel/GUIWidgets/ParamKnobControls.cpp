/*
 * Translates mouse and keyboard events into edits of a parameter control. A drag remembers the
 * pointer and position where it began and computes each new position from the whole travel since
 * then, while the wheel and the step keys add to the current position. Drag, wheel and key
 * handlers refresh fine mode from Shift before acting, because the step size depends on it. Both
 * controls can open a fine-edit dialog, and each owns the one it opened.
 */
#include "Vexlo/DataModel/GUIWidgets/ParamKnobControls.h"

#include "Vexlo/GUI/WidgetLayoutCell.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Scales a step for fine mode: a factor of 10 gives 0.1. A factor of 0 or less counts as no fine
// mode, which also avoids the division.
double FineStep(const Controls::IParamControl& control) {
  const int factor = control.GetFineFactor();
  return control.IsFineMode() && factor > 0 ? 1.0 / factor : 1.0;
}

// One position of a stepped view, or the continuous step; a view of a single
// position has nowhere to step to.
double PositionStep(const Controls::IParamControl& control, double pixelRange) {
  // With 5 visible positions a step is 1 / 4 = 0.25, and fine mode does not change it. A count of
  // 0 or less selects the continuous step, where it does.
  const double visible = control.GetVisiblePositionsCount();
  if (visible > 1.0) return 1.0 / (visible - 1.0);
  if (visible > 0.0) return 0.0;
  return GetContinuousStep(control, pixelRange);
}

// The keys whose press steps the control, inside a gesture of their own.
bool IsStepKey(const GUI::IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
      return true;
    case GUI::kKeyCharacter:
      return event.GetCharacter() == '+' || event.GetCharacter() == '-';
    default:
      return false;
  }
}

}  // namespace

double GetContinuousStep(const Controls::IParamControl& control, double pixelRange) {
  // With a range of 60 a step is 1/60, or 1/600 in fine mode with a factor of 10.
  return pixelRange != 0.0 ? FineStep(control) / pixelRange : 0.0;
}

// The next target is kept here as well as in the base, because OnMouseDrag calls it directly.
CParamKnobMouseControl::CParamKnobMouseControl(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                               CPushableWidgetState& state, GUI::IMouseTarget* next)
    : CMouseTarget(next), m_widget(widget), m_control(control), m_state(state), m_next(next) {}

CParamKnobMouseControl::~CParamKnobMouseControl() = default;

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  if (event.IsModifierKeyDown(m_resetModifier)) {
    // The reset is a complete gesture and starts no drag, so moving the pointer with the button
    // still down edits nothing.
    m_control.BeginCapture();
    m_control.ResetToDefault();
    m_control.EndCapture();
  } else {
    m_dragging = true;
    m_anchorPosition = m_control.GetPosition();
    m_anchorPoint = m_lastPoint = event.GetPosition();
    m_fineAtAnchor = m_control.IsFineMode();
    m_control.BeginCapture();
    m_state.SetPushed(true);
  }
  CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
    const bool fine = m_control.IsFineMode();
    // Shift pressed or released during the drag continues from where the
    // knob is, without a jump.
    if (fine != m_fineAtAnchor) {
      // The anchor moves to the previous event's point, not to this one's, so the travel made
      // since then still counts, at the new rate.
      m_anchorPoint = m_lastPoint;
      m_anchorPosition = m_control.GetPosition();
    }
    const Core::C2DPoint point = event.GetPosition();
    // Screen y grows downwards, so the vertical difference is taken the other way round to make up
    // positive. Dragging from y 100 to 85 over a range of 60 adds 15 / 60 = 0.25. Counting from
    // the anchor keeps small movements from being lost when the control snaps the position.
    const int travel = m_horizontal ? point.x - m_anchorPoint.x : m_anchorPoint.y - point.y;
    if (m_pixelRange != 0.0) m_control.SetPosition(m_anchorPosition + FineStep(m_control) * travel / m_pixelRange);
    m_lastPoint = point;
    m_fineAtAnchor = fine;
  }
  // The next target receives the drag as a plain move, and there may be no next target.
  if (m_next) m_next->OnMouseMove(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  m_dragging = false;
  m_control.EndCapture();
  m_state.SetPushed(false);
  CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  const double step = PositionStep(m_control, m_pixelRange);
  m_control.BeginCapture();
  m_control.SetPosition(m_control.GetPosition() + step * event.GetDelta());
  m_control.EndCapture();
  // A wheel turn has no release event that would refresh fine mode, so it is switched off here,
  // after the step has been applied.
  m_control.SetFineMode(false);
  CMouseTarget::OnMouseWheel(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  // The old dialog is closed first; assignment alone would open the new one while the old one
  // still existed.
  m_dialog.reset();
  Core::C2DPoint point = event.GetPosition();
  GUI::LightWidgetToScreen(m_widget, point);
  m_dialog = OpenParamFineEditDialog(m_control, m_widget, point);
  CMouseTarget::OnLeftDoubleClick(event);
}

// The gesture stays open while the right button is held; OnRightButtonUp ends it.
void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  m_control.BeginCapture();
  m_control.ResetToDefault();
  CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  m_control.EndCapture();
  CMouseTarget::OnRightButtonUp(event);
}

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                                     GUI::IKeyboardTarget* next)
    : CKeyboardTarget(next), m_control(control), m_widget(widget) {}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl() = default;

bool CParamKnobKeyboardControl::IsOwnKey(const GUI::IKeyEvent& event) const {
  // Shift steps nothing, but its press and release switch fine mode in OnKeyDown and OnKeyUp.
  if (IsStepKey(event) || event.GetKeyCode() == GUI::kKeyShift) return true;
  if (event.GetKeyCode() != GUI::kKeyCharacter) return false;
  const int c = event.GetCharacter();
  return c == 'd' || c == 'D' || c == 'e' || c == 'E';
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event) {
  return IsOwnKey(event) || CKeyboardTarget::AcceptsKey(event);
}

void CParamKnobKeyboardControl::Step(int steps, double factor) {
  // A repeat of a held key finds the capture in place and joins it. So does a key pressed during a
  // mouse drag; m_keyGesture then stays false, and releasing the key does not end the drag's
  // gesture.
  if (!m_control.IsCaptured()) {
    m_control.BeginCapture();
    m_keyGesture = true;
  }
  // With 11 visible positions and a factor of 5, one page moves 0.1 * 5 = 0.5.
  const double step = PositionStep(m_control, m_pixelRange) * factor;
  m_control.SetPosition(m_control.GetPosition() + steps * step);
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  const int repeat = event.GetRepeatCount();
  const double page = m_control.GetPageStepFactor();
  // "+" and "-" move the value: on a reversed view that is the other way.
  const int up = m_control.IsReverse() ? -repeat : repeat;
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
    case GUI::kKeyRight:
      Step(repeat, 1.0);
      break;
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
      Step(-repeat, 1.0);
      break;
    case GUI::kKeyPageUp:
      Step(repeat, page);
      break;
    case GUI::kKeyPageDown:
      Step(-repeat, page);
      break;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        case '+':
          Step(up, 1.0);
          break;
        case '-':
          Step(-up, 1.0);
          break;
        case 'd':
        case 'D':
          m_control.ResetToDefault();
          break;
        case 'e':
        case 'E':
          m_dialog.reset();
          // A key press carries no pointer position, so the dialog opens at the widget's own.
          m_dialog = OpenParamFineEditDialog(m_control, m_widget, GUI::GetLightWidgetScreenPosition(m_widget));
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  // The first step key released ends the gesture, even if another is still down; a further repeat
  // of that one begins a new gesture.
  if (m_keyGesture && IsStepKey(event)) {
    m_keyGesture = false;
    m_control.EndCapture();
  }
  CKeyboardTarget::OnKeyUp(event);
}

}  // namespace Vexlo::DataModel::GUIWidgets
