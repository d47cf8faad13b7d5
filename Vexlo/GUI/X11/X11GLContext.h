#pragma once
// OpenGL on X: a GLX context and the X window it draws into. The window is
// a real X child of a view's embedding window (GetEmbeddingWindow), made
// with the visual of the context's config, because GLX cannot draw into the
// composited back buffer; input falls through it to the top-level, and an
// exposure asks the view to be drawn again.
//
// Until the context is attached to a view (and whenever it is not), it is
// made current on a 1 x 1 unmapped window of its own, so that its strings,
// its state and its matrices can be read and set at any time.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Vexlo/Core/Geometry.h"

typedef struct __GLXcontextRec* GLXContext;
typedef struct __GLXFBConfigRec* GLXFBConfig;

namespace Vexlo::GUI {

class CX11View;

// One pixel format asked of the server: a minimum depth buffer and a
// minimum number of samples (0: no multisample buffer asked for).
struct COpenGLFormatRequest {
  int depthSize = 0;
  int samples = 0;
};

// The formats a view asks for, best first: 4 samples, then 2, then none,
// each with a 32-bit depth buffer, then the same with 24 bits. Answers the
// count and the array.
int GetOpenGLFormatRequests(const COpenGLFormatRequest*& requests);

// Chooses configs and makes contexts. The GLX one is the default; tests put
// their own in front of it to refuse formats or contexts.
class IOpenGLConfigChooser {
public:
  // Null when the server has no config for the request.
  virtual GLXFBConfig ChooseConfig(Display* display, int screen, const COpenGLFormatRequest& request) = 0;
  // Null when no context can be made (always for a null config).
  virtual GLXContext CreateContext(Display* display, GLXFBConfig config) = 0;
  virtual ~IOpenGLConfigChooser() = default;
};

IOpenGLConfigChooser& GetGLXConfigChooser();

class CX11GLContext {
public:
  CX11GLContext() = default;
  ~CX11GLContext();
  CX11GLContext(const CX11GLContext&) = delete;
  CX11GLContext& operator=(const CX11GLContext&) = delete;

  // Asks the chooser for each format in turn, then for a context from the
  // first config found (or from none); false without a context, which then
  // makes every other call do nothing.
  bool Create(IOpenGLConfigChooser& chooser);
  bool IsValid() const { return m_context != nullptr; }
  // The request that gave the config; null when none did.
  const COpenGLFormatRequest* GetChosenRequest() const { return m_chosen; }

  // The parent the drawing window is in (0: none, drawing goes nowhere).
  Window GetView() const { return m_viewParent; }
  // Puts a new drawing window into the parent, at its corner and of the
  // given size; 0 only takes the current one away.
  void SetView(Window parent, const Core::C2DSize& size);
  // Takes the drawing window away; the context stays.
  void ClearDrawable();
  // The drawing window follows the view's size.
  void Update(const Core::C2DSize& size);
  Window GetDrawingWindow() const { return m_window; }

  bool MakeCurrent();
  static void ClearCurrent();
  // Shows the frame drawn (the back buffer).
  void FlushBuffer();

  // The view to draw again when the drawing window is exposed.
  void SetExposeTarget(CX11View* view) { m_exposeTarget = view; }

private:
  bool IsConnectionAlive() const;
  void Release();

  Display* m_display = nullptr;
  int m_generation = 0;
  GLXFBConfig m_config = nullptr;
  GLXContext m_context = nullptr;
  const COpenGLFormatRequest* m_chosen = nullptr;
  XVisualInfo* m_visual = nullptr;
  Colormap m_colormap = 0;
  Window m_parking = 0;
  Window m_window = 0;
  Window m_viewParent = 0;
  Core::C2DSize m_size;
  CX11View* m_exposeTarget = nullptr;
};

}  // namespace Vexlo::GUI
