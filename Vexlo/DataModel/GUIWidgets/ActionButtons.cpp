/*
 * Turns mouse and Return-key input into a pushed state and runs of an action. Each handler updates
 * the shared state first and then passes the event to its base class, which was given the next
 * target. The action runs either at the press or at the release, as m_executeOnMouseDown selects,
 * and not at both. The two button widgets wire these parts together, with a follower listening for
 * changes of the action's enabled state.
 */
#include "Vexlo/DataModel/GUIWidgets/ActionButtons.h"

namespace Vexlo::DataModel::GUIWidgets {

CActionButtonUserControl::CActionButtonUserControl(GUI::ILightWidget& widget, Controls::CActionControl& control,
                                                   CPushableWidgetState& state, GUI::IMouseTarget* nextMouse,
                                                   GUI::IKeyboardTarget* nextKeys)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeys), m_widget(widget), m_control(control), m_state(state) {}

void CActionButtonUserControl::Run() {
  // The capture brackets the execution, so the control's listeners see each run as one complete
  // gesture.
  m_control.BeginCapture();
  m_control.GetAction().Execute();
  m_control.EndCapture();
}

void CActionButtonUserControl::SetPushed(bool pushed, bool fire) {
  // A release that finds the button already up ends here, so it cannot run the action.
  if (pushed == IsPushed())
    return;
  m_state.SetPushed(pushed);
  if (!pushed && fire && !m_executeOnMouseDown)
    Run();
}

void CActionButtonUserControl::Press() {
  if (!IsPushed())
    m_state.SetPushed(true);
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  Press();
  CMouseTarget::OnLeftButtonDown(event);
  if (m_executeOnMouseDown)
    Run();
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  // Letting go off the widget cancels: press, leave, release runs nothing, as the leave has
  // already cleared the pushed state.
  SetPushed(false, m_widget.IsMouseOver());
  // Forgets the interrupted press, or the next mouse enter would push the button again with no
  // button held.
  m_pushedAtLeave = false;
  CMouseTarget::OnLeftButtonUp(event);
}

// The second press of a double click never arrives as a button down: the
// double click is the second full click.
void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  Press();
  if (m_executeOnMouseDown)
    Run();
  // Completes the second click at once; a button up that still follows finds the button released
  // and does not run the action again.
  SetPushed(false, m_widget.IsMouseOver());
  m_pushedAtLeave = false;
  CMouseTarget::OnLeftButtonUp(event);
  CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Remembered so that dragging back onto the widget restores the press, and a release there runs
  // the action.
  m_pushedAtLeave = IsPushed();
  if (m_pushedAtLeave)
    m_state.SetPushed(false);
  CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  if (m_pushedAtLeave != IsPushed())
    m_state.SetPushed(m_pushedAtLeave);
  CMouseTarget::OnMouseEnter(event);
}

// A button that runs at the press runs at Return's press too, once however
// long the key repeats.
void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  // Repeats of a held key find the button pushed and skip this block.
  if (event.GetKeyCode() == GUI::kKeyReturn && !IsPushed()) {
    m_state.SetPushed(true);
    if (m_executeOnMouseDown)
      Run();
  }
  CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // Without a push still in force, such as after the mouse has left, the release runs nothing.
  if (event.GetKeyCode() == GUI::kKeyReturn && IsPushed()) {
    m_state.SetPushed(false);
    if (!m_executeOnMouseDown)
      Run();
  }
  CKeyboardTarget::OnKeyUp(event);
}

bool CActionButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  return event.GetKeyCode() == GUI::kKeyReturn || CKeyboardTarget::AcceptsKey(event);
}

CActionEnabledFollower::CActionEnabledFollower(GUI::ILightWidget& widget, Controls::CActionControl& control)
    : m_widget(widget), m_control(control) {
  m_control.GetEnabledChangedEvent().AddListener(m_command);
  // Called once by hand, since the event reports only later changes.
  OnActionEnabledChanged();
}

CActionEnabledFollower::~CActionEnabledFollower() {
  m_control.GetEnabledChangedEvent().RemoveListenerAll(&m_command);
}

// The user control takes the widget's existing mouse and keyboard targets as its next ones, so
// input it has handled still reaches them.
CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& action)
    : m_control(action),
      m_state(*this),
      m_graphics(m_state),
      m_userControl(*this, m_control, m_state, CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget()),
      m_enabled(*this, m_control) {
  ConnectGraphics();
  SetFocusOnMouseEnter(true);
}

// The destructor body runs before the members are destroyed, so the graphics are disconnected
// while m_graphics and m_state still exist.
CGUIImageActionButton::~CGUIImageActionButton() { DisconnectGraphics(); }

CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction& action)
    : m_control(action),
      m_state(*this),
      m_userControl(*this, m_control, m_state, CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget()),
      m_enabled(*this, m_control) {
  ConnectGraphics();
  SetFocusOnMouseEnter(true);
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
