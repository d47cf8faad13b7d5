// The window, cursor and screen functions of the toolkit on X11.

#include <X11/Xlib.h>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace Vexlo::GUI {

namespace {

// Turns the toolkit's handle into our window. The functions below test the answer for null:
// setters then do nothing, and getters answer false, null or an empty value.
CX11Window* AsWindow(NativeWindow handle) { return CX11Window::FromHandle(handle); }

}  // namespace

// Reads the whole frame and writes it back with only the origin changed, so the size passes
// through SetFrame as it was.
void MoveWindowBy(NativeWindow window, const Core::C2DPoint& offset) {
  if (CX11Window* w = AsWindow(window)) {
    Core::C2DRectangle frame = w->GetFrame();
    frame.origin.Offset(offset);
    w->SetFrame(frame);
  }
}

void SetWindowTopLeft(NativeWindow window, const Core::C2DPoint& topLeft) {
  if (CX11Window* w = AsWindow(window))
    w->SetFrame(Core::C2DRectangle(topLeft, w->GetFrame().size));
}

// Without frame decorations of our own the frame is the content: both keep
// the top edge (X positions windows by their top-left corner).
void SetWindowSize(NativeWindow window, const Core::C2DSize& size) {
  if (CX11Window* w = AsWindow(window))
    w->SetFrame(Core::C2DRectangle(w->GetFrame().origin, size));
}

void SetWindowContentSize(NativeWindow window, const Core::C2DSize& size) { SetWindowSize(window, size); }

void ShowWindow(NativeWindow window, bool show) {
  if (CX11Window* w = AsWindow(window))
    w->Show(show);
}

// Windows are created enabled or not; nothing to change afterwards.
void EnableWindow(NativeWindow, bool) {}

void CloseWindow(NativeWindow window) {
  if (CX11Window* w = AsWindow(window))
    w->Close();
}

void ActivateWindow(NativeWindow window) {
  if (CX11Window* w = AsWindow(window))
    w->Activate(false);
}

void ActivateWindowOnTop(NativeWindow window) {
  if (CX11Window* w = AsWindow(window))
    w->Activate(true);
}

void MakeWindowKey(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (w == nullptr || display == nullptr || w->GetXWindow() == 0)
    return;
  // X refuses the focus to a window that is not viewable, for example one still hidden, and Xlib's
  // default handler ends the process on such an error, so the trap has to enclose the request.
  // RevertToParent hands the focus to the parent if the window later stops being viewable.
  x.BeginErrorTrap();
  XSetInputFocus(display, w->GetXWindow(), RevertToParent, CurrentTime);
  x.EndErrorTrap();
}

void SetNativeWindowOpacity(NativeWindow window, float opacity) {
  if (CX11Window* w = AsWindow(window))
    w->SetOpacity(opacity);
}

void SetWindowTitle(NativeWindow window, const char* title) {
  if (CX11Window* w = AsWindow(window))
    w->SetTitle(title);
}

// Without a window the caller's string keeps what it held, so the caller sets its own default
// first.
void GetWindowTitle(NativeWindow window, Core::CCharString& title) {
  if (CX11Window* w = AsWindow(window))
    title = w->GetTitle();
}

bool IsWindowVisible(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  return w != nullptr && w->IsVisible();
}

bool IsNativeWindowOpaque(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  // The comparison is exact: a window starts at 1.0f, and 0.99f already counts as not opaque. A
  // missing window does too.
  return w != nullptr && w->GetOpacity() == 1.0f;
}

Core::C2DSize GetWindowSize(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  return w != nullptr ? w->GetFrame().size : Core::C2DSize();
}

Core::C2DSize GetWindowClientSize(NativeWindow window) { return GetWindowSize(window); }

// The rectangle is in screen coordinates: its origin is the window's position, not (0, 0).
Core::C2DRectangle GetWindowClientRect(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  return w != nullptr ? w->GetFrame() : Core::C2DRectangle();
}

// Answers a toolkit window; an owner known only by its X id, such as a host's, is read with
// GetOwnerXWindow instead.
NativeWindow GetOwningWindow(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  return w != nullptr ? w->GetOwner() : nullptr;
}

Core::C2DPoint GetWindowScreenPosition(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  return w != nullptr ? w->GetFrame().origin : Core::C2DPoint();
}

bool IsKeyWindow(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  return w != nullptr && w->IsKey();
}

void SetWindowObject(NativeWindow window, void* object) {
  if (CX11Window* w = AsWindow(window))
    w->SetObject(object);
}

void* GetWindowObject(NativeWindow window) {
  CX11Window* w = AsWindow(window);
  return w != nullptr ? w->GetObject() : nullptr;
}

// Until windows of the toolkit exist, every window is a plain native one.
void SetWindowOpacity(NativeWindow window, float opacity) { SetNativeWindowOpacity(window, opacity); }

bool IsWindowOpaque(NativeWindow window) { return IsNativeWindowOpaque(window); }

namespace {
unsigned long g_currentCursor = 0;
}

unsigned long GetCurrentCursor() { return g_currentCursor; }

void SetCurrentCursor(unsigned long cursor) {
  // A repeated cursor stops here, so setting it on every mouse move costs no pass over the
  // windows. A top-level the pointer enters later is not reached by the loop below; its cursor has
  // to come from GetCurrentCursor.
  if (cursor == g_currentCursor)
    return;
  g_currentCursor = cursor;
  // X cursors belong to windows: the top-levels under the pointer take it.
  for (CX11TopLevel* topLevel : CX11TopLevel::GetAll())
    if (topLevel->GetInput().pointerInside)
      topLevel->SetCursor(cursor);
}

unsigned long GetStandardCursor(int type) { return GetStandardX11Cursor(type); }

unsigned long LoadCursorResource() { return 0; }

Core::C2DPoint GetMouseScreenPosition() {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr)
    return Core::C2DPoint();
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned mask = 0;
  // Only the root coordinates are used, but Xlib writes through every pointer, so each needs a
  // variable. They hold even when the call answers false for a pointer on another screen, then
  // relative to that screen's root.
  XQueryPointer(display, x.GetRootWindow(), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
  return Core::C2DPoint(rootX, rootY);
}

int GetSystemColor(int index) { return static_cast<int>(GetSystemColorValue(index)); }

}  // namespace Vexlo::GUI
