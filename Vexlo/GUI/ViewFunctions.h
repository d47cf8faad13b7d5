#pragma once
// The functions through which widgets and windows reach their native
// objects, taking opaque handles (views are CX11View, windows CX11Window).
// Each checks its handle and does nothing, or answers a neutral value, for a
// null, stale or wrong handle. Positions are top-left, relative to the
// parent view, or to the screen for screen positions.

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/GUI/GUIObject.h"

namespace Vexlo::GUI {

// Views.
void InvalidateViewRect(NativeView view, const Core::C2DRectangle& rectangle);
void InvalidateView(NativeView view);
void MoveViewBy(NativeView view, const Core::C2DPoint& offset);
void SetViewPosition(NativeView view, const Core::C2DPoint& position);
Core::C2DSize GetViewSize(NativeView view);
void ShowView(NativeView view, bool show);
void EnableView(NativeView view, bool enable);
void SetViewSize(NativeView view, const Core::C2DSize& size);
Core::C2DPoint GetViewPosition(NativeView view);
void RemoveView(NativeView view);
void BringViewToFront(NativeView view);
void PlaceViewAbove(NativeView view, NativeView sibling);
void FocusView(NativeView view);
void ReparentView(NativeView view, NativeView parent);
void ScreenToView(NativeView view, Core::C2DPoint& point);
void ViewToScreen(NativeView view, Core::C2DPoint& point);
bool IsViewShown(NativeView view);
bool IsViewOpaque(NativeView view);
Core::C2DPoint GetViewScreenPosition(NativeView view);
Core::C2DRectangle GetViewBounds(NativeView view);
NativeView GetNativeParentView(NativeView view);
NativeWindow GetViewWindow(NativeView view);
bool ViewHasFocus(NativeView view);
bool ViewHitTest(NativeView view, const Core::C2DPoint& point);
// The view of an X window that is not ours (the window a host hands to the
// editor), adopted passively the first time; null without a display.
NativeView GetViewOfXWindow(unsigned long xid);
// The X window a view composites into (its top-level's); 0 when none.
unsigned long GetViewXWindow(NativeView view);
// The view's subviews, back to front.
int CountSubviews(NativeView view);
NativeView GetSubviewAt(NativeView view, int index);
// The view's answer to whether it can take the keyboard focus.
bool ViewAcceptsFocus(NativeView view);
// Gives the keyboard focus up when the view holds it (its top-level keeps
// no first responder).
void GiveUpViewFocus(NativeView view);
// An X window of the view's own over its place, for an editor of a hosted
// plug-in or an OpenGL view to draw in; made on first use, 0 when the view
// is in no top-level.
unsigned long GetViewEmbeddingXWindow(NativeView view);
// Whether the view's top-level X window holds the input focus.
bool IsViewInKeyTopLevel(NativeView view);

// Windows.
void MoveWindowBy(NativeWindow window, const Core::C2DPoint& offset);
void SetWindowTopLeft(NativeWindow window, const Core::C2DPoint& topLeft);
void SetWindowSize(NativeWindow window, const Core::C2DSize& size);
void SetWindowContentSize(NativeWindow window, const Core::C2DSize& size);
void ShowWindow(NativeWindow window, bool show);
void EnableWindow(NativeWindow window, bool enable);
void CloseWindow(NativeWindow window);
void ActivateWindow(NativeWindow window);
void ActivateWindowOnTop(NativeWindow window);
void MakeWindowKey(NativeWindow window);
void SetNativeWindowOpacity(NativeWindow window, float opacity);
void SetWindowTitle(NativeWindow window, const char* title);
void GetWindowTitle(NativeWindow window, Core::CCharString& title);
bool IsWindowVisible(NativeWindow window);
bool IsNativeWindowOpaque(NativeWindow window);
Core::C2DSize GetWindowSize(NativeWindow window);
Core::C2DSize GetWindowClientSize(NativeWindow window);
Core::C2DRectangle GetWindowClientRect(NativeWindow window);
NativeWindow GetOwningWindow(NativeWindow window);
Core::C2DPoint GetWindowScreenPosition(NativeWindow window);
bool IsKeyWindow(NativeWindow window);
// The toolkit window behind a native window (a CWindow, not owned).
void SetWindowObject(NativeWindow window, void* object);
void* GetWindowObject(NativeWindow window);

// Cursors (native cursors are X cursor ids) and the rest.
unsigned long GetCurrentCursor();
void SetCurrentCursor(unsigned long cursor);
unsigned long GetStandardCursor(int type);
Core::C2DPoint GetMouseScreenPosition();
int GetSystemColor(int index);
void WidgetToScreen(IWidget& widget, Core::C2DPoint& point);
NativeView GetNativeHandle(NativeView* handle);

// The portable facade: prefer the toolkit object behind a handle.
void AttachNativeView(NativeView view, NativeView parent);
Core::C2DSize GetNativeViewSize(NativeView view);
void SetWindowOpacity(NativeWindow window, float opacity);
bool IsWindowOpaque(NativeWindow window);
unsigned long LoadCursorResource();

// What a control runs when it acts: the command, not owned.
class CActionTarget {
public:
  explicit CActionTarget(Core::ICommand* command) : m_command(command) {}
  void OnAction() {
    if (m_command != nullptr)
      m_command->Execute();
  }

private:
  Core::ICommand* m_command;
};
// Owned by the caller.
inline CActionTarget* CreateActionTarget(Core::ICommand* command) { return new CActionTarget(command); }

// Nothing to do on X11: kept so that code written for the toolkit's
// platforms runs unchanged.
class CScopedAutoreleasePool {
public:
  CScopedAutoreleasePool() = default;
  CScopedAutoreleasePool(const CScopedAutoreleasePool&) = delete;
  CScopedAutoreleasePool& operator=(const CScopedAutoreleasePool&) = delete;
};
inline void LoadCocoa() {}

}  // namespace Vexlo::GUI
