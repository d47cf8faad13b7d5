/*
 * Turns mouse and key events into gestures on a parameter: BeginCapture, the position change,
 * EndCapture. For the left button and the keys, the button control uses its pushed state as the
 * record of an open gesture, while the switch keeps m_held for that; checking it first keeps begin
 * and end paired when mouse and keys overlap. Both remember at mouse leave whether they were held,
 * so that mouse enter can restore it, and a left button up clears that memory.
 */
#include "Vexlo/DataModel/GUIWidgets/ParamButtonControls.h"

namespace Vexlo::DataModel::GUIWidgets {

bool IsSteppingKey(const GUI::IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case GUI::kKeyReturn:
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
      return true;
    default:
      return false;
  }
}

namespace {

// Lower case only: 'D' does not match.
bool IsResetCharacter(const GUI::IKeyEvent& event) {
  return event.GetKeyCode() == GUI::kKeyCharacter && event.GetCharacter() == 'd';
}

}  // namespace

CButtonUserControl::CButtonUserControl(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state, GUI::IMouseTarget* nextMouse,
                                       GUI::IKeyboardTarget* nextKeys)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeys), m_widget(widget), m_control(control), m_state(state) {}

// Does nothing when the state already matches, so a second release neither steps nor ends the
// gesture again. With 5 positions at 0.5, last is 4, current is 2 and the new position is 3/4 =
// 0.75; from 1.0 it wraps to 0 when looping and otherwise stays. A press ignores step.
void CButtonUserControl::SetPushed(bool pushed, bool step) {
  if (pushed == IsPushed())
    return;
  if (pushed) {
    m_control.BeginCapture();
  } else {
    // The step comes before EndCapture so that it belongs to the gesture.
    if (step) {
      // A continuous view answers -1 and is never stepped.
      const int count = static_cast<int>(m_control.GetVisiblePositionsCount());
      // This also keeps last above 0 for the division below.
      if (count > 1) {
        const int last = count - 1;
        const int current = static_cast<int>(last * m_control.GetPosition() + 0.5);
        if (current < last)
          m_control.SetPosition(static_cast<float>(current + 1) / static_cast<float>(last));
        else if (m_loop)
          m_control.SetPosition(0.0);
      }
    }
    m_control.EndCapture();
  }
  m_state.SetPushed(pushed);
}

void CButtonUserControl::Press(const GUI::IMouseEvent& event) {
  m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  if (event.IsModifierKeyDown(m_resetModifier)) {
    // Not pushed: the release that follows does nothing.
    m_control.BeginCapture();
    m_control.ResetToDefault();
    m_control.EndCapture();
  } else if (!IsPushed()) {
    // If a key already holds the button, its gesture goes on and no second one is begun.
    m_control.BeginCapture();
    m_state.SetPushed(true);
  }
}

void CButtonUserControl::Release(const GUI::IMouseEvent& event) {
  m_control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
  // Let go off the widget, the button pops out without a step.
  SetPushed(false, m_widget.IsMouseOver());
  // A release outside must clear this, or coming back in would push the button with no mouse
  // button down.
  m_pushedAtLeave = false;
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  Press(event);
  CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  Release(event);
  CMouseTarget::OnLeftButtonUp(event);
}

// The second press of a double click never arrives as a button down: the
// double click is the second full click.
void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  // The first click has already stepped once, so a double click moves two positions on. A button
  // up that follows finds nothing pushed and does not step again.
  Press(event);
  Release(event);
  CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  // The reset takes effect on the press, but the gesture stays open until OnRightButtonUp ends it.
  m_control.BeginCapture();
  m_control.ResetToDefault();
  CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  m_control.EndCapture();
  CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Saved before the state is cleared below. The gesture ends without a step, so the parameter
  // keeps its position.
  m_pushedAtLeave = IsPushed();
  if (m_pushedAtLeave) {
    m_control.EndCapture();
    m_state.SetPushed(false);
  }
  CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  // Brings the state back to what it was at the leave, opening or ending a gesture to match. No
  // step is made either way.
  if (m_pushedAtLeave != IsPushed()) {
    if (m_pushedAtLeave)
      m_control.BeginCapture();
    else
      m_control.EndCapture();
    m_state.SetPushed(m_pushedAtLeave);
  }
  CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (IsResetCharacter(event)) {
    m_control.ResetToDefault();
  } else if (IsSteppingKey(event) && !IsPushed()) {
    // Repeated key downs during a hold stop at the IsPushed check, so one gesture covers the whole
    // hold.
    m_control.BeginCapture();
    m_state.SetPushed(true);
  }
  CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // A key steps wherever the mouse is, and each stepping key moves forward, Down and Left
  // included.
  if (IsSteppingKey(event))
    SetPushed(false, true);
  CKeyboardTarget::OnKeyUp(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  return IsResetCharacter(event) || IsSteppingKey(event) || CKeyboardTarget::AcceptsKey(event);
}

// The momentary switch.

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                                   CPushableWidgetState& state, GUI::IMouseTarget* nextMouse,
                                                   GUI::IKeyboardTarget* nextKeys)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeys), m_widget(widget), m_control(control), m_state(state) {}

// Mouse and keys share the one flag, so a second Hold changes nothing and the first LetGo ends the
// hold for both.
void CToggleSwitchUserControl::Hold() {
  if (m_held)
    return;
  m_held = true;
  m_control.BeginCapture();
  m_control.SetPosition(1.0);
  m_state.SetPushed(true);
}

void CToggleSwitchUserControl::LetGo() {
  if (!m_held)
    return;
  m_held = false;
  // Back to 0 before EndCapture, so that both changes fall into one gesture.
  m_control.SetPosition(0.0);
  m_control.EndCapture();
  m_state.SetPushed(false);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  Hold();
  CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  LetGo();
  // Otherwise a release outside would let the next mouse enter hold the switch again.
  m_heldAtLeave = false;
  CMouseTarget::OnLeftButtonUp(event);
}

// The parameter goes to 1 and back to 0 within this one event. The base class gets a full down and
// up before the double click, each after the matching change here.
void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  Hold();
  CMouseTarget::OnLeftButtonDown(event);
  LetGo();
  m_heldAtLeave = false;
  CMouseTarget::OnLeftButtonUp(event);
  CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Must be read before LetGo, which clears m_held. Unlike the button's, this leave changes the
  // parameter: it drops to 0, and coming back in sets it to 1 again.
  m_heldAtLeave = m_held;
  LetGo();
  CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  if (m_heldAtLeave != m_held) {
    if (m_heldAtLeave)
      Hold();
    else
      LetGo();
  }
  CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (IsSteppingKey(event))
    Hold();
  CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (IsSteppingKey(event))
    LetGo();
  CKeyboardTarget::OnKeyUp(event);
}

bool CToggleSwitchUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  // There is no reset character here: 'd' is left to the base class.
  return IsSteppingKey(event) || CKeyboardTarget::AcceptsKey(event);
}

}  // namespace Vexlo::DataModel::GUIWidgets
