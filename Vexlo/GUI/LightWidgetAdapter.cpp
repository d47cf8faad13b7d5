/*
 * Keeps a native widget and a tree of light widgets in step. Size and enabled state travel both
 * ways: events of the root run the two commands, and native events are written back to the root.
 * The input manager holds the focus and the capture, and the mouse target holds the widget last
 * entered; all three are bare pointers that have to be cleared before the widget they name goes
 * away. A press sets the capture, drags go to it, and the release that leaves no button down ends
 * it.
 */
#include "Vexlo/GUI/LightWidgetAdapter.h"

#include <memory>

#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"

namespace Vexlo::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;

// root must not be null. m_inputManager is declared before m_mouseTarget, so it already exists
// when the mouse target takes a reference to it.
CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, bool owned)
    : CWidgetEventsTarget(&CWidget::GetEventsTarget()),
      m_root(root, owned ? 1 : 0),
      m_mouseTarget(root, m_inputManager) {
  SetBufferingMode(kBufferingBackBuffer);
  root->SetHost(this, &m_inputManager);
  root->GetEnabledChangedEvent().AddListener(&m_enableCommand);
  root->GetGraphics()->GetSizeChangedEvent().AddListener(&m_resizeCommand);
  // The root supplies the first size and enabled state; later changes arrive through the listeners
  // added above.
  SetSize(root->GetGraphics()->GetSize());
  Enable(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter() {
  ILightWidget* root = m_root.Get();
  // A root that is not owned outlives the adapter, so it must not keep pointers to commands that
  // die with it.
  root->GetEnabledChangedEvent().RemoveListenerAll(&m_enableCommand);
  root->GetGraphics()->GetSizeChangedEvent().RemoveListenerAll(&m_resizeCommand);
  root->SetParent(nullptr, true);
  m_inputManager.m_focus = nullptr;
  m_inputManager.m_capture = nullptr;
  m_mouseTarget.m_over = nullptr;
  m_root.Set(nullptr, 0);  // destroys the root when owned
}

void CLightWidgetAdapter::OnRootResized() { SetSize(m_root->GetGraphics()->GetSize()); }

void CLightWidgetAdapter::OnRootEnabled() { Enable(m_root->IsEnabled()); }

// The flag goes to both sides because both are read: IsInside tests the adapter's own flag and can
// turn away the whole tree, while HitTestLightWidget tests the flag of the widget it would return.
void CLightWidgetAdapter::SetMouseInputEnabled(bool enabled) {
  m_root->SetMouseInputEnabled(enabled);
  CWidget::SetMouseInputEnabled(enabled);
}

void CLightWidgetAdapter::SetCursor(const CCursor* cursor) { m_root->SetCursor(cursor); }

CCursor* CLightWidgetAdapter::GetCursor() const {
  return m_mouseTarget.m_over != nullptr ? m_mouseTarget.m_over->GetCursor() : nullptr;
}

bool CLightWidgetAdapter::CreateNative(IWidget& parent) {
  return CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView());
}

// True only where some light widget would take the mouse, so gaps in the tree do not count as
// inside.
bool CLightWidgetAdapter::IsInside(const C2DPoint& point) {
  return IsMouseInputEnabled() && HitTestLightWidget(*m_root, point) != nullptr;
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetGraphics() { return m_root->GetRecursiveGraphics(); }

// The drawable's size event can come back through OnRootResized, which then reads the size just
// set here.
void CLightWidgetAdapter::OnSize(const ISizeEvent& event) {
  m_root->GetGraphics()->SetSize(event.GetSize());
  CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event) {
  m_root->Enable(event.IsEnabled());
  CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnDestroy(const IEvent& event) {
  DropFocus();
  m_mouseTarget.m_over = nullptr;
  CWidgetEventsTarget::OnDestroy(event);
}

// m_focus is cleared before anyone is told. When SetFocus(false) leads to
// CKeyboardTarget::OnFocusLost, that finds no focus widget, so the widget hears of the loss once.
void CLightWidgetAdapter::DropFocus() {
  ILightWidget* focus = m_inputManager.m_focus;
  m_inputManager.m_focus = nullptr;
  if (focus != nullptr)
    focus->GetLightKeyboardTarget()->OnFocusLost(Private::CDummyEvent());
  if (HasFocus())
    SetFocus(false);
}

void CLightWidgetAdapter::RemoveAllLightWidgets() {
  // Comes before the removal because it calls into the focus widget, which must still exist. The
  // other two pointers are dropped without a leave or release event.
  DropFocus();
  m_mouseTarget.m_over = nullptr;
  m_inputManager.m_capture = nullptr;
  m_root->RemoveAllChildren();
}

ILightWidget* CLightWidgetAdapter::HitTestLightWidget(ILightWidget& widget, const C2DPoint& point) {
  if (!widget.IsShown())
    return nullptr;
  std::unique_ptr<LightWidgetIterator> children(widget.GetChildren());
  // Later children are painted over earlier ones, so the walk starts at the last to find the
  // topmost. A child that yields no hit does not end the search: the siblings beneath it and then
  // the widget itself are tried.
  for (children->Last(); !children->IsDone(); children->Previous()) {
    ILightWidget& child = children->GetCurrent();
    const C2DPoint position = child.GetPosition();
    if (!child.IsShown() || !C2DRectangle(position, child.GetGraphics()->GetSize()).Contains(point))
      continue;
    // The point moves into the child's coordinates: (30, 25) over a child at (20, 10) becomes (10,
    // 15).
    if (ILightWidget* hit = HitTestLightWidget(child, C2DPoint(point.x - position.x, point.y - position.y)))
      return hit;
  }
  // Tested after the children, so a widget that takes no mouse input itself can still have
  // children that are hit.
  if (!widget.IsEnabled() || !widget.IsMouseInputEnabled())
    return nullptr;
  return widget.HitTest(point) ? &widget : nullptr;
}

// The input manager.

ILightWidget* CLightWidgetAdapter::CInputManager::SetFocus(ILightWidget* widget) {
  // m_focus changes before either widget is told, so a handler asking GetFocus sees the new one.
  ILightWidget* previous = m_focus;
  m_focus = widget;
  if (previous != nullptr && previous != widget)
    previous->GetLightKeyboardTarget()->OnFocusLost(Private::CDummyEvent());
  const bool wanted = widget != nullptr;
  if (wanted != m_adapter.HasFocus() && !m_nativeFocusLeaving) {
    // The native focus-gained message normally tells the widget; a view
    // that cannot take the focus now (not created, already the first
    // responder of a window that is not active) sends none, and then the
    // widget is told here.
    m_focusGainedDelivered = false;
    m_adapter.SetFocus(wanted);
    // CKeyboardTarget::OnFocusGained raises the flag. m_focus is compared again because handlers
    // that ran inside SetFocus may have moved the focus on.
    if (wanted && !m_focusGainedDelivered && m_focus == widget)
      widget->GetLightKeyboardTarget()->OnFocusGained(Private::CDummyEvent());
  } else if (widget != nullptr) {
    // The native focus already is as wanted, for instance when it passes between two light
    // widgets, so no native message will tell the new one. Setting the current focus widget again
    // also ends here and repeats the gain.
    widget->GetLightKeyboardTarget()->OnFocusGained(Private::CDummyEvent());
  }
  return previous;
}

ILightWidget* CLightWidgetAdapter::CInputManager::SetCapture(ILightWidget* widget) {
  ILightWidget* previous = m_capture;
  m_capture = widget;
  return previous;
}

// Clears the pointers without calling the widget. The native view keeps its focus, and keys go
// nowhere until another light widget takes it.
void CLightWidgetAdapter::CInputManager::ForgetWidget(ILightWidget* widget) {
  if (m_focus == widget)
    m_focus = nullptr;
  if (m_capture == widget)
    m_capture = nullptr;
  if (m_adapter.m_mouseTarget.m_over == widget)
    m_adapter.m_mouseTarget.m_over = nullptr;
}

// Keyboard routing: everything goes to the focus widget.

void CLightWidgetAdapter::CKeyboardTarget::OnKeyDown(const IKeyEvent& e) {
  if (ILightWidget* focus = m_manager.GetFocus())
    focus->GetLightKeyboardTarget()->OnKeyDown(e);
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyUp(const IKeyEvent& e) {
  if (ILightWidget* focus = m_manager.GetFocus())
    focus->GetLightKeyboardTarget()->OnKeyUp(e);
}

void CLightWidgetAdapter::CKeyboardTarget::OnOtherKeyEvent(const IKeyEvent& e) {
  if (ILightWidget* focus = m_manager.GetFocus())
    focus->GetLightKeyboardTarget()->OnOtherKeyEvent(e);
}

bool CLightWidgetAdapter::CKeyboardTarget::AcceptsKey(const IKeyEvent& e) {
  ILightWidget* focus = m_manager.GetFocus();
  return focus != nullptr && focus->GetLightKeyboardTarget()->AcceptsKey(e);
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusGained(const IEvent& e) {
  // Raised before the widget is told, so that a CInputManager::SetFocus still waiting for the
  // native call does not send the gain a second time.
  m_manager.m_focusGainedDelivered = true;
  if (ILightWidget* focus = m_manager.GetFocus())
    focus->GetLightKeyboardTarget()->OnFocusGained(e);
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusLost(const IEvent&) {
  m_manager.m_nativeFocusLeaving = true;
  m_manager.SetFocus(nullptr);
  m_manager.m_nativeFocusLeaving = false;
  // The capture ends without a button-up, and a release that comes later brings no click.
  m_manager.SetCapture(nullptr);
}

// Mouse routing.

ILightWidget* CLightWidgetAdapter::CMouseTarget::Hit(const IMouseEvent& e) {
  return HitTestLightWidget(*m_root, e.GetPosition());
}

// Shifts the event by the widget's absolute position: for a widget at (40, 30), an event at (50,
// 35) arrives as (10, 5). The call through the member pointer is virtual, so it reaches the
// widget's own override.
void CLightWidgetAdapter::CMouseTarget::Send(ILightWidget& widget, Operation operation, const IMouseEvent& e) {
  Private::CTranslatedMouseEvent translated(e);
  const C2DPoint position = widget.GetAbsolutePosition();
  translated.SetOffset(C2DPoint(-position.x, -position.y));
  (widget.GetLightMouseTarget()->*operation)(translated);
}

// Separate from Send because OnMouseLeave takes an IEvent and so does not fit Operation.
void CLightWidgetAdapter::CMouseTarget::SendLeave(ILightWidget& widget, const IMouseEvent& e) {
  Private::CTranslatedMouseEvent translated(e);
  const C2DPoint position = widget.GetAbsolutePosition();
  translated.SetOffset(C2DPoint(-position.x, -position.y));
  widget.GetLightMouseTarget()->OnMouseLeave(translated);
}

// Asks this widget alone; siblings lying over it and children play no part, unlike in Hit.
bool CLightWidgetAdapter::CMouseTarget::HitsOwnDrawable(ILightWidget& widget, const IMouseEvent& e) {
  const C2DPoint position = widget.GetAbsolutePosition();
  const C2DPoint point = e.GetPosition();
  return widget.HitTest(C2DPoint(point.x - position.x, point.y - position.y));
}

void CLightWidgetAdapter::CMouseTarget::Press(const IMouseEvent& e, Operation down) {
  ILightWidget* hit = Hit(e);
  // Set before the event is sent, so the handler can already see or replace the capture. A press
  // that hits nothing clears an earlier capture.
  m_manager.SetCapture(hit);
  if (hit != nullptr)
    Send(*hit, down, e);
}

// Without a capture the widget under the pointer gets the button-up but no click. With one, no hit
// test guards the click: it is sent wherever the pointer is.
void CLightWidgetAdapter::CMouseTarget::Release(const IMouseEvent& e, Operation up, Operation click) {
  ILightWidget* capture = m_manager.GetCapture();
  ILightWidget* target = capture != nullptr ? capture : Hit(e);
  if (target != nullptr) {
    Send(*target, up, e);
    // Read again: the release may have taken the widget out of the tree.
    if (capture != nullptr && m_manager.GetCapture() == capture)
      Send(*capture, click, e);
  }
  // With both buttons held, letting one go keeps the capture for the other.
  if (!e.IsAnyButtonDown())
    m_manager.SetCapture(nullptr);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftButtonDown(const IMouseEvent& e) {
  Press(e, &IMouseTarget::OnLeftButtonDown);
}

void CLightWidgetAdapter::CMouseTarget::OnRightButtonDown(const IMouseEvent& e) {
  Press(e, &IMouseTarget::OnRightButtonDown);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftButtonUp(const IMouseEvent& e) {
  Release(e, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick);
}

void CLightWidgetAdapter::CMouseTarget::OnRightButtonUp(const IMouseEvent& e) {
  Release(e, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftDoubleClick(const IMouseEvent& e) {
  if (ILightWidget* hit = Hit(e))
    Send(*hit, &IMouseTarget::OnLeftDoubleClick, e);
}

// Prefers the capture widget, where the left double click always goes to the widget hit. Neither
// sets a capture.
void CLightWidgetAdapter::CMouseTarget::OnRightDoubleClick(const IMouseEvent& e) {
  ILightWidget* target = m_manager.GetCapture();
  if (target == nullptr)
    target = Hit(e);
  if (target != nullptr)
    Send(*target, &IMouseTarget::OnRightDoubleClick, e);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseEnter(const IMouseEvent& e) {
  m_over = Hit(e);
  if (m_over != nullptr)
    Send(*m_over, &IMouseTarget::OnMouseEnter, e);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseOver(const IMouseEvent& e) {
  if (ILightWidget* hit = Hit(e))
    Send(*hit, &IMouseTarget::OnMouseOver, e);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseLeave(const IEvent& e) {
  ILightWidget* over = m_over;
  m_over = nullptr;
  if (over != nullptr)
    over->GetLightMouseTarget()->OnMouseLeave(e);
}

// Without a capture, a pointer going from A to B sends a leave to A and an enter to B in the same
// call; only the next move reaches B as OnMouseMove.
void CLightWidgetAdapter::CMouseTarget::OnMouseMove(const IMouseEvent& e) {
  ILightWidget* capture = m_manager.GetCapture();
  ILightWidget* target = capture != nullptr ? capture : Hit(e);
  // A capture widget the pointer has just left.
  if (target != nullptr && target == capture && target->IsMouseOver() && !HitsOwnDrawable(*target, e)) {
    m_over = nullptr;
    SendLeave(*target, e);
  }
  if (m_over != nullptr && m_over != target) {
    ILightWidget* over = m_over;
    // Cleared before the call, so the widget is no longer reported as under the pointer while it
    // handles the leave.
    m_over = nullptr;
    over->GetLightMouseTarget()->OnMouseLeave(Private::CEvent(e.GetNativeEvent()));
  } else if (m_over != nullptr) {
    Send(*m_over, &IMouseTarget::OnMouseMove, e);
    return;
  }
  if (target == nullptr) {
    m_over = nullptr;
    return;
  }
  // A capture widget keeps getting moves while the pointer is outside it, but no enter until the
  // pointer is back on its drawable.
  if (target == capture && !HitsOwnDrawable(*target, e)) {
    Send(*target, &IMouseTarget::OnMouseMove, e);
    return;
  }
  m_over = target;
  Send(*target, &IMouseTarget::OnMouseEnter, e);
}

// Only the capture widget hears of drags. When the pointer comes back the enter precedes the drag,
// and when it goes out the leave follows the drag.
void CLightWidgetAdapter::CMouseTarget::OnMouseDrag(const IMouseEvent& e) {
  ILightWidget* capture = m_manager.GetCapture();
  if (capture == nullptr)
    return;
  if (m_over == nullptr && HitsOwnDrawable(*capture, e)) {
    m_over = capture;
    Send(*capture, &IMouseTarget::OnMouseEnter, e);
  }
  Send(*capture, &IMouseTarget::OnMouseDrag, e);
  if (m_over != nullptr && capture->IsMouseOver() && !HitsOwnDrawable(*capture, e)) {
    m_over = nullptr;
    SendLeave(*capture, e);
  }
}

// The wheel goes to the focus widget, not to the one under the pointer, and the event is passed on
// without a shift.
void CLightWidgetAdapter::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& e) {
  if (ILightWidget* focus = m_manager.GetFocus())
    focus->GetLightMouseTarget()->OnMouseWheel(e);
}

}  // namespace Vexlo::GUI
