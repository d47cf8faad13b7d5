/*
 * Turns the damage collected for a view tree into pixels of one X window. Views add rectangles to
 * a cairo region; PaintIfDamaged draws the tree into the back buffer, clipped to that region, and
 * copies just those rectangles to the window. The root reports its own changes of size, place and
 * visibility, which are passed on to the X window or dropped once that window is gone. The tree's
 * input state lives here too and must be cleared of a view through ForgetView before the view
 * dies.
 */
#include "Vexlo/GUI/X11/X11TopLevel.h"

#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>

#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11NativeEvent.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI {

namespace {

// The list is allocated once and not freed, so a top-level destroyed while the process exits can
// still take itself out of it.
std::vector<CX11TopLevel*>& TopLevels() {
  static auto* all = new std::vector<CX11TopLevel*>();
  return *all;
}

// X refuses a window of zero width or height, and a negative int would turn into a huge unsigned:
// both 0 and -5 become 1.
unsigned Extent(int value) { return static_cast<unsigned>(std::max(value, 1)); }

}  // namespace

long GetTopLevelEventMask() {
  return ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
         EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;
}

// This is the live list, not a copy: making or deleting a top-level while walking it invalidates
// the iterators.
const std::vector<CX11TopLevel*>& CX11TopLevel::GetAll() { return TopLevels(); }

CX11TopLevel* CX11TopLevel::FromWindow(Window xid) {
  for (CX11TopLevel* topLevel : TopLevels())
    if (topLevel->m_window == xid)
      return topLevel;
  return nullptr;
}

// The root's frame serves as the window's place inside the parent. The constructor then registers
// the top-level and damages all of it, so the first pump paints it.
CX11TopLevel* CX11TopLevel::CreateChild(CX11View& root, Window parent) {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || parent == 0)
    return nullptr;
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // the buffer covers every pixel
  attributes.event_mask = GetTopLevelEventMask();
  // On a resize the server keeps the old pixels at the top left instead of discarding them, until
  // the next paint replaces them.
  attributes.bit_gravity = NorthWestGravity;
  const Core::C2DRectangle& frame = root.GetFrame();
  // The parent can belong to another process and be gone already. Xlib hands out a window id
  // before the server has judged the request, so the trap's result, not the id alone, tells
  // whether the window exists.
  x.BeginErrorTrap();
  Window window = XCreateWindow(display, parent, frame.origin.x, frame.origin.y, Extent(frame.size.width),
                                Extent(frame.size.height), 0, x.GetDepth(), InputOutput, x.GetVisual(),
                                CWBackPixmap | CWEventMask | CWBitGravity, &attributes);
  if (x.EndErrorTrap() != 0 || window == 0) {
    X11Log("no window could be made inside the X window 0x%lx", parent);
    return nullptr;
  }
  auto* topLevel = new CX11TopLevel(root, window, parent, true);
  // A hidden root leaves the window unmapped; OnRootVisibilityChanged maps it later.
  if (!root.IsHidden())
    XMapWindow(display, window);
  return topLevel;
}

// No parent is recorded and the window is not owned: the destructor leaves it alone, and frame
// changes pass on the size but not the position.
CX11TopLevel* CX11TopLevel::CreateForWindow(CX11View& root, Window window, bool takesText) {
  return new CX11TopLevel(root, window, 0, false, takesText);
}

// Without a display the graphics context and the input context stay null, but the top-level is
// still registered and collects damage.
CX11TopLevel::CX11TopLevel(CX11View& root, Window window, Window parent, bool owns, bool takesText)
    : m_root(root), m_window(window), m_parent(parent), m_ownsWindow(owns), m_damage(cairo_region_create()) {
  CX11Display& x = CX11Display::Get();
  if (Display* display = x.GetDisplay()) {
    m_gc = XCreateGC(display, window, 0, nullptr);
    XIM im = takesText ? x.GetInputMethod() : nullptr;
    if (im != nullptr)
      m_inputContext = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                                 XNFocusWindow, window, nullptr);
  }
  TopLevels().push_back(this);
  AddDamage(root.GetBounds());
}

