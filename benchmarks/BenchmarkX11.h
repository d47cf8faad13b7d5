#pragma once
// What the benchmarks that draw on the private X server share.

#include <X11/Xlib.h>

#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

// Runs what the GUI run loop has ready (at most 20 rounds, so that a loop
// that keeps finding work cannot hold a benchmark up), then waits for the
// server to have done everything asked of it.
inline void SettleX11() {
  auto loop = Vexlo::GUI::CX11RunLoop::GetCurrent();
  for (int i = 0; i < 20 && loop->RunOnce(0); ++i) {
  }
  loop->RunOnce(0);
  XSync(Vexlo::GUI::CX11Display::Get().GetDisplay(), False);
}
