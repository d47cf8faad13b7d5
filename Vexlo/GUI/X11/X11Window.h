#pragma once
// One of our own top-level windows: an X window managed by the window
// manager, whose content view composites into it. Windows, dialogs,
// message boxes and pop-ups are made of these.

#include <X11/Xlib.h>

#include <vector>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {

class CX11View;
class CX11NativeEvent;

// What the window system tells a window of ours, for the toolkit window
// behind it.
class IX11WindowObserver {
public:
  // The close button (WM_DELETE_WINDOW).
  virtual void OnCloseRequested() = 0;
  // A key message that no view of the window took.
  virtual void OnUnhandledKey(const CX11NativeEvent& message) = 0;
  virtual void OnFocusChanged() = 0;
  virtual void OnConfigured(bool moved, bool resized) = 0;
  // The owner's X window was destroyed.
  virtual void OnOwnerDestroyed() = 0;
  virtual ~IX11WindowObserver() = default;
};

// How the window manager is asked to present a window.
enum class EX11WindowType { kNormal, kDialog, kUtility };
struct CX11WindowStyle {
  EX11WindowType type = EX11WindowType::kNormal;
  bool titled = true;
  bool closable = true;
  bool minimizable = false;
  bool resizable = false;
};

class CX11Window {
public:
  // Null without a display. The window starts hidden; popup windows are not
  // managed by the window manager (menus, tooltips).
  static CX11Window* Create(const Core::C2DRectangle& frame, bool popup);
  ~CX11Window();
  CX11Window(const CX11Window&) = delete;
  CX11Window& operator=(const CX11Window&) = delete;

  static CX11Window* FromHandle(const void* handle);

  Window GetXWindow() const { return m_xid; }
  CX11View* GetContentView() const { return m_content; }
  void SetObject(void* object) { m_object = object; }
  void* GetObject() const { return m_object; }
  void SetOwner(CX11Window* owner);
  CX11Window* GetOwner() const { return m_owner; }
  // An owner that may not be ours (a host's window): named to the window
  // manager, and watched so that its destruction reaches the observer.
  void SetOwnerXWindow(Window owner);
  Window GetOwnerXWindow() const { return m_ownerXid; }
  void SetObserver(IX11WindowObserver* observer) { m_observer = observer; }
  IX11WindowObserver* GetObserver() const { return m_observer; }
  // Before the window is first shown.
  void SetStyle(const CX11WindowStyle& style);
  // The button Return clicks: a view of this window, or null.
  void SetDefaultButtonView(CX11View* view) { m_defaultButton = view; }
  CX11View* GetDefaultButtonView() const { return m_defaultButton; }

  // Every window of ours alive whose X window is the one given, or that
  // the given X window owns.
  static CX11Window* FromXWindow(Window xid);
  static std::vector<CX11Window*> OwnedBy(Window owner);
  // The window system's news, from the event pump.
  void OnConfigureNotify(const Core::C2DSize& size);

  void Show(bool show);
  bool IsVisible() const { return m_visible; }
  // Top-left on the screen, and the size of the content.
  void SetFrame(const Core::C2DRectangle& frame);
  Core::C2DRectangle GetFrame() const;
  void SetTitle(const char* title);
  const Core::CCharString& GetTitle() const { return m_title; }
  void SetOpacity(float opacity);
  float GetOpacity() const { return m_opacity; }
  void Activate(bool onTop);
  bool IsKey() const;
  // Closing hides the window and lets its content go; the object stays
  // until deleted.
  void Close();

private:
  void UpdateSizeHints();
  CX11Window(Window xid, const Core::C2DRectangle& frame, bool popup);

  Window m_xid;
  bool m_popup;
  CX11View* m_content = nullptr;
  void* m_object = nullptr;
  CX11Window* m_owner = nullptr;
  Window m_ownerXid = 0;
  IX11WindowObserver* m_observer = nullptr;
  CX11View* m_defaultButton = nullptr;
  CX11WindowStyle m_style;
  bool m_visible = false;
  Core::C2DPoint m_position;
  Core::CCharString m_title;
  float m_opacity = 1.0f;
  Core::C2DPoint m_lastConfiguredPosition;
  Core::C2DSize m_lastConfiguredSize;
};

}  // namespace Vexlo::GUI