// Leaves the list first, so that neither painting nor FromWindow can find it half destroyed. The
// input context goes before the window it was made for.
CX11TopLevel::~CX11TopLevel() {
  auto& all = TopLevels();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // Gone with a button held (an editor closed in the middle of a drag): its
  // release never comes here, and the loop would hold its tracking posts
  // for good.
  if (m_input.buttonsDown != 0)
    if (const std::shared_ptr<CX11RunLoop> loop = CX11RunLoop::GetCurrent())
      loop->EndTracking();
  Display* display = CX11Display::Get().GetDisplay();
  if (display != nullptr) {
    if (m_inputContext != nullptr)
      XDestroyIC(m_inputContext);
    if (m_gc != nullptr)
      XFreeGC(display, m_gc);
    if (m_ownsWindow && IsXWindowAlive()) {
      CX11Display::Get().BeginErrorTrap();  // the parent may have gone with it
      XDestroyWindow(display, m_window);
      CX11Display::Get().EndErrorTrap();
    }
  }
  cairo_region_destroy(m_damage);
}

// Sets a flag and keeps the id: IsXWindowAlive then holds back painting, resizing, mapping and the
// destroy request in the destructor.
void CX11TopLevel::OnXWindowDestroyed() { m_windowDestroyed = true; }

// Overlapping rectangles merge in the region. Nothing is clipped to the root here; Paint does that
// with the size the root has by then.
void CX11TopLevel::AddDamage(const Core::C2DRectangle& r) {
  if (r.size.width <= 0 || r.size.height <= 0)
    return;
  const cairo_rectangle_int_t native{r.origin.x, r.origin.y, r.size.width, r.size.height};
  cairo_region_union_rectangle(m_damage, &native);
}

bool CX11TopLevel::HasDamage() const { return !cairo_region_is_empty(m_damage); }

// An empty region gives a rectangle of zeros.
Core::C2DRectangle CX11TopLevel::GetDamageBounds() const {
  cairo_rectangle_int_t bounds;
  cairo_region_get_extents(m_damage, &bounds);
  return Core::C2DRectangle(bounds.x, bounds.y, bounds.width, bounds.height);
}

void CX11TopLevel::PaintIfDamaged() {
  if (HasDamage())
    Paint();
}

void CX11TopLevel::Paint() {
  const Core::C2DSize size = m_root.GetFrame().size;
  const cairo_rectangle_int_t all{0, 0, size.width, size.height};
  // Damage may date from a larger root. With a root of 100 x 50, a rectangle of 30 x 30 at (90,
  // 40) shrinks to 10 x 10.
  cairo_region_intersect_rectangle(m_damage, &all);
  if (cairo_region_is_empty(m_damage) || !IsXWindowAlive())
    return;
  // Without a buffer the damage is dropped, so that the same failure is not repeated at each pump.
  if (!m_buffer.Resize(size)) {
    cairo_region_destroy(m_damage);
    m_damage = cairo_region_create();
    return;
  }
  // Taken first: drawing may invalidate again, for the next pump.
  cairo_region_t* damage = m_damage;
  // The local now owns the old region and frees it at the end. The member must not stay null, as
  // AddDamage may run during the drawing.
  m_damage = cairo_region_create();
  // Whatever moved or was hidden damaged the tree: embedded windows follow.
  const std::vector<CX11View*> embeddings = m_embeddings;
  // A copy is walked because syncing calls AddEmbedding. FromHandle checks that the pointer is
  // still a live view before it is used, and the second test skips a view that has moved to
  // another tree.
  for (CX11View* view : embeddings)
    if (CX11View::FromHandle(view) != nullptr && view->GetTopLevel() == this)
      view->SyncEmbeddingWindow();
  // A new or resized buffer holds no earlier image to keep, so the whole area is drawn whatever
  // was damaged.
  if (!m_bufferValid) {
    cairo_region_union_rectangle(damage, &all);
    m_bufferValid = true;
  }

  cairo_t* context = cairo_create(m_buffer.GetSurface());
  const int count = cairo_region_num_rectangles(damage);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(damage, i, &r);
    cairo_rectangle(context, r.x, r.y, r.width, r.height);
  }
  cairo_clip(context);
  // Under a view that paints every pixel of the whole tree the background
  // would only be painted over (a cold buffer makes that fill cost as much
  // as a whole menu's rows).
  if (!IsCoveredByOpaqueView()) {
    const uint32_t background = GetSystemColorValue(kSystemColorWindowBackground);
    cairo_set_source_rgb(context, (background & 0xff) / 255.0, ((background >> 8) & 0xff) / 255.0,
                         ((background >> 16) & 0xff) / 255.0);
    cairo_paint(context);
  }
  // A hidden root leaves just the background in the buffer.
  if (!m_root.IsHidden())
    DrawView(context, m_root, Core::C2DPoint(), damage);
  cairo_destroy(context);

  // The tree was drawn once under the joined clip; the copying goes rectangle by rectangle, so
  // undamaged parts between them are not sent.
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(damage, i, &r);
    m_buffer.Put(m_window, m_gc, Core::C2DRectangle(r.x, r.y, r.width, r.height));
  }
  cairo_rectangle_int_t bounds;
  cairo_region_get_extents(damage, &bounds);
  m_lastPaintBounds = Core::C2DRectangle(bounds.x, bounds.y, bounds.width, bounds.height);
  cairo_region_destroy(damage);
  ++m_paintCount;
}

