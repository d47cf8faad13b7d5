/*
 * Turns the messages of a view into calls of virtual handlers, and keeps focus, visibility,
 * enabled state and frame in step with the view, notifying listeners on a change. ReceiveMessage
 * is the entry: input and tracking go through Dispatch, the rest through its switch. BindView must
 * come first, since default handling, timers and posted redraws depend on what it sets. Teardown
 * starts from the view's deallocation, from Destroy or from the destructor, and ends with the link
 * to the view cleared.
 */
#include "Vexlo/GUI/WidgetBase.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11ViewRegistry.h"

namespace Vexlo::GUI {

namespace {

// Depends on the order of the enumerators: a selector placed between these two counts as input,
// and ReceiveMessage tests for input before it tests for tracking.
bool IsInputSelector(EX11Selector selector) {
  return selector >= EX11Selector::kMouseDown && selector <= EX11Selector::kScrollWheel;
}

bool IsTrackingSelector(EX11Selector selector) {
  return selector == EX11Selector::kMouseMoved || selector == EX11Selector::kMouseEntered ||
         selector == EX11Selector::kMouseExited;
}

// The view under a point of the top-level, as the tree's root hit-tests it.
CX11View* ViewUnder(CX11View& view, const Core::C2DPoint& inTopLevel) {
  CX11TopLevel* topLevel = view.GetTopLevel();
  if (topLevel == nullptr)
    return nullptr;
  CX11View& root = topLevel->GetRoot();
  CX11NativeEvent hit(&root, EX11Selector::kHitTest);
  // The hit point is given in the coordinates around the root, so the root's origin is added: with
  // the root at (10, 5), the point (3, 4) is sent as (13, 9).
  hit.point = Core::C2DPoint(inTopLevel.x + root.GetFrame().origin.x, inTopLevel.y + root.GetFrame().origin.y);
  root.Send(hit);
  return hit.resultView;
}

}  // namespace

CWidgetBase::CWidgetBase() : m_redrawCommand(this, &CWidgetBase::Redraw) {}

CWidgetBase::~CWidgetBase() {
  if (CX11View* view = GetX11View()) {
    // The link is cut first, so that messages sent while the view is being removed don't reach a
    // half-destroyed widget. The observers go before m_view is cleared, because
    // RemoveNativeObservers finds the view through it.
    view->SetObject(nullptr);
    RemoveNativeObservers();
    m_view = nullptr;
    view->RemoveFromSuperview();
  }
  m_threadInvoker.SetRunLoop(nullptr);
  m_timerProvider.SetRunLoop(nullptr);
}

const CX11NativeClass& CWidgetBase::GetNativeClass() const { return CX11NativeClass::PlainView(); }

void CWidgetBase::BindView(CX11View* view, const CX11NativeClass& nativeClass) {
  m_view = view;
  // Only the address is kept, so the class must outlive the binding. The run loop below is the
  // calling thread's, which makes that thread the one for timers and posted calls.
  m_nativeSuperclass = &nativeClass;
  std::shared_ptr<CX11RunLoop> loop = CX11RunLoop::GetCurrent();
  m_threadInvoker.SetRunLoop(loop);
  m_timerProvider.SetRunLoop(loop);
}

void CWidgetBase::ForgetView() {
  m_view = nullptr;
  m_nativeSuperclass = nullptr;
}

bool CWidgetBase::IsGUIThread() { return m_threadInvoker.IsInvokerThread(); }

void CWidgetBase::SetOpacity(float opacity) {
  // NaN is caught first because std::clamp would hand it back unchanged. The view gets 1.0 for an
  // opacity of 1.7, while the root class is given the 1.7 as it came.
  if (CX11View* view = GetX11View())
    view->SetAlpha(std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f));
  CWidgetRoot::SetOpacity(opacity);
}

bool CWidgetBase::SetAutoRedraw(bool autoRedraw) {
  const bool previous = m_autoRedraw;
  m_autoRedraw = autoRedraw;
  return previous;
}

void CWidgetBase::PostRedraw() {
  if (m_redrawPending || !m_autoRedraw)
    return;
  // Three invalidations before the loop runs make one post, as the flag stops the second and
  // third. If Post returns false the flag stays clear and the next request tries again.
  m_redrawPending = m_threadInvoker.Post(&m_redrawCommand, false);
}

void CWidgetBase::InvalidateRect(const Core::C2DRectangle& rectangle) {
  InvalidateViewRect(m_view, rectangle);
  PostRedraw();
}

void CWidgetBase::RequestRedraw() {
  InvalidateView(m_view);
  PostRedraw();
}

void CWidgetBase::Redraw() {
  // Cleared before displaying, so that an invalidation made during the paint can post another
  // redraw.
  m_redrawPending = false;
  if (CX11View* view = GetX11View())
    view->DisplayIfNeeded();
}

