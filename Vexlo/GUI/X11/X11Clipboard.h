#pragma once
// The X11 clipboard: a hidden window of ours owns the CLIPBOARD selection
// for the process-wide clipboard and serves its types (TARGETS, TIMESTAMP
// and each type name as the atom of that name, INCR for what is too large
// for one property); pasting converts the selection of another client,
// INCR included, and waits for its answer at most kX11PasteDeadlineMs.
//
// Runs on the display's thread only: calls from other threads keep to the
// in-process clipboard. Serving needs our connection pumped (a host's idle
// calls, nested loops, or a paste waiting).

#include <X11/Xlib.h>

namespace Vexlo::GUI {

// The longest one read of another client's clipboard may take, answers and
// every INCR chunk included.
inline constexpr int kX11PasteDeadlineMs = 1000;
// Larger transfers from another client are refused.
inline constexpr int kX11PasteMaxBytes = 64 * 1024 * 1024;

// Makes the X11 clipboard the back end of the process-wide clipboard; the
// display calls it as it opens, on its thread.
void InstallX11Clipboard();

// Takes the clipboard's share of the X traffic (selection requests and
// clears, the property changes of its transfers); true when the event was
// the clipboard's.
bool HandleX11ClipboardEvent(const XEvent& event);

// The window that owns the selection for us, 0 before the first use on this
// connection. For tests.
Window GetX11ClipboardWindow();

}  // namespace Vexlo::GUI
