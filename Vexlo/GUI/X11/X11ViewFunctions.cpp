// The view functions of the toolkit on X11 views.

#include <X11/Xlib.h>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetAdapter.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11ViewRegistry.h"

namespace Vexlo::GUI {

namespace {

// A handle becomes a view only through this check against the views alive. The functions below
// therefore get null for a null or stale handle, and answer it by doing nothing or returning an
// empty result.
CX11View* AsView(NativeView handle) { return CX11View::FromHandle(handle); }

// The content view is made at origin 0, 0 and its window keeps the place on the screen, so
// SetViewPosition and GetViewPosition must treat it apart from a view placed in a superview.
bool IsWindowContent(const CX11View& view) { return view.GetWindow() != nullptr && view.GetSuperview() == nullptr; }

// The top-left corner of a view on the screen.
Core::C2DPoint ScreenOrigin(const CX11View& view) {
  CX11TopLevel* topLevel = view.GetTopLevel();
  Display* display = CX11Display::Get().GetDisplay();
  Core::C2DPoint origin = view.GetOriginInTopLevel();
  // Without a live X window there is nothing to translate from, so the result stays relative to
  // the outermost view.
  if (topLevel == nullptr || display == nullptr || !topLevel->IsXWindowAlive())
    return origin;
  int x = 0, y = 0;
  Window child = 0;
  // Another client may already have destroyed the window. The trap keeps that error from the usual
  // handler, and x and y, still 0, then add nothing.
  CX11Display::Get().BeginErrorTrap();
  XTranslateCoordinates(display, topLevel->GetXWindow(), CX11Display::Get().GetRootWindow(), 0, 0, &x, &y, &child);
  CX11Display::Get().EndErrorTrap();
  // A view at 10, 20 in a top-level whose corner is at 300, 200 on the root window ends up at 310,
  // 220.
  origin.Offset(Core::C2DPoint(x, y));
  return origin;
}

}  // namespace

void InvalidateViewRect(NativeView view, const Core::C2DRectangle& rectangle) {
  if (CX11View* v = AsView(view))
    v->SetNeedsDisplayInRect(rectangle);
}

void InvalidateView(NativeView view) {
  if (CX11View* v = AsView(view))
    v->SetNeedsDisplay();
}

// The offset is added to the origin in the superview: 10, 5 moved by -3, 0 becomes 7, 5. A zero
// offset returns early, so the frame is not set again for nothing.
void MoveViewBy(NativeView view, const Core::C2DPoint& offset) {
  CX11View* v = AsView(view);
  if (v == nullptr || (offset.x == 0 && offset.y == 0))
    return;
  Core::C2DPoint origin = v->GetFrame().origin;
  origin.Offset(offset);
  v->SetFrameOrigin(origin);
}

void SetViewPosition(NativeView view, const Core::C2DPoint& position) {
  CX11View* v = AsView(view);
  if (v == nullptr || IsWindowContent(*v))
    return;
  v->SetFrameOrigin(position);
}

Core::C2DSize GetViewSize(NativeView view) {
  CX11View* v = AsView(view);
  return v != nullptr ? v->GetFrame().size : Core::C2DSize();
}

void ShowView(NativeView view, bool show) {
  if (CX11View* v = AsView(view))
    v->SetHidden(!show);
}

// The class is asked first, so a view whose class does not handle enabling is sent no message.
void EnableView(NativeView view, bool enable) {
  CX11View* v = AsView(view);
  if (v == nullptr || !v->GetClass().RespondsTo(EX11Selector::kSetEnabled))
    return;
  CX11NativeEvent message(v, EX11Selector::kSetEnabled);
  message.boolArgument = enable;
  v->Send(message);
}

void SetViewSize(NativeView view, const Core::C2DSize& size) {
  CX11View* v = AsView(view);
  if (v == nullptr)
    return;
  // Top-left coordinates: the top-left corner stays without moving children.
  v->SetFrameSize(size);
}

Core::C2DPoint GetViewPosition(NativeView view) {
  CX11View* v = AsView(view);
  if (v == nullptr || IsWindowContent(*v))
    return Core::C2DPoint();
  return v->GetFrame().origin;
}

// This gives up the superview's reference. If it was the last one, the view is deallocated and the
// handle is dead on return.
void RemoveView(NativeView view) {
  if (CX11View* v = AsView(view))
    v->RemoveFromSuperview();
}

void BringViewToFront(NativeView view) {
  CX11View* v = AsView(view);
  if (v == nullptr || v->GetSuperview() == nullptr)
    return;
  CX11View* superview = v->GetSuperview();
  // Subviews are ordered from bottom to top, so the last one is the front view and a view already
  // there is not moved.
  const std::vector<CX11View*>& siblings = superview->GetSubviews();
  if (!siblings.empty() && siblings.back() != v)
    superview->AddSubviewAbove(*v, siblings.back());
  // A top-level inside a foreign view has an X window of its own, which the server stacks.
  // Reordering our list does not change that, so the window is raised as well.
  if (v->GetKind() == CX11View::EKind::kTopLevel && v->GetSuperview() != nullptr)
    if (Display* display = CX11Display::Get().GetDisplay())
      XRaiseWindow(display, v->GetXWindow());
}

void PlaceViewAbove(NativeView view, NativeView sibling) {
  CX11View* v = AsView(view);
  CX11View* s = AsView(sibling);
  if (v == nullptr || s == nullptr || v == s || v->GetSuperview() == nullptr || s->GetSuperview() != v->GetSuperview())
    return;
  v->GetSuperview()->AddSubviewAbove(*v, s);
}

void FocusView(NativeView view) {
  CX11View* v = AsView(view);
  CX11TopLevel* topLevel = v != nullptr ? v->GetTopLevel() : nullptr;
  if (topLevel == nullptr)
    return;
  // The responder is set first and stays set even if the server refuses the focus, as it does for
  // a window that is not viewable. That refusal is the error trapped below.
  topLevel->MakeFirstResponder(v);
  CX11Display& x = CX11Display::Get();
  if (Display* display = x.GetDisplay()) {
    x.BeginErrorTrap();
    XSetInputFocus(display, topLevel->GetXWindow(), RevertToParent, CurrentTime);
    x.EndErrorTrap();
  }
}

void GiveUpViewFocus(NativeView view) {
  CX11View* v = AsView(view);
  CX11TopLevel* topLevel = v != nullptr ? v->GetTopLevel() : nullptr;
  // Only the view that is itself the first responder may clear it, so a late call cannot take the
  // focus from another view. The X input focus is left where it is.
  if (topLevel != nullptr && topLevel->GetInput().firstResponder == v)
    topLevel->MakeFirstResponder(nullptr);
}

void ReparentView(NativeView view, NativeView parent) {
  CX11View* v = AsView(view);
  if (v == nullptr)
    return;
  // Read before detaching and put back afterwards, so the view keeps its offset and not its place
  // on the screen: 10, 20 in the old parent becomes 10, 20 in the new one.
  const Core::C2DPoint position = GetViewPosition(view);
  CX11View* q = AsView(parent);
  if (q != nullptr && v->GetSuperview() == q)
    return;
  // Removal drops the superview's reference, which may be the last. This one keeps the view alive
  // until the new parent takes its own.
  v->Retain();
  v->RemoveFromSuperview();
  if (q != nullptr)
    q->AddSubview(*v);
  SetViewPosition(view, position);
  v->SetNeedsDisplay();
  if (q != nullptr)
    q->SetNeedsDisplay();
  // With a null parent and no other holder, this release deallocates the view.
  v->Release();
}

void ScreenToView(NativeView view, Core::C2DPoint& point) {
  CX11View* v = AsView(view);
  if (v == nullptr || v->GetTopLevel() == nullptr)
    return;
  const Core::C2DPoint origin = ScreenOrigin(*v);
  // The inverse of ViewToScreen: with the view's corner at 310, 220, the screen point 315, 230
  // becomes 5, 10. A view in no top-level leaves the point unchanged.
  point = Core::C2DPoint(point.x - origin.x, point.y - origin.y);
}

void ViewToScreen(NativeView view, Core::C2DPoint& point) {
  if (CX11View* v = AsView(view))
    point.Offset(ScreenOrigin(*v));
}

bool IsViewShown(NativeView view) {
  CX11View* v = AsView(view);
  return v != nullptr && !v->IsHiddenOrHasHiddenAncestor();
}

bool IsViewOpaque(NativeView view) {
  CX11View* v = AsView(view);
  if (v == nullptr)
    return false;
  // The answer comes back inside the message, so boolResult is read only after Send returns.
  CX11NativeEvent opaque(v, EX11Selector::kIsOpaque);
  v->Send(opaque);
  return opaque.boolResult;
}

Core::C2DPoint GetViewScreenPosition(NativeView view) {
  Core::C2DPoint point;
  ViewToScreen(view, point);
  return point;
}

Core::C2DRectangle GetViewBounds(NativeView view) {
  CX11View* v = AsView(view);
  return v != nullptr ? v->GetBounds() : Core::C2DRectangle();
}

NativeView GetNativeParentView(NativeView view) {
  CX11View* v = AsView(view);
  return v != nullptr && !IsWindowContent(*v) ? v->GetSuperview() : nullptr;
}

NativeWindow GetViewWindow(NativeView view) {
  CX11View* v = AsView(view);
  return v != nullptr ? v->GetWindow() : nullptr;
}

bool ViewHasFocus(NativeView view) {
  CX11View* v = AsView(view);
  CX11TopLevel* topLevel = v != nullptr ? v->GetTopLevel() : nullptr;
  // Each top-level has its own first responder, so being it is not enough: the top-level must be
  // key too.
  return topLevel != nullptr && topLevel->GetInput().firstResponder == v && topLevel->GetInput().isKey;
}

bool ViewAcceptsFocus(NativeView view) {
  CX11View* v = AsView(view);
  if (v == nullptr)
    return false;
  CX11NativeEvent canBecomeKey(v, EX11Selector::kCanBecomeKeyView);
  v->Send(canBecomeKey);
  return canBecomeKey.boolResult;
}

bool ViewHitTest(NativeView view, const Core::C2DPoint& point) {
  CX11View* v = AsView(view);
  if (v == nullptr)
    return false;
  CX11NativeEvent hit(v, EX11Selector::kHitTest);
  // The hit test expects a point in the superview's coordinates, so 5, 5 in a view at 10, 20 is
  // sent as 15, 25. Whatever view comes back counts as a hit, a subview included.
  hit.point = Core::C2DPoint(point.x + v->GetFrame().origin.x, point.y + v->GetFrame().origin.y);
  v->Send(hit);
  return hit.resultView != nullptr;
}

int CountSubviews(NativeView view) {
  CX11View* v = AsView(view);
  return v != nullptr ? static_cast<int>(v->GetSubviews().size()) : 0;
}

NativeView GetSubviewAt(NativeView view, int index) {
  CX11View* v = AsView(view);
  if (v == nullptr || index < 0 || index >= static_cast<int>(v->GetSubviews().size()))
    return nullptr;
  return v->GetSubviews()[static_cast<size_t>(index)];
}

NativeView GetViewOfXWindow(unsigned long xid) { return ViewOfForeignWindow(xid); }

unsigned long GetViewXWindow(NativeView view) {
  CX11View* v = AsView(view);
  CX11TopLevel* topLevel = v != nullptr ? v->GetTopLevel() : nullptr;
  return topLevel != nullptr ? topLevel->GetXWindow() : 0;
}

// More than a getter: the first call creates the X window.
unsigned long GetViewEmbeddingXWindow(NativeView view) {
  CX11View* v = AsView(view);
  return v != nullptr ? v->GetEmbeddingWindow() : 0;
}

bool IsViewInKeyTopLevel(NativeView view) {
  CX11View* v = AsView(view);
  CX11TopLevel* topLevel = v != nullptr ? v->GetTopLevel() : nullptr;
  return topLevel != nullptr && topLevel->GetInput().isKey;
}

NativeView GetNativeHandle(NativeView* handle) { return handle != nullptr ? *handle : nullptr; }

void WidgetToScreen(IWidget& widget, Core::C2DPoint& point) { ViewToScreen(widget.GetNativeView(), point); }

void AttachNativeView(NativeView view, NativeView parent) {
  IWidget* widget = FindWidgetOfView(view);
  IWidget* parentWidget = FindWidgetOfView(parent);
  // When both sides have widgets the change is asked of the widget, so that the widgets' own
  // parent links are not bypassed. Otherwise only the native views are moved.
  if (widget != nullptr && parentWidget != nullptr)
    widget->SetParent(*parentWidget);
  else
    ReparentView(view, parent);
}

Core::C2DSize GetNativeViewSize(NativeView view) {
  if (IWidget* widget = FindWidgetOfView(view))
    return widget->GetSize();
  return GetViewSize(view);
}

}  // namespace Vexlo::GUI