void CWidgetBase::InstallNativeObservers() {
  CX11View* view = GetX11View();
  if (view == nullptr)
    return;
  view->SetPostsFrameChangedNotifications(true);
  view->SetTracksMouse(true);
  m_observersInstalled = true;
}

void CWidgetBase::RemoveNativeObservers() {
  if (m_observersInstalled)
    if (CX11View* view = GetX11View()) {
      view->SetPostsFrameChangedNotifications(false);
      view->SetTracksMouse(false);
    }
  m_observersInstalled = false;
}

void CWidgetBase::CallDefaultProc(const INativeEvent& event) {
  // After ForgetView both pointers are null and a late call does nothing.
  if (m_view != nullptr && m_nativeSuperclass != nullptr)
    event.CallSuperclass(m_nativeSuperclass);
}

void CWidgetBase::HandleNativeEvent(const CX11NativeEvent& message) { CallDefaultProc(message); }
void CWidgetBase::HandleTrackingEvent(const CX11NativeEvent&) {}
void CWidgetBase::OnFrameChanged() {}
// Nothing to pass on: ReceiveMessage has already run the default handling when it calls this.
void CWidgetBase::OnSetEnabled(const CX11NativeEvent&) {}
void CWidgetBase::OnHitTest(const CX11NativeEvent& message) { CallDefaultProc(message); }
void CWidgetBase::OnAcceptsFirstResponder(const CX11NativeEvent& message) { CallDefaultProc(message); }
void CWidgetBase::OnBecomeFirstResponder(const CX11NativeEvent& message) { CallDefaultProc(message); }
void CWidgetBase::OnResignFirstResponder(const CX11NativeEvent& message) { CallDefaultProc(message); }
void CWidgetBase::OnDrawMessage(const CX11NativeEvent& message) { CallDefaultProc(message); }
void CWidgetBase::OnIsOpaqueMessage(const CX11NativeEvent& message) { CallDefaultProc(message); }
void CWidgetBase::OnMovedToWindow(const INativeEvent& event) { CallDefaultProc(event); }

void CWidgetBase::OnNativeDestroyed(const INativeEvent&) {
  m_threadInvoker.SetRunLoop(nullptr);  // drops the calls it still holds
  m_timerProvider.SetRunLoop(nullptr);
  // The posted redraw was dropped with the run loop; a flag left set would make PostRedraw refuse
  // every later request.
  m_redrawPending = false;
}

void CWidgetBase::OnNativeDealloc(const CX11NativeEvent& message) {
  m_destroyed.Notify();
  OnNativeDestroyed(message);
  RemoveNativeObservers();
  m_input.Notify(message);
  CallDefaultProc(message);
  // Last, because CallDefaultProc and RemoveNativeObservers above still need the view.
  ForgetView();
}

void CWidgetBase::Destroy() {
  CX11View* view = GetX11View();
  if (view == nullptr)
    return;
  // Removing the view normally deallocates it, and the deallocation does
  // the rest.
  view->Retain();
  view->RemoveFromSuperview();
  // The teardown has already run during the removal, so listeners must not be told a second time.
  if (m_view == nullptr) {
    view->Release();
    return;
  }
  m_destroyed.Notify();
  OnNativeDestroyed(Private::GetEmptyNativeEvent());
  // With the link cut, a deallocation caused by the final Release no longer reaches the widget,
  // and m_destroyed isn't notified twice.
  view->SetObject(nullptr);
  RemoveNativeObservers();
  ForgetView();
  view->Release();
}

void CWidgetBase::ProcessFrame() {
  const Core::C2DSize size = GetSize();
  const Core::C2DPoint position = GetPosition();
  const bool sizeChanged = size.IsDifferentFrom(m_lastSize);
  const bool positionChanged = position.IsDifferentFrom(m_lastPosition);
  // Coordinates are top-left here: children keep their distance from the
  // top edge without being moved.
  m_lastSize = size;
  // Both values are stored before anyone is told, so a listener that changes the frame again is
  // compared with the new one. Going from 100x50 to 100x80 at the same place notifies
  // m_sizeChanged but not m_absolutePositionChanged; OnFrameChanged and m_input are called in
  // either case.
  m_lastPosition = position;
  OnFrameChanged();
  if (sizeChanged)
    m_sizeChanged.Notify();
  if (positionChanged)
    m_absolutePositionChanged.Notify();
  m_input.Notify(Private::CDummyEvent());
}

void CWidgetBase::Dispatch(const CX11NativeEvent& message, void (CWidgetBase::*handler)(const CX11NativeEvent&)) {
  // Held in a local because the handler may clear m_view or delete the widget. The check after the
  // handler therefore uses this pointer and no member.
  CX11View* view = GetX11View();
  view->Retain();
  (this->*handler)(message);
  // The widget may have been destroyed or detached meanwhile.
  if (CX11View::FromHandle(view) != nullptr && GetViewObject(view) != nullptr)
    m_input.Notify(message);
  view->Release();
}

