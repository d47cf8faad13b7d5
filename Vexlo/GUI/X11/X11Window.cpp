#include "Vexlo/GUI/X11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::GUI {

namespace {

struct CLiveWindows {
  System::CCriticalSection lock;
  std::unordered_set<const void*> windows;
};

CLiveWindows& Live() {
  static auto* live = new CLiveWindows();
  return *live;
}

unsigned Extent(int value) { return static_cast<unsigned>(std::max(value, 1)); }

// Window managers keep a transient window above the top-level window it
// names; an owner embedded in a host's window (a plug-in's editor view) is
// no top-level, so the hint names the top-level holding it: the first
// ancestor the manager manages (it carries WM_STATE), else the child of the
// root. Called inside an error trap: an ancestor may go meanwhile.
Window TopLevelHolding(Display* display, Window window, Atom wmState) {
  for (int depth = 0; depth < 64; ++depth) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format,
                                            &count, &after, &data) == Success &&
                         type != None;
    if (data != nullptr)
      XFree(data);
    if (managed)
      return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned childCount = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &childCount) == 0)
      return window;
    if (children != nullptr)
      XFree(children);
    if (parent == 0 || parent == root)
      return window;
    window = parent;
  }
  return window;
}

}  // namespace

CX11Window* CX11Window::FromHandle(const void* handle) {
  CLiveWindows& live = Live();
  Core::CAutoLock lock(live.lock);
  return handle != nullptr && live.windows.count(handle) != 0
             ? static_cast<CX11Window*>(const_cast<void*>(handle))
             : nullptr;
}

CX11Window* CX11Window::Create(const Core::C2DRectangle& frame, bool popup) {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr)
    return nullptr;
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = GetTopLevelEventMask();
  attributes.bit_gravity = NorthWestGravity;
  attributes.override_redirect = popup ? True : False;
  const Window xid =
      XCreateWindow(display, x.GetRootWindow(), frame.origin.x, frame.origin.y, Extent(frame.size.width),
                    Extent(frame.size.height), 0, x.GetDepth(), InputOutput, x.GetVisual(),
                    CWBackPixmap | CWEventMask | CWBitGravity | CWOverrideRedirect, &attributes);
  if (xid == 0)
    return nullptr;
  Atom deleteWindow = x.GetAtom("WM_DELETE_WINDOW");
  XSetWMProtocols(display, xid, &deleteWindow, 1);
  return new CX11Window(xid, frame, popup);
}

CX11Window::CX11Window(Window xid, const Core::C2DRectangle& frame, bool popup)
    : m_xid(xid),
      m_popup(popup),
      m_position(frame.origin),
      m_lastConfiguredPosition(frame.origin),
      m_lastConfiguredSize(frame.size) {
  {
    CLiveWindows& live = Live();
    Core::CAutoLock lock(live.lock);
    live.windows.insert(this);
  }
  m_content = new CX11View(CX11NativeClass::PlainView(), Core::C2DRectangle(Core::C2DPoint(), frame.size));
  // Pop-ups (menus, tooltips) never edit text.
  m_content->MakeWindowContent(this, xid, !popup);
}

CX11Window::~CX11Window() {
  Close();
  CLiveWindows& live = Live();
  Core::CAutoLock lock(live.lock);
  live.windows.erase(this);
}

void CX11Window::Close() {
  if (m_xid == 0)
    return;
  Show(false);
  CX11View* content = m_content;
  m_content = nullptr;
  if (content != nullptr)
    content->Release();  // the content's widgets hear of its deallocation
  CX11Display& x = CX11Display::Get();
  if (Display* display = x.GetDisplay()) {
    if (m_popup) {
      // Menus and tooltips close all the time: the window goes without a
      // wait for the server (the request leaves with the next flush, which
      // the menu makes as it ends and the event loop at every pass), and an
      // error about it, were another client to have destroyed it, is
      // dropped when it comes.
      const unsigned long first = NextRequest(display);
      XDestroyWindow(display, m_xid);
      x.IgnoreErrorsSince(first);
    } else {
      x.BeginErrorTrap();
      XDestroyWindow(display, m_xid);
      x.EndErrorTrap();
    }
  }
  m_xid = 0;
}