bool CX11TopLevel::IsCoveredByOpaqueView() {
  // Down the views that fill the root exactly: the root's own frame is in
  // its parent's terms, each subview's in the view above's.
  const Core::C2DSize size = m_root.GetFrame().size;
  CX11View* view = &m_root;
  while (view != nullptr) {
    // Hidden or translucent at any step lets the background show. The negated comparison also
    // counts a NaN alpha as translucent.
    if (view->IsHidden() || !(view->GetAlpha() >= 1.0f))
      return false;
    CX11NativeEvent opaque(view, EX11Selector::kIsOpaque);
    view->Send(opaque);
    if (opaque.boolResult)
      return true;
    // Later subviews are drawn on top, so the last one that fills the root is followed. In a root
    // of 200 x 100, a subview of 200 x 99 does not qualify.
    CX11View* filling = nullptr;
    for (CX11View* subview : view->GetSubviews()) {
      const Core::C2DRectangle& frame = subview->GetFrame();
      if (!subview->IsHidden() && subview->GetOwnTopLevel() == nullptr && frame.origin.x == 0 &&
          frame.origin.y == 0 && !frame.size.IsDifferentFrom(size))
        filling = subview;
    }
    view = filling;
  }
  return false;
}

// Draws a view, then its subviews in list order, so later ones cover earlier ones. The origin and
// the damage are in top-level coordinates.
void CX11TopLevel::DrawView(cairo_t* context, CX11View& view, const Core::C2DPoint& origin,
                            const cairo_region_t* damage) {
  const Core::C2DSize size = view.GetFrame().size;
  const cairo_rectangle_int_t area{origin.x, origin.y, size.width, size.height};
  // Most views of a small damage lie outside it: nothing to copy for them.
  if (size.width <= 0 || size.height <= 0 ||
      cairo_region_contains_rectangle(damage, &area) == CAIRO_REGION_OVERLAP_OUT)
    return;
  cairo_region_t* part = cairo_region_copy(damage);
  cairo_region_intersect_rectangle(part, &area);
  if (cairo_region_is_empty(part)) {
    cairo_region_destroy(part);
    return;
  }
  cairo_save(context);
  cairo_translate(context, origin.x, origin.y);
  cairo_rectangle(context, 0, 0, size.width, size.height);
  cairo_clip(context);
  const float alpha = view.GetAlpha();
  // The view and everything in it are drawn opaque into a group and blended once; blending each
  // view by itself would let overlapped ones show through.
  const bool group = alpha < 1.0f;
  if (group)
    cairo_push_group(context);

  // The view gets its damage in its own coordinates: with the origin at (20, 30), damage at (25,
  // 40) becomes (5, 10). It is moved back after the message, because the subviews are tested in
  // top-level coordinates.
  cairo_region_translate(part, -origin.x, -origin.y);
  cairo_rectangle_int_t bounds;
  cairo_region_get_extents(part, &bounds);
  CX11NativeEvent draw(&view, EX11Selector::kDrawRect);
  draw.rect = Core::C2DRectangle(bounds.x, bounds.y, bounds.width, bounds.height);
  // Lent for the length of the message: the region is destroyed before this method returns.
  draw.region = part;
  draw.context = context;
  view.Send(draw);
  cairo_region_translate(part, origin.x, origin.y);

  const std::vector<CX11View*> subviews = view.GetSubviews();
  for (CX11View* subview : subviews) {
    // A subview with its own top-level is painted by that one, into its own window.
    if (subview->IsHidden() || subview->GetOwnTopLevel() != nullptr)
      continue;
    Core::C2DPoint at = origin;
    at.Offset(subview->GetFrame().origin);
    // The context is translated to this view; the damage is not.
    cairo_save(context);
    cairo_translate(context, -origin.x, -origin.y);
    // Passing the part, not the whole damage, confines a subview to its parents' areas.
    DrawView(context, *subview, at, part);
    cairo_restore(context);
  }
  if (group) {
    cairo_pop_group_to_source(context);
    cairo_paint_with_alpha(context, std::clamp(alpha, 0.0f, 1.0f));
  }
  cairo_restore(context);
  cairo_region_destroy(part);
}

