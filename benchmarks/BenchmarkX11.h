#pragma once
// What the benchmarks that draw on the private X server share.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "TestSupport/XvfbServer.h"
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

// A mapped window of the benchmark's own on the private server, for skins to
// open in; no display or window without a server. Made once, at the size the
// first caller asks for.
struct CBenchmarkHostWindow {
  CBenchmarkHostWindow(int width, int height) {
    if (!serverUp) return;
    display = XOpenDisplay(nullptr);
    if (!display) return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
  }
  // First: the widgets open their connection as they are made.
  bool serverUp = CXvfbServer::Shared() != nullptr;
  Display* display = nullptr;
  Window window = 0;
};

inline CBenchmarkHostWindow& BenchmarkHostWindow(int width, int height) {
  static auto* host = new CBenchmarkHostWindow(width, height);
  return *host;
}

// The reference side of the screen benchmarks: a plain window of its own with
// a shared-memory image that cairo paints into, put to the window as a
// toolkit would put its back buffer.
class CPlainShmWindow {
public:
  CPlainShmWindow(Display* display, int width, int height) : m_display(display) {
    m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display, m_window);
    m_gc = XCreateGC(display, m_window, 0, nullptr);
    m_image = XShmCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, nullptr, &m_segment, width, height);
    m_segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_image->bytes_per_line) * height, IPC_CREAT | 0600);
    m_segment.shmaddr = m_image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
    XShmAttach(display, &m_segment);
    XSync(display, False);
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    m_target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_image->data),
                                                   CAIRO_FORMAT_RGB24, width, height, m_image->bytes_per_line);
  }
  ~CPlainShmWindow() {
    cairo_surface_destroy(m_target);
    XShmDetach(m_display, &m_segment);
    XSync(m_display, False);
    shmdt(m_segment.shmaddr);
    // The pixels were the segment's, already gone.
    m_image->data = nullptr;
    XDestroyImage(m_image);
    XFreeGC(m_display, m_gc);
    XDestroyWindow(m_display, m_window);
  }
  CPlainShmWindow(const CPlainShmWindow&) = delete;
  CPlainShmWindow& operator=(const CPlainShmWindow&) = delete;

  cairo_surface_t* Target() const { return m_target; }

  // Puts the painted rectangle to the window and waits for the server.
  void Put(int x, int y, int width, int height) {
    cairo_surface_flush(m_target);
    XShmPutImage(m_display, m_window, m_gc, m_image, x, y, x, y, width, height, False);
    XSync(m_display, False);
  }

private:
  Display* m_display;
  Window m_window = 0;
  GC m_gc = nullptr;
  XShmSegmentInfo m_segment{};
  XImage* m_image = nullptr;
  cairo_surface_t* m_target = nullptr;
};
