/*
 * Drains the X connection's queue and routes each event: observers first, then the clipboard, then
 * the filter, and the rest by type to views, windows, top-levels or the input dispatch. The run
 * loop drives it: Dispatch reads and routes, Paint redraws damaged top-levels, Flush sends
 * buffered requests. The filter, the observer list and the exposed-view map are file-wide state
 * without locks, so calls belong on the display's thread. Handlers may destroy what is being
 * walked, so observers and top-levels are copied and looked up again before use.
 */
#include "Vexlo/GUI/X11/X11EventPump.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Vexlo/GUI/X11/X11Clipboard.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11InputDispatch.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11ViewRegistry.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace Vexlo::GUI {

namespace {

IX11EventFilter* g_filter = nullptr;
std::vector<IX11EventObserver*> g_observers;

// Never deleted, so a view torn down at exit can still take its window out.
std::unordered_map<Window, CX11View*>& ExposedViews() {
  static auto* views = new std::unordered_map<Window, CX11View*>();
  return *views;
}

void Route(XEvent& event) {
  // Copied: an observer may remove itself.
  if (!g_observers.empty()) {
    const std::vector<IX11EventObserver*> observers = g_observers;
    // The second lookup skips an observer that an earlier one removed during this event; one added
    // meanwhile first sees the next event.
    for (IX11EventObserver* observer : observers)
      if (std::find(g_observers.begin(), g_observers.end(), observer) != g_observers.end())
        observer->Observe(event);
  }
  // Other clients' pastes are served even under a menu's grab.
  if (HandleX11ClipboardEvent(event))
    return;
  // A filter that answers true also stops structure events and exposures here, so it must let
  // through those it does not mean to consume.
  if (g_filter != nullptr && g_filter->Filter(event))
    return;
  CX11ViewRegistry& registry = CX11ViewRegistry::Get();
  switch (event.type) {
    case DestroyNotify: {
      const Window gone = event.xdestroywindow.window;
      if (CX11View* view = registry.FindView(gone))
        view->OnXWindowDestroyed();
      // Windows owned by the one that went close with it; each may close
      // others, so every one is looked up again before it hears it.
      for (CX11Window* owned : CX11Window::OwnedBy(gone))
        if (CX11Window::FromHandle(owned) != nullptr && owned->GetOwnerXWindow() == gone) {
          // Cleared before the observer is told, so the callback never sees the id of a dead
          // owner.
          owned->SetOwnerXWindow(0);
          if (IX11WindowObserver* observer = owned->GetObserver())
            observer->OnOwnerDestroyed();
        }
      return;
    }
    case ClientMessage: {
      CX11Window* window = CX11Window::FromXWindow(event.xclient.window);
      CX11Display& x = CX11Display::Get();
      // Format 32 means the message's values are in data.l, where the protocol atom comes first.
      // Nothing is closed here: the observer decides.
      if (window != nullptr && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == x.GetAtom("WM_DELETE_WINDOW")) {
        // A window without a toolkit window behind it (a message box) ends
        // through its own buttons.
        if (IX11WindowObserver* observer = window->GetObserver())
          observer->OnCloseRequested();
      }
      return;
    }
    case ConfigureNotify:
      if (CX11View* view = registry.FindView(event.xconfigure.window)) {
        const XConfigureEvent& c = event.xconfigure;
        Core::C2DPoint origin(c.x, c.y);
        // For such a view an event at (100, 50) sized 400x300 becomes a 400x300 rectangle at the
        // origin.
        if (view->GetWindow() != nullptr && view->GetSuperview() == nullptr)
          origin = Core::C2DPoint();  // a window's content stays at its corner
        view->OnXWindowConfigured(Core::C2DRectangle(origin, Core::C2DSize(c.width, c.height)));
      }
      if (CX11Window* window = CX11Window::FromXWindow(event.xconfigure.window))
        window->OnConfigureNotify(Core::C2DSize(event.xconfigure.width, event.xconfigure.height));
      return;
    case MappingNotify:
      // Xlib caches the keyboard mapping; without the refresh, later key lookups would go by the
      // old layout.
      XRefreshKeyboardMapping(&event.xmapping);
      return;
    case Expose:
      if (CX11TopLevel* topLevel = CX11TopLevel::FromWindow(event.xexpose.window))
        topLevel->OnExpose(Core::C2DRectangle(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                              event.xexpose.height));
      else if (auto found = ExposedViews().find(event.xexpose.window); found != ExposedViews().end())
        if (CX11View* view = CX11View::FromHandle(found->second))
          view->SetNeedsDisplay();
      return;
    default:
      break;
  }
  CX11TopLevel* topLevel = CX11TopLevel::FromWindow(event.xany.window);
  if (topLevel == nullptr)
    return;
  DispatchInput(*topLevel, event);
  // NotifyPointer events only reflect where the pointer is, not a focus change of this window. The
  // window is looked up after the input dispatch, which may have closed it.
  if ((event.type == FocusIn || event.type == FocusOut) && event.xfocus.detail != NotifyPointer)
    if (CX11Window* window = CX11Window::FromXWindow(event.xany.window))
      if (IX11WindowObserver* observer = window->GetObserver())
        observer->OnFocusChanged();
}

class CX11EventPump : public IX11EventSource {
public:
  // May open the connection, as GetDisplay does so on first use; -1 means there is none to wait
  // on.
  int GetDescriptor() override {
    Display* display = CX11Display::Get().GetDisplay();
    return display != nullptr ? ConnectionNumber(display) : -1;
  }

