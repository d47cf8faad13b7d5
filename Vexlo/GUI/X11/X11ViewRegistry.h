#pragma once
// What the back end knows of views, under one lock (views are made and
// used on the GUI thread, but handles are checked from anywhere): the
// views alive, the X window behind each top-level and foreign view, and the
// adapters adopting views that have no widget of their own.

#include <X11/Xlib.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vexlo::GUI {

class CX11View;
class IX11ViewObject;

class CX11ViewRegistry {
public:
  static CX11ViewRegistry& Get();

  void AddLive(CX11View* view);
  void RemoveLive(CX11View* view);
  bool IsLive(const void* view) const;

  void MapWindow(Window xid, CX11View* view);
  void UnmapWindow(Window xid);
  CX11View* FindView(Window xid) const;
  // Every top-level and foreign view, for a lost connection.
  std::vector<CX11View*> GetMappedViews() const;

  void SetAdapter(CX11View* view, IX11ViewObject* adapter);
  void RemoveAdapter(CX11View* view);
  IX11ViewObject* FindAdapter(const CX11View* view) const;

private:
  CX11ViewRegistry() = default;
  // Held only inside these calls, which call nothing of ours: a plain lock
  // (the view checks ask for it thousands of times while a dialog opens).
  mutable std::mutex m_lock;
  std::unordered_set<const void*> m_live;
  std::unordered_map<Window, CX11View*> m_windows;
  std::unordered_map<const CX11View*, IX11ViewObject*> m_adapters;
};

// The widget object of a view: its back-pointer, else its adapter.
IX11ViewObject* GetViewObject(const CX11View* view);

// The view of a foreign X window, made (and adopted passively: structure
// events only) the first time; null when no display or no such window.
CX11View* ViewOfForeignWindow(Window xid);

}  // namespace Vexlo::GUI