void CWidgetBase::OnInputMessage(const CX11NativeEvent& message) {
  if (GetX11View() != nullptr && message.GetRawInput() != nullptr)
    Dispatch(message, &CWidgetBase::HandleNativeEvent);
}

void CWidgetBase::OnTrackingMessage(const CX11NativeEvent& message) {
  CX11View* view = GetX11View();
  const CX11InputEvent* input = message.GetRawInput();
  if (view == nullptr || input == nullptr)
    return;
  const EX11Selector selector = message.GetSelectorKind();
  const bool movedOrEntered = selector == EX11Selector::kMouseMoved || selector == EX11Selector::kMouseEntered;
  // Exits skip the hit test, as the pointer has left the view by then. An entry at a covered point
  // is dropped.
  if (movedOrEntered && ViewUnder(*view, input->locationInTopLevel) != view) {
    // Another view covers this one there.
    if (selector == EX11Selector::kMouseMoved && IsMouseOver()) {
      HandleTrackingEvent(message);
      // When the pointer slides onto a covering view, the first move there ends the hover. The
      // handler may have cleared the flag itself, and the test keeps that from being notified
      // twice.
      if (m_mouseOver) {
        m_mouseOver = false;
        m_mouseOverChanged.Notify();
      }
    }
    return;
  }
  // Through GetCursor: a light-widget adapter shows the cursor of the light
  // widget under the pointer.
  if (movedOrEntered)
    if (CX11TopLevel* topLevel = view->GetTopLevel()) {
      const CCursor* cursor = GetCursor();
      // Falling back to the normal cursor replaces whatever the previously entered view had set.
      topLevel->SetCursor(cursor != nullptr && cursor->GetNativeCursor() != 0 ? cursor->GetNativeCursor()
                                                                              : GetStandardX11Cursor(kCursorNormal));
    }
  Dispatch(message, &CWidgetBase::HandleTrackingEvent);
}

// Answers travel back in the result fields of the message, which can be written although it is
// const.
void CWidgetBase::ReceiveMessage(const CX11NativeEvent& message) {
  const EX11Selector selector = message.GetSelectorKind();
  if (IsInputSelector(selector)) {
    OnInputMessage(message);
    return;
  }
  if (IsTrackingSelector(selector)) {
    OnTrackingMessage(message);
    return;
  }
  switch (selector) {
    case EX11Selector::kHitTest:
      OnHitTest(message);
      break;
    case EX11Selector::kAcceptsFirstResponder:
      OnAcceptsFirstResponder(message);
      break;
    case EX11Selector::kBecomeFirstResponder:
      OnBecomeFirstResponder(message);
      // The handler may refuse through boolResult, and the flag then stays as it was. Gaining
      // focus that is already held isn't notified again.
      if (message.boolResult && !m_hasFocus) {
        m_hasFocus = true;
        m_focusChanged.Notify();
      }
      break;
    case EX11Selector::kResignFirstResponder:
      OnResignFirstResponder(message);
      if (message.boolResult && m_hasFocus) {
        m_hasFocus = false;
        m_focusChanged.Notify();
      }
      break;
    case EX11Selector::kCanBecomeKeyView:
      message.boolResult = m_acceptsFocus;
      break;
    case EX11Selector::kDealloc:
      // An adapter deletes itself in this call, so no member may be touched after it.
      OnNativeDealloc(message);
      break;
    case EX11Selector::kViewDidHide:
    case EX11Selector::kViewDidUnhide: {
      CX11View* view = GetX11View();
      // Equal means out of step: a hidden view with m_visible true has just been hidden. A
      // repeated message finds them opposite and notifies nobody.
      if (view != nullptr && view->IsHidden() == m_visible) {
        m_visible = !view->IsHidden();
        m_visibilityChanged.Notify();
      }
      break;
    }
    case EX11Selector::kSetEnabled:
      CallDefaultProc(message);
      OnSetEnabled(message);
      // m_enabled is updated after OnSetEnabled, which therefore still sees the old value and must
      // take the new one from boolArgument.
      if (message.boolArgument != m_enabled) {
        m_enabled = message.boolArgument;
        m_enabledChanged.Notify();
      }
      break;
    case EX11Selector::kFrameChanged:
      ProcessFrame();
      break;
    case EX11Selector::kViewDidMoveToWindow:
      OnMovedToWindow(message);
      m_movedToWindow.Notify();
      break;
    case EX11Selector::kDrawRect:
      OnDrawMessage(message);
      break;
    case EX11Selector::kIsOpaque:
      OnIsOpaqueMessage(message);
      break;
    default:
      CallDefaultProc(message);
      break;
  }
}

}  // namespace Vexlo::GUI
