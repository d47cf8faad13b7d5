/*
 * Carries out what a view does by itself with a message: input climbs to the superview, hit tests
 * descend through the subviews, and questions about focus and opacity get fixed answers. Handlers
 * come here through CallSuperclass, which filters the message and then calls Perform on the given
 * class. To reach another view, Perform and HitTest send it a new message rather than call its
 * behaviour directly, so that view's handlers get their turn. Results travel back in the record's
 * mutable fields.
 */
#include "Vexlo/GUI/X11/X11NativeClass.h"

#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace Vexlo::GUI {

void CX11NativeEvent::CallSuperclass(const CX11NativeClass* nativeClass) const {
  if (nativeClass == nullptr || m_receiver == nullptr || m_selector == EX11Selector::kNone)
    return;
  if (!nativeClass->RespondsTo(m_selector))
    return;
  // Relies on the order of EX11Selector: everything from kMouseDown to kScrollWheel is input.
  // kMouseMoved, kMouseEntered and kMouseExited come after it and pass without this check.
  const bool isInput = m_selector <= EX11Selector::kScrollWheel && m_selector >= EX11Selector::kMouseDown;
  if (isInput && GetInputEvent() == nullptr)
    return;  // not passed on, or no input to pass
  nativeClass->Perform(*this);
}

const CX11NativeClass& CX11NativeClass::PlainView() {
  static const CX11NativeClass plain;
  return plain;
}

// A derived class that handles kSetEnabled must override this too, or CallSuperclass drops the
// message before Perform.
bool CX11NativeClass::RespondsTo(EX11Selector selector) const {
  return selector != EX11Selector::kSetEnabled && selector != EX11Selector::kNone;
}

// Returns the frontmost view under the point, the view itself if no subview claims it, or null. A
// hidden view hides its subviews as well.
CX11View* CX11NativeClass::HitTest(CX11View& view, const Core::C2DPoint& pointInSuperview) const {
  if (view.IsHidden() || !view.GetFrame().Contains(pointInSuperview))
    return nullptr;
  // Subviews expect the point relative to this view: with the frame at 10, 20 the point 15, 50
  // becomes 5, 30.
  const Core::C2DPoint local(pointInSuperview.x - view.GetFrame().origin.x,
                             pointInSuperview.y - view.GetFrame().origin.y);
  // Front to back; copied, a handler may change the tree.
  const std::vector<CX11View*> subviews = view.GetSubviews();
  // The last subview is the frontmost, hence the reverse walk; the first hit wins.
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    CX11NativeEvent hit(*it, EX11Selector::kHitTest);
    hit.point = local;
    (*it)->Send(hit);
    if (hit.resultView != nullptr)
      return hit.resultView;
  }
  return &view;
}

void CX11NativeClass::Perform(const CX11NativeEvent& message) const {
  CX11View* view = message.GetReceiver();
  switch (message.GetSelectorKind()) {
    case EX11Selector::kMouseDown:
    case EX11Selector::kMouseDragged:
    case EX11Selector::kMouseUp:
    case EX11Selector::kRightMouseDown:
    case EX11Selector::kRightMouseDragged:
    case EX11Selector::kRightMouseUp:
    case EX11Selector::kOtherMouseDown:
    case EX11Selector::kOtherMouseDragged:
    case EX11Selector::kOtherMouseUp:
    case EX11Selector::kKeyDown:
    case EX11Selector::kKeyUp:
    case EX11Selector::kFlagsChanged:
    case EX11Selector::kScrollWheel: {
      // Up the responder chain: the superview gets what the view leaves.
      CX11View* next = view->GetSuperview();
      if (next != nullptr && message.GetInputEvent() != nullptr) {
        // A new record starts with passing on enabled, so the superview decides afresh whether the
        // input climbs further.
        CX11NativeEvent passed(next, message.GetSelectorKind());
        passed.SetInput(message.GetInputEvent());
        next->Send(passed);
      } else if (next == nullptr && message.GetInputEvent() != nullptr) {
        // The end of the chain in one of our windows: the window has the
        // last word on keys (Escape, Return for the default button).
        const EX11Selector kind = message.GetSelectorKind();
        // Mouse, scroll and modifier events that reach the top unhandled end here without notice.
        CX11Window* window = view->GetWindow();
        if (window != nullptr && (kind == EX11Selector::kKeyDown || kind == EX11Selector::kKeyUp))
          if (IX11WindowObserver* observer = window->GetObserver())
            observer->OnUnhandledKey(message);
      }
      break;
    }
    case EX11Selector::kHitTest:
      message.resultView = HitTest(*view, message.point);
      break;
    case EX11Selector::kAcceptsFirstResponder:
    case EX11Selector::kCanBecomeKeyView:
    case EX11Selector::kIsOpaque:
    case EX11Selector::kAcceptsFirstMouse:
      message.boolResult = false;
      break;
    case EX11Selector::kBecomeFirstResponder:
    case EX11Selector::kResignFirstResponder:
      // Agrees to focus changes although it does not ask for focus above, so a handler need only
      // answer kAcceptsFirstResponder itself.
      message.boolResult = true;
      break;
    default:
      break;  // drawing, deallocation and notifications: nothing of its own
  }
}

}  // namespace Vexlo::GUI
