/*
 * Keeps the tables through which a bare pointer or X window id is turned back into a view, and a
 * view into the object that receives its messages. Liveness and window mapping are separate:
 * RemoveLive leaves the window table alone, so a view with an X window also needs UnmapWindow.
 * ViewOfForeignWindow relies on that table to give a foreign window one view, and adds the entry
 * once the window has proved to exist.
 */
#include "Vexlo/GUI/X11/X11ViewRegistry.h"

#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI {

CX11ViewRegistry& CX11ViewRegistry::Get() {
  // Never destroyed: views released during exit still unregister.
  static CX11ViewRegistry* registry = new CX11ViewRegistry();
  return *registry;
}

void CX11ViewRegistry::AddLive(CX11View* view) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_live.insert(view);
}

void CX11ViewRegistry::RemoveLive(CX11View* view) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_live.erase(view);
  // The adapter goes too, or a new view allocated at the same address would inherit it.
  m_adapters.erase(view);
}

bool CX11ViewRegistry::IsLive(const void* view) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return view != nullptr && m_live.count(view) != 0;
}

void CX11ViewRegistry::MapWindow(Window xid, CX11View* view) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_windows[xid] = view;
}

void CX11ViewRegistry::UnmapWindow(Window xid) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_windows.erase(xid);
}

CX11View* CX11ViewRegistry::FindView(Window xid) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = m_windows.find(xid);
  return found != m_windows.end() ? found->second : nullptr;
}

// Returns a copy, so the caller can end views while walking it: unmapping one takes the same lock
// and changes the table.
std::vector<CX11View*> CX11ViewRegistry::GetMappedViews() const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<CX11View*> views;
  for (const auto& [xid, view] : m_windows)
    views.push_back(view);
  return views;
}

void CX11ViewRegistry::SetAdapter(CX11View* view, IX11ViewObject* adapter) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_adapters[view] = adapter;
}

void CX11ViewRegistry::RemoveAdapter(CX11View* view) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_adapters.erase(view);
}

IX11ViewObject* CX11ViewRegistry::FindAdapter(const CX11View* view) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = m_adapters.find(view);
  return found != m_adapters.end() ? found->second : nullptr;
}

IX11ViewObject* GetViewObject(const CX11View* view) {
  if (view == nullptr)
    return nullptr;
  // The view is dereferenced here, so it must still be alive. An adapter counts only when the view
  // has no object of its own.
  if (IX11ViewObject* object = view->GetObject())
    return object;
  return CX11ViewRegistry::Get().FindAdapter(view);
}

CX11View* ViewOfForeignWindow(Window xid) {
  if (xid == 0)
    return nullptr;
  CX11ViewRegistry& registry = CX11ViewRegistry::Get();
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr)
    return nullptr;
  if (CX11View* known = registry.FindView(xid)) {
    // A window destroyed since the last pump may already carry its id
    // again (ids are reused once their client is gone): its destruction,
    // still queued, ends the old view first.
    XSync(display, False);
    XEvent destroyed;
    // A match is also taken off the queue, so the event loop will not meet it later and end the
    // new view made below for the same id.
    if (XCheckTypedWindowEvent(display, xid, DestroyNotify, &destroyed) == False)
      return known;
    known->OnXWindowDestroyed();
  }
  XWindowAttributes attributes{};
  x.BeginErrorTrap();
  const Status ok = XGetWindowAttributes(display, xid, &attributes);
  // Only the structure: the window's owner keeps its own input and drawing.
  if (ok != 0)
    XSelectInput(display, xid, attributes.your_event_mask | StructureNotifyMask);
  // XSelectInput reports no failure itself, so a window that vanished after its attributes were
  // read shows only here.
  const int errors = x.EndErrorTrap();
  if (ok == 0 || errors != 0)
    return nullptr;
  auto* view = new CX11View(xid, Core::C2DRectangle(attributes.x, attributes.y, attributes.width,
                                                   attributes.height));
  registry.MapWindow(xid, view);
  return view;
}

}  // namespace Vexlo::GUI
