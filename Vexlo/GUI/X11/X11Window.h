#pragma once
// One of our own top-level windows: an X window managed by the window
// manager, whose content view composites into it. Windows, dialogs,
// message boxes and pop-ups are made of these.

#include <X11/Xlib.h>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {

class CX11View;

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
  CX11Window(Window xid, const Core::C2DRectangle& frame);

  Window m_xid;
  CX11View* m_content = nullptr;
  void* m_object = nullptr;
  CX11Window* m_owner = nullptr;
  bool m_visible = false;
  Core::C2DPoint m_position;
  Core::CCharString m_title;
  float m_opacity = 1.0f;
};

}  // namespace Vexlo::GUI