void CX11Window::SetOwner(CX11Window* owner) {
  SetOwnerXWindow(owner != nullptr ? owner->m_xid : 0);
  m_owner = owner;
}

void CX11Window::SetOwnerXWindow(Window owner) {
  m_owner = nullptr;
  m_ownerXid = owner;
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || m_xid == 0)
    return;
  x.BeginErrorTrap();  // the owner may be gone already
  XSetTransientForHint(display, m_xid, owner != 0 ? TopLevelHolding(display, owner, x.GetAtom("WM_STATE")) : None);
  if (owner != 0 && FromXWindow(owner) == nullptr) {
    // A window of another client: its destruction is only heard when asked
    // for, and our other selections on it must stay.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, owner, &attributes) != 0)
      XSelectInput(display, owner, attributes.your_event_mask | StructureNotifyMask);
  }
  x.EndErrorTrap();
}

CX11Window* CX11Window::FromXWindow(Window xid) {
  if (xid == 0)
    return nullptr;
  CLiveWindows& live = Live();
  Core::CAutoLock lock(live.lock);
  for (const void* handle : live.windows) {
    auto* window = static_cast<CX11Window*>(const_cast<void*>(handle));
    if (window->m_xid == xid)
      return window;
  }
  return nullptr;
}

std::vector<CX11Window*> CX11Window::OwnedBy(Window owner) {
  std::vector<CX11Window*> owned;
  CLiveWindows& live = Live();
  Core::CAutoLock lock(live.lock);
  for (const void* handle : live.windows) {
    auto* window = static_cast<CX11Window*>(const_cast<void*>(handle));
    if (owner != 0 && window->m_ownerXid == owner)
      owned.push_back(window);
  }
  return owned;
}

void CX11Window::SetStyle(const CX11WindowStyle& style) {
  m_style = style;
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || m_xid == 0)
    return;
  const char* typeName = style.type == EX11WindowType::kDialog    ? "_NET_WM_WINDOW_TYPE_DIALOG"
                         : style.type == EX11WindowType::kUtility ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                                                  : "_NET_WM_WINDOW_TYPE_NORMAL";
  const Atom type = x.GetAtom(typeName);
  XChangeProperty(display, m_xid, x.GetAtom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  // Motif hints: which functions and decorations the manager offers.
  enum : unsigned long { kFunctions = 1, kDecorations = 2 };
  enum : unsigned long { kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                         kFunctionClose = 32 };
  enum : unsigned long { kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
                         kDecorMaximize = 64 };
  unsigned long hints[5] = {kFunctions | kDecorations, kFunctionMove, 0, 0, 0};
  const bool borderless = !style.titled && !style.closable && !style.minimizable && !style.resizable;
  if (!borderless)
    hints[2] |= kDecorBorder;
  if (style.titled)
    hints[2] |= kDecorTitle | kDecorMenu;
  if (style.closable)
    hints[1] |= kFunctionClose;
  if (style.minimizable) {
    hints[1] |= kFunctionMinimize;
    hints[2] |= kDecorMinimize;
  }
  if (style.resizable) {
    hints[1] |= kFunctionResize | kFunctionMaximize;
    hints[2] |= kDecorResize | kDecorMaximize;
  }
  const Atom motif = x.GetAtom("_MOTIF_WM_HINTS");
  XChangeProperty(display, m_xid, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                  5);
  UpdateSizeHints();
}

void CX11Window::UpdateSizeHints() {
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr || m_xid == 0)
    return;
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr)
    return;
  const Core::C2DRectangle frame = GetFrame();
  // Placed by the program: the manager keeps the position asked for.
  hints->flags = PPosition | USPosition;
  hints->x = frame.origin.x;
  hints->y = frame.origin.y;
  if (!m_style.resizable) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = std::max(frame.size.width, 1);
    hints->min_height = hints->max_height = std::max(frame.size.height, 1);
  }
  XSetWMNormalHints(display, m_xid, hints);
  XFree(hints);
}

