/*
 * Keeps the tree of views, their lifetime and their link to X windows. A superview holds one
 * reference to each subview, and the last Release runs Deallocate. Most views are virtual and draw
 * into the nearest top-level above them; a view placed in a foreign one gets a top-level and an X
 * window of its own. Changes of frame, visibility or alpha become damage on that top-level, found
 * by walking up the superviews, so damage must be added while the view is still linked. Views hear
 * of changes through Send, whose receivers may alter the tree.
 */
#include "Vexlo/GUI/X11/X11View.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11ViewRegistry.h"

namespace Vexlo::GUI {

namespace {

// The input state of a tree must not keep a view that leaves it, nor any
// view below it (a focused field inside a panel that goes).
void ForgetSubtree(CX11TopLevel& topLevel, CX11View& view) {
  topLevel.ForgetView(&view);
  // A subview with its own top-level has its own input state, which this one does not refer to.
  for (CX11View* subview : view.GetSubviews())
    if (subview->GetOwnTopLevel() == nullptr)
      ForgetSubtree(topLevel, *subview);
}

}  // namespace

// The class is kept by address and must outlive the view.
CX11View::CX11View(const CX11NativeClass& nativeClass, const Core::C2DRectangle& frame)
    : m_kind(EKind::kVirtual), m_class(&nativeClass), m_frame(frame) {
  CX11ViewRegistry::Get().AddLive(this);
}

// Wraps an X window made elsewhere: the view records its id and does not destroy it when it goes.
CX11View::CX11View(Window foreign, const Core::C2DRectangle& frame)
    : m_kind(EKind::kForeign), m_class(&CX11NativeClass::PlainView()), m_frame(frame), m_xid(foreign) {
  CX11ViewRegistry::Get().AddLive(this);
}

CX11View::~CX11View() { CX11ViewRegistry::Get().RemoveLive(this); }

// The handle is looked up among the live views before it is used as one, so a stale pointer gives
// null.
CX11View* CX11View::FromHandle(const void* handle) {
  return CX11ViewRegistry::Get().IsLive(handle) ? static_cast<CX11View*>(const_cast<void*>(handle))
                                                : nullptr;
}

// The view may be gone when this returns. The flag keeps a Retain and Release made during
// deallocation from starting it a second time.
void CX11View::Release() {
  if (--m_references == 0 && !m_deallocating)
    Deallocate();
}

void CX11View::Deallocate() {
  m_deallocating = true;
  // The widget hears of it first, while the view is still whole.
  Send(CX11NativeEvent(this, EX11Selector::kDealloc));
  // Needs the superview link, which is how the top-level is found, so it comes before the
  // unlinking.
  if (CX11TopLevel* topLevel = GetTopLevel())
    ForgetSubtree(*topLevel, *this);
  // A superview's reference normally keeps the view alive, but OnXWindowDestroyed overrides the
  // count, so the superview may still list this view.
  if (m_superview != nullptr) {
    CX11View* superview = m_superview;
    superview->SetNeedsDisplayInRect(m_frame);
    superview->m_subviews.erase(std::find(superview->m_subviews.begin(), superview->m_subviews.end(), this));
    m_superview = nullptr;
  }
  // Taken out of the member first, so nothing called below walks a list that is being emptied.
  // Each subview loses its link, then any top-level it had through a foreign superview, and last
  // the reference this view held; one retained elsewhere lives on without a superview.
  std::vector<CX11View*> subviews;
  subviews.swap(m_subviews);
  for (CX11View* subview : subviews) {
    subview->m_superview = nullptr;
    subview->UpdateTopLevel();
    subview->Release();
  }
  delete m_topLevel;
  m_topLevel = nullptr;
  if (m_xid != 0)
    CX11ViewRegistry::Get().UnmapWindow(m_xid);
  if (m_embedding != 0) {
    CX11Display& x = CX11Display::Get();
    if (Display* display = x.GetDisplay()) {
      x.BeginErrorTrap();  // gone already when its top-level went first
      XDestroyWindow(display, m_embedding);
      x.EndErrorTrap();
    }
  }
  delete this;
}

// Made on first request. Until the view is in a tree with a live X window the answer is 0, and a
// later call tries again.
Window CX11View::GetEmbeddingWindow() {
  if (m_embedding == 0) {
    CX11TopLevel* topLevel = GetTopLevel();
    CX11Display& x = CX11Display::Get();
    Display* display = x.GetDisplay();
    if (topLevel == nullptr || display == nullptr || !topLevel->IsXWindowAlive())
      return 0;
    m_embeddingRect = Core::C2DRectangle(GetOriginInTopLevel(), m_frame.size);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    m_embeddingParent = topLevel->GetXWindow();
    m_embedding = XCreateWindow(display, m_embeddingParent, m_embeddingRect.origin.x, m_embeddingRect.origin.y,
                                static_cast<unsigned>(std::max(1, m_frame.size.width)),
                                static_cast<unsigned>(std::max(1, m_frame.size.height)), 0, x.GetDepth(),
                                InputOutput, x.GetVisual(), CWBackPixmap, &attributes);
    // From now on the top-level syncs this window at each paint; the sync below also maps it if
    // the view is visible.
    topLevel->AddEmbedding(this);
    SyncEmbeddingWindow();
  }
  return m_embedding;
}

// Brings the embedded window in line with the view: its parent, then its place, then whether it is
// mapped. Requests are sent just for what differs, since this runs at every paint.
void CX11View::SyncEmbeddingWindow() {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (m_embedding == 0 || display == nullptr)
    return;
  CX11TopLevel* topLevel = GetTopLevel();
  const bool shown = topLevel != nullptr && topLevel->IsXWindowAlive() && !IsHiddenOrHasHiddenAncestor();
  x.BeginErrorTrap();
  // The view has moved to another top-level. Emptying the remembered rectangle makes the
  // comparison below send the place again, now relative to the new parent.
  if (topLevel != nullptr && topLevel->IsXWindowAlive() && topLevel->GetXWindow() != m_embeddingParent) {
    m_embeddingParent = topLevel->GetXWindow();
    XReparentWindow(display, m_embedding, m_embeddingParent, 0, 0);
    m_embeddingRect = Core::C2DRectangle();
  }
  // Again after a removal from the tree, which forgot it.
  if (topLevel != nullptr && topLevel->IsXWindowAlive())
    topLevel->AddEmbedding(this);
  const Core::C2DRectangle rect(GetOriginInTopLevel(), m_frame.size);
  // A hidden window is not moved; it catches up here when it is shown again, before it is mapped.
  if (shown && (rect.origin.IsDifferentFrom(m_embeddingRect.origin) || rect.size.IsDifferentFrom(m_embeddingRect.size))) {
    XMoveResizeWindow(display, m_embedding, rect.origin.x, rect.origin.y,
                      static_cast<unsigned>(std::max(1, rect.size.width)),
                      static_cast<unsigned>(std::max(1, rect.size.height)));
    m_embeddingRect = rect;
  }
  if (shown != m_embeddingMapped) {
    if (shown)
      XMapWindow(display, m_embedding);
    else
      XUnmapWindow(display, m_embedding);
    m_embeddingMapped = shown;
  }
  x.EndErrorTrap();
}

// During deallocation the view is on its way out already, and a second Release must not happen.
void CX11View::OnXWindowDestroyed() {
  if (m_deallocating)
    return;
  // The top-level is marked first, so that its destructor does not destroy a window that no longer
  // exists.
  if (m_topLevel != nullptr)
    m_topLevel->OnXWindowDestroyed();
  // Gone whoever holds it: the window system took it.
  m_references = 1;
  Release();
}

// The view's own object, if it has one, receives the message; otherwise the class handles it. The
// call is synchronous, so a sender can read an answer from the message right after it.
void CX11View::Send(const CX11NativeEvent& message) {
  if (IX11ViewObject* object = GetViewObject(this))
    object->ReceiveMessage(message);
  else
    m_class->Perform(message);
}

void CX11View::AddSubview(CX11View& view) { AddSubviewAbove(view, nullptr); }

void CX11View::AddSubviewAbove(CX11View& view, CX11View* sibling) {
  // A view put into itself or into one of its descendants would close a loop, and every walk up
  // the superviews would run for ever.
  if (&view == this || IsDescendantOf(view))
    return;
  // This becomes the new superview's reference. It is taken before the removal, which drops the
  // old superview's and could otherwise deallocate the view.
  view.Retain();
  if (view.m_superview != nullptr)
    view.RemoveFromSuperview();
  // Found after the removal, which may have changed this same list. Without a known sibling the
  // view goes on top; with three subviews and the first as sibling, it becomes the second of four.
  auto at = m_subviews.end();
  if (sibling != nullptr && sibling != &view) {
    auto found = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (found != m_subviews.end())
      at = found + 1;
  }
  m_subviews.insert(at, &view);
  view.m_superview = this;
  // The top-level is settled first, because the damage is added to it; the view is told last, when
  // all of it holds.
  view.UpdateTopLevel();
  view.SetNeedsDisplay();
  view.NotifyMovedToWindow();
}

void CX11View::RemoveFromSuperview() {
  CX11View* superview = m_superview;
  if (superview == nullptr)
    return;
  // A view with its own top-level takes its input state along, so nothing needs to be forgotten in
  // that case.
  if (CX11TopLevel* topLevel = GetTopLevel(); topLevel != nullptr && m_topLevel == nullptr) {
    // A focused view that leaves is told first, so that it can end an edit.
    CX11View* responder = topLevel->GetInput().firstResponder;
    if (responder != nullptr && (responder == this || responder->IsDescendantOf(*this)))
      topLevel->MakeFirstResponder(nullptr);
    ForgetSubtree(*topLevel, *this);
  }
  superview->SetNeedsDisplayInRect(m_frame);
  superview->m_subviews.erase(std::find(superview->m_subviews.begin(), superview->m_subviews.end(), this));
  m_superview = nullptr;
  // Keeps the view alive while it is told of the move. A view held just by its superview goes from
  // 1 to 2 here, back to 1, and to 0 at the final Release.
  Retain();
  UpdateTopLevel();
  NotifyMovedToWindow();
  m_references -= 1;  // the superview's reference
  Release();          // the one taken above: may deallocate
}

// Makes, keeps or drops the view's own top-level after its superview has changed: a view directly
// inside a foreign one needs an X window there, others are virtual.
void CX11View::UpdateTopLevel() {
  const bool wantsTopLevel = m_superview != nullptr && m_superview->m_kind == EKind::kForeign;
  if (m_kind == EKind::kForeign || m_window != nullptr)
    return;  // foreign views and window contents keep their X windows
  if (wantsTopLevel && m_topLevel != nullptr && m_topLevel->GetParentWindow() == m_superview->m_xid)
    return;
  if (m_topLevel != nullptr) {
    if (m_xid != 0)
      CX11ViewRegistry::Get().UnmapWindow(m_xid);
    delete m_topLevel;
    m_topLevel = nullptr;
    m_xid = 0;
    m_kind = EKind::kVirtual;
  }
  // If no window can be made, the view stays virtual and has no top-level to draw into.
  if (wantsTopLevel) {
    m_topLevel = CX11TopLevel::CreateChild(*this, m_superview->m_xid);
    if (m_topLevel != nullptr) {
      m_kind = EKind::kTopLevel;
      m_xid = m_topLevel->GetXWindow();
      CX11ViewRegistry::Get().MapWindow(m_xid, this);
    }
  }
}

// The X window stays the property of the window object. Setting m_window makes UpdateTopLevel
// leave this view alone from now on.
void CX11View::MakeWindowContent(CX11Window* window, Window xid, bool takesText) {
  m_window = window;
  m_topLevel = CX11TopLevel::CreateForWindow(*this, xid, takesText);
  m_kind = EKind::kTopLevel;
  m_xid = xid;
  CX11ViewRegistry::Get().MapWindow(xid, this);
}

// A view does not count as its own descendant; callers that mean it too test for it separately.
bool CX11View::IsDescendantOf(const CX11View& ancestor) const {
  for (const CX11View* v = m_superview; v != nullptr; v = v->m_superview)
    if (v == &ancestor)
      return true;
  return false;
}

CX11View& CX11View::GetOutermost() {
  CX11View* v = this;
  while (v->m_superview != nullptr)
    v = v->m_superview;
  return *v;
}

// The nearest one wins, so a view with its own top-level gets that and not the one around it.
CX11TopLevel* CX11View::GetTopLevel() const {
  for (const CX11View* v = this; v != nullptr; v = v->m_superview)
    if (v->m_topLevel != nullptr)
      return v->m_topLevel;
  return nullptr;
}

CX11Window* CX11View::GetWindow() const {
  for (const CX11View* v = this; v != nullptr; v = v->m_superview)
    if (v->m_window != nullptr)
      return v->m_window;
  return nullptr;
}

// The walk stops at the view that owns the top-level, whose own origin counts as (0, 0). A field
// at (5, 5) in a panel at (10, 20) of the root gives (15, 25).
Core::C2DPoint CX11View::GetOriginInTopLevel() const {
  Core::C2DPoint origin;
  for (const CX11View* v = this; v != nullptr && v->m_topLevel == nullptr; v = v->m_superview)
    origin.Offset(v->m_frame.origin);
  return origin;
}

Core::C2DPoint CX11View::ConvertToTopLevel(const Core::C2DPoint& point) const {
  Core::C2DPoint result = point;
  result.Offset(GetOriginInTopLevel());
  return result;
}

Core::C2DPoint CX11View::ConvertFromTopLevel(const Core::C2DPoint& point) const {
  const Core::C2DPoint origin = GetOriginInTopLevel();
  return Core::C2DPoint(point.x - origin.x, point.y - origin.y);
}

// Cuts the view's area by each superview up to the root of its top-level. Hidden views are not
// considered, and without a top-level the result is empty.
Core::C2DRectangle CX11View::GetVisibleRectInTopLevel() const {
  if (GetTopLevel() == nullptr)
    return Core::C2DRectangle();
  Core::C2DRectangle visible(GetOriginInTopLevel(), m_frame.size);
  for (const CX11View* v = m_superview; v != nullptr && m_topLevel == nullptr; v = v->m_superview) {
    visible = visible.GetIntersection(Core::C2DRectangle(v->GetOriginInTopLevel(), v->m_frame.size));
    if (v->m_topLevel != nullptr)
      break;
  }
  return visible;
}

void CX11View::SetFrame(const Core::C2DRectangle& frame) {
  const bool moved = frame.origin.IsDifferentFrom(m_frame.origin);
  const bool resized = frame.size.IsDifferentFrom(m_frame.size);
  if (!moved && !resized)
    return;
  // The old place is damaged before the frame changes and the new one after, so that what lay
  // under the view is redrawn too.
  if (m_superview != nullptr)
    m_superview->SetNeedsDisplayInRect(m_frame);
  m_frame = frame;
  // Told after the frame is stored, because it reads the size and place from the root.
  if (m_topLevel != nullptr)
    m_topLevel->OnRootFrameChanged(moved, resized);
  if (m_superview != nullptr)
    m_superview->SetNeedsDisplayInRect(m_frame);
  else
    SetNeedsDisplay();
  NotifyFrameChanged();
}

void CX11View::SetFrameOrigin(const Core::C2DPoint& origin) { SetFrame(Core::C2DRectangle(origin, m_frame.size)); }

void CX11View::SetFrameSize(const Core::C2DSize& size) { SetFrame(Core::C2DRectangle(m_frame.origin, size)); }

void CX11View::NoteRequestedSize(const Core::C2DSize& size) {
  // A server that never answers some requests must not make this grow.
  constexpr size_t kMaxRequests = 16;
  if (m_requestedSizes.size() >= kMaxRequests)
    m_requestedSizes.erase(m_requestedSizes.begin());
  // The server makes no window smaller than 1 x 1, and reports what it made.
  m_requestedSizes.push_back(Core::C2DSize(std::max(size.width, 1), std::max(size.height, 1)));
}

// Our own resizes come back one event each, in order. A size that one of
// them asked for while a later one is still on its way is old news: taken
// as a change, it would be asked for again and bring the later size back
// after it, the two taking turns for ever. A size nobody here asked for
// (a window manager's, a host's) is a change, and what was pending is moot.
bool CX11View::IsEarlierRequestedSize(const Core::C2DSize& size) {
  const auto found = std::find_if(m_requestedSizes.begin(), m_requestedSizes.end(),
                                  [&](const Core::C2DSize& asked) { return !asked.IsDifferentFrom(size); });
  if (found == m_requestedSizes.end()) {
    m_requestedSizes.clear();
    return false;
  }
  // Reports come in order, so requests before the match are settled as well. With 100, 120 and 140
  // wide pending, a report of 120 leaves one and is old news; the report of 140 leaves none and is
  // current.
  m_requestedSizes.erase(m_requestedSizes.begin(), found + 1);
  return !m_requestedSizes.empty();
}

// Takes over what the window system reports. IsEarlierRequestedSize uses up pending requests, so
// it must be asked once per report.
void CX11View::OnXWindowConfigured(const Core::C2DRectangle& frame) {
  if (m_topLevel != nullptr && IsEarlierRequestedSize(frame.size))
    return;
  // The window system moved or sized the X window: nothing to send back.
  if (!frame.origin.IsDifferentFrom(m_frame.origin) && !frame.size.IsDifferentFrom(m_frame.size))
    return;
  const bool resized = frame.size.IsDifferentFrom(m_frame.size);
  m_frame = frame;
  // A new size makes the buffer's image useless; a move alone leaves it valid.
  if (resized && m_topLevel != nullptr)
    m_topLevel->OnRootFrameChanged(false, true);
  NotifyFrameChanged();
}

void CX11View::NotifyFrameChanged() {
  if (m_postsFrameChanged)
    Send(CX11NativeEvent(this, EX11Selector::kFrameChanged));
}

// Tells the view and then everything below it, also after a removal, when there is no top-level.
// The embedded window is synced first, so it is already in its new parent, or unmapped, when the
// view hears of it. A copy of the list is walked because a receiver may change it.
void CX11View::NotifyMovedToWindow() {
  SyncEmbeddingWindow();
  Send(CX11NativeEvent(this, EX11Selector::kViewDidMoveToWindow));
  const std::vector<CX11View*> subviews = m_subviews;
  for (CX11View* subview : subviews)
    subview->NotifyMovedToWindow();
}

void CX11View::SetHidden(bool hidden) {
  if (hidden == m_hidden)
    return;
  m_hidden = hidden;
  if (m_topLevel != nullptr)
    m_topLevel->OnRootVisibilityChanged();
  // The superview redraws the area, whether the view appears there or uncovers what lies beneath.
  if (m_superview != nullptr)
    m_superview->SetNeedsDisplayInRect(m_frame);
  NotifyHiddenChange(hidden);
}

// A subview hidden in its own right is skipped with all below it, since nothing changes for them.
void CX11View::NotifyHiddenChange(bool hidden) {
  Send(CX11NativeEvent(this, hidden ? EX11Selector::kViewDidHide : EX11Selector::kViewDidUnhide));
  const std::vector<CX11View*> subviews = m_subviews;
  for (CX11View* subview : subviews)
    if (!subview->m_hidden)
      subview->NotifyHiddenChange(hidden);
}

bool CX11View::IsHiddenOrHasHiddenAncestor() const {
  for (const CX11View* v = this; v != nullptr; v = v->m_superview)
    if (v->m_hidden)
      return true;
  return false;
}

void CX11View::SetAlpha(float alpha) {
  if (alpha == m_alpha)
    return;
  m_alpha = alpha;
  SetNeedsDisplay();
}

// Clipped twice: to the view, then to what its superviews leave visible. For a view of 50 x 50 at
// (80, 0) in a root of 100 x 100, a rectangle of 40 x 10 at (10, 0) moves to (90, 0) and is cut to
// 10 x 10.
void CX11View::SetNeedsDisplayInRect(const Core::C2DRectangle& rectangle) {
  CX11TopLevel* topLevel = GetTopLevel();
  if (topLevel == nullptr || rectangle.size.width <= 0 || rectangle.size.height <= 0)
    return;
  Core::C2DRectangle damage = rectangle.GetIntersection(GetBounds());
  damage.Offset(GetOriginInTopLevel());
  damage = damage.GetIntersection(GetVisibleRectInTopLevel());
  topLevel->AddDamage(damage);
}

// Paints at once instead of at the next pump, and paints all the damage of the top-level, not just
// this view's.
void CX11View::DisplayIfNeeded() {
  if (CX11TopLevel* topLevel = GetTopLevel())
    topLevel->PaintIfDamaged();
}

}  // namespace Vexlo::GUI
