#pragma once
// Reads the X connection for the run loop and hands each event to the view
// of its window: structure events to top-level and foreign views, exposure
// to the top-level's buffer, input to the input dispatch; paints the damaged
// top-levels once per pump.

#include <X11/Xlib.h>

#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace Vexlo::GUI {

IX11EventSource& GetX11EventSource();

// Sees every event before the routing while installed (a menu tracking the
// pointer and the keyboard under its grab); true takes the event.
class IX11EventFilter {
public:
  virtual bool Filter(XEvent& event) = 0;
  virtual ~IX11EventFilter() = default;
};
// Installs a filter (null for none) and answers the one it replaces.
IX11EventFilter* SetX11EventFilter(IX11EventFilter* filter);

// Watches every event before the filter without taking any (tooltips
// follow the pointer's rests this way, whoever filters).
class IX11EventObserver {
public:
  virtual void Observe(const XEvent& event) = 0;
  virtual ~IX11EventObserver() = default;
};
void AddX11EventObserver(IX11EventObserver* observer);
void RemoveX11EventObserver(IX11EventObserver* observer);

// X windows of ours drawn outside the composited tree (OpenGL): an exposure
// of one draws its view again. A null view forgets the window.
class CX11View;
void SetX11ExposedView(Window xid, CX11View* view);

}  // namespace Vexlo::GUI