void CX11Window::OnConfigureNotify(const Core::C2DSize& size) {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || m_xid == 0)
    return;
  // Whether the manager reparented the window or not, the position on the
  // screen is the client area's.
  int rootX = m_position.x, rootY = m_position.y;
  Window child = 0;
  x.BeginErrorTrap();
  XTranslateCoordinates(display, m_xid, x.GetRootWindow(), 0, 0, &rootX, &rootY, &child);
  x.EndErrorTrap();
  const Core::C2DPoint position(rootX, rootY);
  // Compared with the last news, not with what was asked: a move asked for
  // is reported when the server made it.
  const bool moved = position.IsDifferentFrom(m_lastConfiguredPosition);
  const bool resized = size.IsDifferentFrom(m_lastConfiguredSize);
  m_position = position;
  m_lastConfiguredPosition = position;
  m_lastConfiguredSize = size;
  if ((moved || resized) && m_observer != nullptr)
    m_observer->OnConfigured(moved, resized);
}

void CX11Window::Show(bool show) {
  Display* display = CX11Display::Get().GetDisplay();
  if (show == m_visible || display == nullptr || m_xid == 0)
    return;
  m_visible = show;
  if (show) {
    XMapRaised(display, m_xid);
    // A window manager may have placed it elsewhere while unmapped.
    XMoveWindow(display, m_xid, m_position.x, m_position.y);
  } else {
    XUnmapWindow(display, m_xid);
  }
}

void CX11Window::SetFrame(const Core::C2DRectangle& frame) {
  m_position = frame.origin;
  if (Display* display = CX11Display::Get().GetDisplay())
    if (m_xid != 0) {
      if (m_content != nullptr)
        m_content->NoteRequestedSize(frame.size);
      XMoveResizeWindow(display, m_xid, frame.origin.x, frame.origin.y, Extent(frame.size.width),
                        Extent(frame.size.height));
    }
  if (m_content != nullptr)
    m_content->SetFrameSize(frame.size);
  UpdateSizeHints();
}

Core::C2DRectangle CX11Window::GetFrame() const {
  return Core::C2DRectangle(m_position, m_content != nullptr ? m_content->GetFrame().size : Core::C2DSize());
}

void CX11Window::SetTitle(const char* title) {
  m_title = title != nullptr ? title : "";
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || m_xid == 0)
    return;
  const char* text = m_title.GetString();
  XStoreName(display, m_xid, text);
  XChangeProperty(display, m_xid, x.GetAtom("_NET_WM_NAME"), x.GetAtom("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

void CX11Window::SetOpacity(float opacity) {
  m_opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || m_xid == 0)
    return;
  // A compositing manager reads the opacity; without one the window stays
  // opaque.
  // In double: a float product rounds 1.0 up to 2^32, which the 32-bit
  // property keeps as 0 (an opaque window would show as invisible).
  const unsigned long value = static_cast<unsigned long>(static_cast<double>(m_opacity) * 0xffffffffu);
  XChangeProperty(display, m_xid, x.GetAtom("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

void CX11Window::Activate(bool onTop) {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || m_xid == 0)
    return;
  Show(true);
  if (onTop) {
    Atom above = x.GetAtom("_NET_WM_STATE_ABOVE");
    XChangeProperty(display, m_xid, x.GetAtom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
  }
  XRaiseWindow(display, m_xid);
  x.BeginErrorTrap();  // not viewable yet: the focus follows at the next click
  XSetInputFocus(display, m_xid, RevertToParent, CurrentTime);
  x.EndErrorTrap();
}

bool CX11Window::IsKey() const {
  CX11TopLevel* topLevel = m_content != nullptr ? m_content->GetOwnTopLevel() : nullptr;
  return topLevel != nullptr && topLevel->GetInput().isKey;
}

}  // namespace Vexlo::GUI
