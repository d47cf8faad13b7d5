/*
 * Creates a GLX context and manages the child X window it draws into. Create picks a config and
 * makes the context with a 1x1 parking window; SetView then puts a drawing window into a parent,
 * Update resizes it and FlushBuffer swaps it. MakeCurrent falls back to the parking window while
 * there is no drawing window. Calls that use stored X ids first check that the connection they
 * were made on is still the open one. Release takes everything down and leaves the object ready
 * for another Create.
 */
#include "Vexlo/GUI/X11/X11GLContext.h"

#include <GL/glx.h>

#include <algorithm>

#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11EventPump.h"

namespace Vexlo::GUI {

namespace {

// In order of preference, depth before samples: 32 bits without multisampling is tried before 24
// bits with 4 samples. Static, as m_chosen points into it.
constexpr COpenGLFormatRequest kRequests[] = {{32, 4}, {32, 2}, {32, 0}, {24, 4}, {24, 2}, {24, 0}};

// X refuses windows without extent, so 0 or a negative size becomes 1.
unsigned Extent(int value) { return static_cast<unsigned>(std::max(1, value)); }

class CGLXConfigChooser : public IOpenGLConfigChooser {
public:
  GLXFBConfig ChooseConfig(Display* display, int screen, const COpenGLFormatRequest& request) override {
    int errorBase = 0, eventBase = 0;
    if (display == nullptr || !glXQueryExtension(display, &errorBase, &eventBase))
      return nullptr;
    // Nine fixed pairs and two for samples make 22 entries, 23 with the closing None; further
    // pairs must keep within 32.
    int attributes[32];
    int n = 0;
    auto add = [&](int name, int value) {
      attributes[n++] = name;
      attributes[n++] = value;
    };
    add(GLX_X_RENDERABLE, True);
    add(GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT);
    add(GLX_RENDER_TYPE, GLX_RGBA_BIT);
    add(GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR);
    add(GLX_DOUBLEBUFFER, True);
    // Without sizes GLX does not rank configs by colour depth at all.
    add(GLX_RED_SIZE, 8);
    add(GLX_GREEN_SIZE, 8);
    add(GLX_BLUE_SIZE, 8);
    add(GLX_DEPTH_SIZE, request.depthSize);
    if (request.samples > 0) {
      add(GLX_SAMPLE_BUFFERS, 1);
      add(GLX_SAMPLES, request.samples);
    }
    attributes[n] = None;
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
    if (configs == nullptr)
      return nullptr;
    // The best config with a visual, preferring the screen's own depth: a
    // window of another depth needs more of the server than a colormap.
    GLXFBConfig chosen = nullptr;
    // The first pass wants the screen's depth, the second takes any visual. On a 24-bit screen,
    // configs of depth 32 and 24 give the second; with 32 alone, the second pass takes it.
    for (int pass = 0; pass < 2 && chosen == nullptr; ++pass)
      for (int i = 0; i < count && chosen == nullptr; ++i) {
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[i]);
        if (visual != nullptr && (pass == 1 || visual->depth == DefaultDepth(display, screen)))
          chosen = configs[i];
        if (visual != nullptr)
          XFree(visual);
      }
    // Frees the array only; the chosen config handle stays valid.
    XFree(configs);
    return chosen;
  }

  GLXContext CreateContext(Display* display, GLXFBConfig config) override {
    if (display == nullptr || config == nullptr)
      return nullptr;
    return glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  }
};

}  // namespace

int GetOpenGLFormatRequests(const COpenGLFormatRequest*& requests) {
  requests = kRequests;
  return static_cast<int>(std::size(kRequests));
}

IOpenGLConfigChooser& GetGLXConfigChooser() {
  static CGLXConfigChooser chooser;
  return chooser;
}

CX11GLContext::~CX11GLContext() { Release(); }

// The pointer alone does not prove it is the same connection, since a new Display may land at the
// old address; the generation tells them apart. The raw display is used because asking for it
// never opens a connection.
bool CX11GLContext::IsConnectionAlive() const {
  const CX11Display& x = CX11Display::Get();
  return m_display != nullptr && x.IsOpen() && x.GetRawDisplay() == m_display &&
         x.GetConnectionGeneration() == m_generation;
}

// Can be called again: the earlier context goes first, and a failure leaves the object empty.
bool CX11GLContext::Create(IOpenGLConfigChooser& chooser) {
  Release();
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr)
    return false;
  GLXFBConfig config = nullptr;
  for (const COpenGLFormatRequest& request : kRequests) {
    config = chooser.ChooseConfig(display, x.GetScreen(), request);
    if (config != nullptr) {
      m_chosen = &request;
      break;
    }
  }
  // Asked for also without a config, as the platform decides what that
  // gives: nothing, with GLX.
  x.BeginErrorTrap();
  GLXContext context = chooser.CreateContext(display, config);
  // Ending the trap syncs with the server, so a late error from the creation is counted here even
  // when a context pointer came back.
  const bool failed = x.EndErrorTrap() != 0;
  XVisualInfo* visual = config != nullptr ? glXGetVisualFromFBConfig(display, config) : nullptr;
  if (context == nullptr || failed || visual == nullptr) {
    if (context != nullptr)
      glXDestroyContext(display, context);
    if (visual != nullptr)
      XFree(visual);
    m_chosen = nullptr;
    return false;
  }
  m_display = display;
  m_generation = x.GetConnectionGeneration();
  m_config = config;
  m_context = context;
  m_visual = visual;
  const Window root = RootWindow(display, x.GetScreen());
  m_colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.colormap = m_colormap;
  // A window whose visual differs from its parent's needs its own border pixel and colormap; the
  // inherited defaults would fail with BadMatch.
  attributes.border_pixel = 0;
  // Never mapped; it only gives the context a drawable of a matching visual.
  m_parking = XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput, visual->visual,
                            CWColormap | CWBorderPixel, &attributes);
  return true;
}

