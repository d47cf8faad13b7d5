#include "Vexlo/GUI/X11/X11Display.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdarg>
#include <cstdio>

#include "Vexlo/GUI/X11/X11Clipboard.h"
#include "Vexlo/GUI/X11/X11EventPump.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11ViewRegistry.h"

namespace Vexlo::GUI {

namespace {

// Xlib's error handler is process-wide; errors of connections that are not
// ours (the host's) go to the handler that was there before.
XErrorHandler g_previousErrorHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  CX11Display& ours = CX11Display::Get();
  if (ours.IsOpen() && display == ours.GetDisplay()) {
    ours.OnError(*error);
    return 0;
  }
  return g_previousErrorHandler != nullptr ? g_previousErrorHandler(display, error) : 0;
}

// The handler for a lost connection is process-wide too, and the one Xlib
// starts with exits: ours only logs for our connection.
XIOErrorHandler g_previousIOErrorHandler = nullptr;

int OnXIOError(Display* display) {
  CX11Display& ours = CX11Display::Get();
  if (display == ours.GetRawDisplay()) {
    ours.OnConnectionLost();
    return 0;
  }
  return g_previousIOErrorHandler != nullptr ? g_previousIOErrorHandler(display) : 0;
}

// Per connection: returning from it keeps Xlib from exiting; the connection
// is then dead and every later call on it returns at once.
void OnXConnectionLost(Display*, void*) { CX11Display::Get().OnConnectionLost(); }

}  // namespace

void X11Log(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::fputs("Vexlo GUI: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  va_end(arguments);
}

CX11Display& CX11Display::Get() {
  // Never destroyed: views torn down at exit may still ask for it.
  static CX11Display* instance = new CX11Display();
  return *instance;
}

Display* CX11Display::GetDisplay() {
  if (!m_triedOpen)
    Open();
  return m_lost ? nullptr : m_display;
}

Window CX11Display::GetRootWindow() const {
  return m_display != nullptr ? RootWindow(m_display, m_screen) : 0;
}

void CX11Display::Open() {
  m_triedOpen = true;
  m_display = XOpenDisplay(nullptr);
  if (m_display == nullptr) {
    X11Log("no X display could be opened; the user interface stays hidden");
    return;
  }
  XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError)
    g_previousErrorHandler = previous;
  XIOErrorHandler previousIO = XSetIOErrorHandler(OnXIOError);
  if (previousIO != OnXIOError)
    g_previousIOErrorHandler = previousIO;
  XSetIOErrorExitHandler(m_display, OnXConnectionLost, nullptr);
  ++m_generation;

  m_screen = DefaultScreen(m_display);
  m_visual = DefaultVisual(m_display, m_screen);
  m_depth = DefaultDepth(m_display, m_screen);
  m_colormap = DefaultColormap(m_display, m_screen);
  // A held key must stay one gesture: without this the server sends a
  // release before every repeated press, and a knob would end and begin an
  // edit at each repeat. With it only the last release comes. A server
  // without the extension keeps the plain behaviour.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(m_display, True, &detectable);

  int major = 0, minor = 0;
  Bool pixmaps = False;
  m_hasShm = XShmQueryVersion(m_display, &major, &minor, &pixmaps) == True;
  if (m_hasShm)
    m_shmCompletion = XShmGetEventBase(m_display) + ShmCompletion;
  m_inputMethod = XOpenIM(m_display, nullptr, nullptr, nullptr);
  CX11RunLoop::GetCurrent()->SetEventSource(&GetX11EventSource());
  InstallX11Clipboard();
  // Losing the connection takes every view that lives on it.
  m_lostHandler = [] {
    for (CX11View* view : CX11ViewRegistry::Get().GetMappedViews())
      if (CX11View::FromHandle(view) != nullptr)
        view->OnXWindowDestroyed();
  };
  m_closeHandler = m_lostHandler;
}

Atom CX11Display::GetAtom(const char* name) {
  Display* display = GetDisplay();
  return display != nullptr ? XInternAtom(display, name, False) : None;
}

void CX11Display::BeginErrorTrap() {
  if (m_trapDepth++ == 0)
    m_trappedErrors = 0;
}

int CX11Display::EndErrorTrap() {
  if (Display* display = GetDisplay())
    XSync(display, False);
  if (m_trapDepth > 0)
    --m_trapDepth;
  return m_trappedErrors;
}

void CX11Display::IgnoreErrorsSince(unsigned long firstSerial) {
  Display* display = GetDisplay();
  if (display == nullptr)
    return;
  const unsigned long last = NextRequest(display) - 1;
  if (last < firstSerial)
    return;
  const unsigned long processed = LastKnownRequestProcessed(display);
  std::erase_if(m_ignoredRequests, [processed](const auto& range) { return range.second <= processed; });
  m_ignoredRequests.emplace_back(firstSerial, last);
}

void CX11Display::OnError(const XErrorEvent& error) {
  for (const auto& [first, last] : m_ignoredRequests)
    if (error.serial >= first && error.serial <= last)
      return;
  if (m_trapDepth > 0) {
    ++m_trappedErrors;
    return;
  }
  ++m_loggedErrors;
  char text[128] = {};
  XGetErrorText(error.display, error.error_code, text, sizeof text);
  X11Log("X error %s (request %d.%d, resource 0x%lx)", text, error.request_code, error.minor_code,
         error.resourceid);
}

void CX11Display::OnConnectionLost() {
  if (!m_lost)
    X11Log("the X connection was lost; the user interface closes");
  m_lost = true;
}

void CX11Display::HandleLoss() {
  if (!m_lost || m_lossHandled)
    return;
  m_lossHandled = true;
  if (m_lostHandler)
    m_lostHandler();
}

void CX11Display::Close() {
  if (m_display == nullptr)
    return;
  if (m_closeHandler)
    m_closeHandler();
  if (m_inputMethod != nullptr && !m_lost)
    XCloseIM(m_inputMethod);
  m_inputMethod = nullptr;
  if (!m_lost)
    XCloseDisplay(m_display);
  m_display = nullptr;
  m_ignoredRequests.clear();  // a new connection counts its requests anew
  m_triedOpen = false;
  m_lost = false;
  m_lossHandled = false;
  m_hasShm = false;
}

}  // namespace Vexlo::GUI
