#pragma once
// Reads the X connection for the run loop and hands each event to the view
// of its window: structure events to top-level and foreign views, exposure
// to the top-level's buffer, input to the input dispatch; paints the damaged
// top-levels once per pump.

#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace Vexlo::GUI {

IX11EventSource& GetX11EventSource();

}  // namespace Vexlo::GUI