void CX11TopLevel::OnExpose(const Core::C2DRectangle& r) {
  // The buffer has no finished image for the present size yet, so the exposed part waits for the
  // next paint.
  if (!m_bufferValid) {
    AddDamage(r);
    return;
  }
  m_buffer.Put(m_window, m_gc, r);
}

// Outside the buffer the answer is 0, the same as for a black pixel.
uint32_t CX11TopLevel::GetBufferPixel(int x, int y) const {
  cairo_surface_t* surface = m_buffer.GetSurface();
  if (surface == nullptr || x < 0 || y < 0 || x >= m_buffer.GetSize().width || y >= m_buffer.GetSize().height)
    return 0;
  // Cairo requires a flush before the pixels are read directly. Rows are a stride apart, which may
  // exceed the width times 4.
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  uint32_t pixel;
  std::copy_n(row + x * 4, 4, reinterpret_cast<unsigned char*>(&pixel));
  return pixel & 0xffffff;
}

void CX11TopLevel::OnRootFrameChanged(bool moved, bool resized) {
  Display* display = CX11Display::Get().GetDisplay();
  const Core::C2DRectangle& frame = m_root.GetFrame();
  if (resized) {
    // Done even when the window is gone or there is no display, so the buffer is never taken for
    // one of the new size.
    m_bufferValid = false;
    AddDamage(m_root.GetBounds());
  }
  if (display == nullptr || !IsXWindowAlive())
    return;
  // Noted before the request goes out, so that the view can recognise the size when the server
  // reports it.
  if (resized)
    m_root.NoteRequestedSize(frame.size);
  if (m_ownsWindow && (moved || resized))
    XMoveResizeWindow(display, m_window, frame.origin.x, frame.origin.y, Extent(frame.size.width),
                      Extent(frame.size.height));
  else if (!m_ownsWindow && resized)
    XResizeWindow(display, m_window, Extent(frame.size.width), Extent(frame.size.height));
}

void CX11TopLevel::OnRootVisibilityChanged() {
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr || !m_ownsWindow || !IsXWindowAlive())
    return;
  if (m_root.IsHidden())
    XUnmapWindow(display, m_window);
  else
    XMapWindow(display, m_window);
}

// Called again at each sync, so a view already listed must not be added twice.
void CX11TopLevel::AddEmbedding(CX11View* view) {
  if (std::find(m_embeddings.begin(), m_embeddings.end(), view) == m_embeddings.end())
    m_embeddings.push_back(view);
}

// Compares pointers without touching the view, and does nothing for a view that is not referenced.
void CX11TopLevel::ForgetView(CX11View* view) {
  m_embeddings.erase(std::remove(m_embeddings.begin(), m_embeddings.end(), view), m_embeddings.end());
  if (m_input.firstResponder == view)
    m_input.firstResponder = nullptr;
  if (m_input.pressedView == view)
    m_input.pressedView = nullptr;
  auto& hovered = m_input.hovered;
  hovered.erase(std::remove(hovered.begin(), hovered.end(), view), hovered.end());
}

// The current responder must resign before the new one is asked. If it agrees and the new view
// then refuses, the tree is left with no first responder.
bool CX11TopLevel::MakeFirstResponder(CX11View* view) {
  CX11View* current = m_input.firstResponder;
  if (current == view)
    return true;
  if (current != nullptr) {
    CX11NativeEvent resign(current, EX11Selector::kResignFirstResponder);
    current->Send(resign);
    if (!resign.boolResult)
      return false;
    // The resigning view may have changed the first responder while handling the message; that
    // choice is not wiped out.
    if (m_input.firstResponder == current)
      m_input.firstResponder = nullptr;
  }
  if (view == nullptr)
    return true;
  CX11NativeEvent become(view, EX11Selector::kBecomeFirstResponder);
  view->Send(become);
  if (!become.boolResult)
    return false;
  m_input.firstResponder = view;
  return true;
}

// The cursor is remembered even when it cannot be set now. 0 is X's None, which shows the parent
// window's cursor and is also what a new window starts with.
void CX11TopLevel::SetCursor(Cursor cursor) {
  if (cursor == m_cursor)
    return;
  m_cursor = cursor;
  if (Display* display = CX11Display::Get().GetDisplay())
    if (IsXWindowAlive())
      XDefineCursor(display, m_window, cursor);
}

}  // namespace Vexlo::GUI