// The old window goes before the checks, so a parent of 0 simply detaches the context.
void CX11GLContext::SetView(Window parent, const Core::C2DSize& size) {
  ClearDrawable();
  if (parent == 0 || !IsValid() || !IsConnectionAlive())
    return;
  CX11Display& x = CX11Display::Get();
  XSetWindowAttributes attributes{};
  attributes.colormap = m_colormap;
  attributes.border_pixel = 0;
  // Without a background the server does not paint the window before OpenGL draws, which would
  // flicker.
  attributes.background_pixmap = None;
  // Exposure only: input falls through to the top-level, which routes it.
  attributes.event_mask = ExposureMask;
  x.BeginErrorTrap();
  const Window window = XCreateWindow(m_display, parent, 0, 0, Extent(size.width), Extent(size.height), 0,
                                      m_visual->depth, InputOutput, m_visual->visual,
                                      CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
  XMapWindow(m_display, window);
  if (x.EndErrorTrap() != 0) {
    x.BeginErrorTrap();  // the parent went meanwhile
    // If the creation itself failed, this fails too, hence the second trap. m_window stays 0, so
    // MakeCurrent uses the parking window.
    XDestroyWindow(m_display, window);
    x.EndErrorTrap();
    return;
  }
  m_window = window;
  m_viewParent = parent;
  m_size = size;
  if (m_exposeTarget != nullptr)
    SetX11ExposedView(window, m_exposeTarget);
}

void CX11GLContext::ClearDrawable() {
  if (m_window == 0)
    return;
  // Done even on a dead connection, so the map does not keep an entry for this window.
  SetX11ExposedView(m_window, nullptr);
  if (IsConnectionAlive()) {
    // The context must let go of the window before it is destroyed.
    if (glXGetCurrentContext() == m_context && glXGetCurrentDrawable() == m_window)
      ClearCurrent();
    CX11Display& x = CX11Display::Get();
    x.BeginErrorTrap();  // gone already when the host's window went first
    XDestroyWindow(m_display, m_window);
    x.EndErrorTrap();
  }
  m_window = 0;
  m_viewParent = 0;
}

void CX11GLContext::Update(const Core::C2DSize& size) {
  if (m_window == 0 || !IsConnectionAlive() || !size.IsDifferentFrom(m_size))
    return;
  // Keeps the size as asked for, not the clamped one, so the next comparison is like with like.
  m_size = size;
  XResizeWindow(m_display, m_window, Extent(size.width), Extent(size.height));
}

bool CX11GLContext::MakeCurrent() {
  if (!IsValid() || !IsConnectionAlive())
    return false;
  // The parking window lets the context become current, to create or delete its objects, without a
  // view.
  const Window target = m_window != 0 ? m_window : m_parking;
  return target != 0 && glXMakeCurrent(m_display, target, m_context);
}

// Releases whichever context is current on this thread, so callers first check that it is this
// one.
void CX11GLContext::ClearCurrent() {
  if (Display* display = glXGetCurrentDisplay())
    glXMakeCurrent(display, None, nullptr);
}

void CX11GLContext::FlushBuffer() {
  if (m_window != 0 && IsConnectionAlive() && glXGetCurrentContext() == m_context)
    glXSwapBuffers(m_display, m_window);
}

// ClearDrawable comes first, as it still needs m_display and m_context. A second call finds
// everything null and does nothing.
void CX11GLContext::Release() {
  ClearDrawable();
  if (m_context != nullptr && IsConnectionAlive()) {
    if (glXGetCurrentContext() == m_context)
      ClearCurrent();
    glXDestroyContext(m_display, m_context);
    if (m_parking != 0)
      XDestroyWindow(m_display, m_parking);
    if (m_colormap != 0)
      XFreeColormap(m_display, m_colormap);
  }
  // On a connection that is gone, everything made on it went with it.
  if (m_visual != nullptr)
    XFree(m_visual);
  // The visual info was client memory and is freed even without a connection; the X ids below are
  // just forgotten then.
  m_visual = nullptr;
  m_context = nullptr;
  m_config = nullptr;
  m_chosen = nullptr;
  m_parking = 0;
  m_colormap = 0;
  m_display = nullptr;
}

}  // namespace Vexlo::GUI
