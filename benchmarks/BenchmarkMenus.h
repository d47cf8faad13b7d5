#pragma once
// What the menu benchmarks share: ending a pop-up menu's modal run at its
// first paint.

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"

// Ends a menu's tracking once any top-level has painted: an Escape put at the
// front of our own queue, which the menu reads as the user's. Looks once per
// pass of the loop: timers fire before the pass paints.
class CEndAtFirstPaint : public Vexlo::Core::ICommand {
public:
  void Execute() override {
    using namespace Vexlo::GUI;
    auto loop = CX11RunLoop::GetCurrent();
    for (CX11TopLevel* topLevel : CX11TopLevel::GetAll()) {
      if (topLevel->GetPaintCount() == 0)
        continue;
      Display* display = CX11Display::Get().GetDisplay();
      XSync(display, False);
      XEvent escape{};
      escape.xkey.type = KeyPress;
      escape.xkey.display = display;
      escape.xkey.window = topLevel->GetXWindow();
      escape.xkey.root = DefaultRootWindow(display);
      escape.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
      escape.xkey.same_screen = True;
      XPutBackEvent(display, &escape);
      loop->UnscheduleTimer(this);
      ++ended;
      return;
    }
    loop->ScheduleTimer(this, 0);
  }
  int ended = 0;
};