  // An Xlib call waiting for a reply may have queued events already, leaving the descriptor
  // silent; a loop that only polls would miss them.
  bool HasQueuedEvents() override {
    Display* display = CX11Display::Get().GetDisplay();
    return display != nullptr && XEventsQueued(display, QueuedAlready) > 0;
  }

  void Dispatch(bool readable) override {
    CX11Display& x = CX11Display::Get();
    Display* display = x.GetDisplay();
    // Only a readable descriptor is worth a read. A lost connection gives a null display, which
    // skips this return and so still reaches HandleLoss below.
    if (display != nullptr && (readable ? XEventsQueued(display, QueuedAfterReading)
                                        : XEventsQueued(display, QueuedAlready)) == 0)
      return;
    while (display != nullptr && XEventsQueued(display, QueuedAlready) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (XFilterEvent(&event, None))
        continue;  // taken by the input method
      Route(event);
      // Asked again because a handler may have lost the connection; null then ends the loop.
      display = x.GetDisplay();
    }
    if (x.IsLost())
      x.HandleLoss();
  }

  void Paint() override {
    if (CX11Display::Get().GetDisplay() == nullptr)
      return;
    // A pass with nothing damaged copies nothing: hosts idle us often.
    const auto& current = CX11TopLevel::GetAll();
    if (std::none_of(current.begin(), current.end(), [](const CX11TopLevel* t) { return t->HasDamage(); }))
      return;
    // Copied: painting may destroy views, and with them top-levels.
    const std::vector<CX11TopLevel*> all = current;
    for (CX11TopLevel* topLevel : all) {
      const auto& now = CX11TopLevel::GetAll();
      // Compares addresses only, so a top-level destroyed by an earlier paint is never
      // dereferenced.
      if (std::find(now.begin(), now.end(), topLevel) != now.end())
        topLevel->PaintIfDamaged();
    }
  }

  // Xlib buffers requests, and checking the queue with QueuedAlready does not send them.
  void Flush() override {
    if (Display* display = CX11Display::Get().GetDisplay())
      XFlush(display);
  }
};

}  // namespace

// Filters nest by hand: keep the answer and install it again when done.
IX11EventFilter* SetX11EventFilter(IX11EventFilter* filter) {
  IX11EventFilter* previous = g_filter;
  g_filter = filter;
  return previous;
}

// Null and repeated observers are ignored, so one removal is enough.
void AddX11EventObserver(IX11EventObserver* observer) {
  if (observer != nullptr && std::find(g_observers.begin(), g_observers.end(), observer) == g_observers.end())
    g_observers.push_back(observer);
}

// The list holds plain pointers: an observer must be removed before it is destroyed. Removing an
// unknown one does nothing.
void RemoveX11EventObserver(IX11EventObserver* observer) {
  g_observers.erase(std::remove(g_observers.begin(), g_observers.end(), observer), g_observers.end());
}

void SetX11ExposedView(Window xid, CX11View* view) {
  if (view != nullptr)
    ExposedViews()[xid] = view;
  else
    ExposedViews().erase(xid);
}

IX11EventSource& GetX11EventSource() {
  static CX11EventPump* pump = new CX11EventPump();
  return *pump;
}

}  // namespace Vexlo::GUI
