#pragma once
// A native widget that draws with OpenGL instead of the 2D surface. It owns
// the view's context from the view's creation to its own destruction, makes
// it current around every drawing and every change of the view's frame, and
// leaves the GL state and the frame itself to its derived classes.
//
// Without a pixel format or a context (a server without GLX, a chooser that
// refuses), the strings stay empty and nothing is drawn.

#include "Vexlo/Core/CharString.h"
#include "Vexlo/GUI/Widget.h"

namespace Vexlo::GUI {
class CX11GLContext;
class IOpenGLConfigChooser;
}  // namespace Vexlo::GUI

namespace Vexlo::GUI::OpenGL {

class COpenGLWidgetBase : public CWidget {
public:
  COpenGLWidgetBase();
  ~COpenGLWidgetBase() override;

  bool CreateNative(IWidget& parent) override;

  // Sets the GL state for the current view size.
  virtual void SetupGL() = 0;
  // Draws one frame.
  virtual void RenderGL() = 0;

  bool MakeCurrent();
  void ClearCurrent();
  const char* GetVendor() const { return m_vendor.GetString(); }
  const char* GetRenderer() const { return m_renderer.GetString(); }
  const char* GetVersion() const { return m_version.GetString(); }

  // Where pixel formats and the context come from (borrowed; the GLX one
  // unless set). Takes effect at the next creation of the view.
  void SetConfigChooser(IOpenGLConfigChooser* chooser) { m_chooser = chooser; }
  bool HasContext() const;
  // The X window the frames go to; 0 until the view is first drawn.
  unsigned long GetDrawingXWindow() const;

  bool OnCreate(const IWindowCreateEvent& event) override;
  void Draw(const CX11NativeEvent& message) override;
  void OnFrameChanged() override;
  void OnNativeDestroyed(const INativeEvent& event) override;

private:
  // Attaches the context to the view when it is not yet (or no longer)
  // attached to it, then follows the view's size.
  void LockFocus();

  CX11GLContext* m_context = nullptr;
  Core::CCharString m_vendor;
  Core::CCharString m_version;
  Core::CCharString m_renderer;
  IOpenGLConfigChooser* m_chooser = nullptr;
};

}  // namespace Vexlo::GUI::OpenGL
