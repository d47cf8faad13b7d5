/*
 * Drives the GUI under test from both sides: it pumps the program's own run loop, and through
 * separate X connections it plays a host window with synthetic input. A global test environment
 * brings the shared X server up before the suites, and PumpUntil and Settle then let the code
 * under test react to what the host did. Input reaches the server on the host's connection, so a
 * test pumps afterwards before it checks the outcome. Pixels are read back from the server, singly
 * or as a whole window written to PNG.
 */
#include "TestSupport/GUITestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "TestSupport/XvfbServer.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace {

class CXvfbEnvironment : public ::testing::Environment {
 public:
  // A fatal failure in a global environment's SetUp keeps GoogleTest from running the tests, so a
  // missing server gives one clear message.
  void SetUp() override { ASSERT_NE(CXvfbServer::Shared(), nullptr) << "Xvfb could not be started"; }
};

// Every suite of this executable runs against its own server.
[[maybe_unused]] ::testing::Environment* const g_xvfb = ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment());

}  // namespace

// Xlib and fontconfig keep caches for the process's life, and so does Mesa
// (its GLX client, its drivers and their LLVM) behind the OpenGL views.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this function by its fixed name. Each "leak:" line drops reports whose
  // stack has a frame matching that text.
  return "leak:libX11.so\nleak:libfontconfig.so\n"
         "leak:libGLX_mesa.so\nleak:_dri.so\nleak:libglapi.so\nleak:libLLVM\n";
}

namespace GUITest {

using Vexlo::GUI::CX11Display;
using Vexlo::GUI::CX11RunLoop;

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  const int64_t end = CX11RunLoop::Now() + static_cast<int64_t>(timeoutMs) * 1000000;
  auto loop = CX11RunLoop::GetCurrent();
  CX11Display::Get().GetDisplay();
  while (!condition()) {
    const int64_t left = end - CX11RunLoop::Now();
    // The condition gets a last look at the deadline, since the final pass may have just fulfilled
    // it.
    if (left <= 0)
      return condition();
    // The added 1 keeps a remainder below a millisecond from becoming a zero wait: 400000 ns gives
    // 1, not 0. The cap of 100 has the condition tested again regularly even when no event
    // arrives.
    loop->RunOnce(static_cast<int>(std::min<int64_t>(left / 1000000 + 1, 100)));
  }
  return true;
}

void Settle() {
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr)
    return;
  auto loop = CX11RunLoop::GetCurrent();
  // A round trip: everything the server sent before it is read by then.
  XSync(display, False);
  while (loop->RunOnce(0)) {
  }
  loop->RunOnce(0);
}

Display* OpenSecondConnection(int timeoutMs) {
  // A heavily loaded machine has been seen to refuse a connection now and
  // then: try again for a while before the test fails on it.
  const int64_t end = CX11RunLoop::Now() + static_cast<int64_t>(timeoutMs) * 1000000;
  for (;;) {
    if (Display* display = XOpenDisplay(nullptr))
      return display;
    // Kept at once, because the calls below may overwrite errno before the message is built.
    const int error = errno;
    // Tested after an attempt, so even a timeout of 0 tries once. The failure added here does not
    // end the test; callers must handle the null.
    if (CX11RunLoop::Now() >= end) {
      const char* name = getenv("DISPLAY");
      ADD_FAILURE() << "No X connection to " << (name != nullptr ? name : "(no DISPLAY)") << ": " << strerror(error);
      return nullptr;
    }
    usleep(50000);
  }
}

CHostWindow::CHostWindow(int width, int height) {
  m_display = OpenSecondConnection();
  if (m_display == nullptr)
    return;
  const int screen = DefaultScreen(m_display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0x000080;
  // StructureNotifyMask has to be selected before the window is mapped, or the wait below would
  // never see its MapNotify.
  attributes.event_mask = StructureNotifyMask | ExposureMask;
  m_window = XCreateWindow(m_display, RootWindow(m_display, screen), 100, 80, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixel | CWEventMask, &attributes);
  XMapWindow(m_display, m_window);
  // Mapped and viewable before anyone embeds into it.
  for (XEvent event;;) {
    // Blocks without a deadline and takes only structure events; Expose events stay queued.
    XWindowEvent(m_display, m_window, StructureNotifyMask, &event);
    if (event.type == MapNotify)
      break;
  }
}

CHostWindow::~CHostWindow() {
  // After Abandon the pointer is null, so nothing is called on the dead connection.
  if (m_display == nullptr)
    return;
  Destroy();
  if (m_display != nullptr)
    XCloseDisplay(m_display);
}

void CHostWindow::Destroy() {
  // A second call does nothing, so a test may destroy the window early and leave the connection to
  // the destructor.
  if (m_window == 0 || m_display == nullptr)
    return;
  XDestroyWindow(m_display, m_window);
  XSync(m_display, False);
  m_window = 0;
}

uint32_t CHostWindow::GetPixel(int x, int y) {
  XSync(m_display, False);
  XImage* image = XGetImage(m_display, m_window, x, y, 1, 1, AllPlanes, ZPixmap);
  // The failure value cannot be mistaken for a colour, as real results are masked to 24 bits.
  if (image == nullptr)
    return 0xFFFFFFFF;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // Server pixels are 0xRRGGBB on the 24-bit visual.
  return static_cast<uint32_t>(pixel & 0xFFFFFF);
}

bool CHostWindow::SaveScreenshot(const std::string& path) { return SaveWindowScreenshot(m_display, m_window, path); }

bool SaveWindowScreenshot(Display* display, Window window, const std::string& path) {
  XWindowAttributes attributes{};
  if (display == nullptr || window == 0 || !XGetWindowAttributes(display, window, &attributes))
    return false;
  XSync(display, False);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return false;
  std::vector<png_byte> row(static_cast<size_t>(attributes.width) * 3);
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Volatile because it changes after setjmp: a plain local could have an indeterminate value once
  // libpng jumps back.
  volatile bool written = false;
  // A libpng error returns here with a nonzero value, skips the writing and falls through to the
  // shared cleanup.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(attributes.width), static_cast<png_uint_32>(attributes.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        // The casts keep the low byte: 0x123456 is stored as 0x12, 0x34, 0x56.
        row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixel >> 16);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    written = true;
  }
  if (png)
    png_destroy_write_struct(&png, info ? &info : nullptr);
  if (file)
    std::fclose(file);
  XDestroyImage(image);
  return written;
}

// Made on first use, so that a run can name a folder that does not exist yet
// (CI keeps it as an artifact).
std::string ScreenshotFolder() {
  const char* folder = getenv("VEXLO_SCREENSHOTS");
  if (folder == nullptr || *folder == '\0') return "";
  // A folder that cannot be made is not reported here; saving into it then answers false.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

void CHostWindow::MovePointer(int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // XTest takes root coordinates: with the window at 100,80, the point 10,5 becomes 110,85.
  XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
  XSync(m_display, False);
}

void CHostWindow::Press(unsigned button) {
  XTestFakeButtonEvent(m_display, button, True, CurrentTime);
  XSync(m_display, False);
}

void CHostWindow::Release(unsigned button) {
  XTestFakeButtonEvent(m_display, button, False, CurrentTime);
  XSync(m_display, False);
}

void CHostWindow::Click(unsigned button, int x, int y) {
  // Button events carry no position and land wherever the pointer is, so the move comes first.
  MovePointer(x, y);
  Press(button);
  Release(button);
}

// Answers 0 when no key has the keysym. Only the keycode is used, so a symbol that needs Shift
// must have Shift pressed separately.
KeyCode CHostWindow::CodeOf(KeySym keysym) { return XKeysymToKeycode(m_display, keysym); }

void CHostWindow::KeyDown(KeySym keysym) {
  XTestFakeKeyEvent(m_display, CodeOf(keysym), True, CurrentTime);
  XSync(m_display, False);
}

void CHostWindow::KeyUp(KeySym keysym) {
  XTestFakeKeyEvent(m_display, CodeOf(keysym), False, CurrentTime);
  XSync(m_display, False);
}

void CHostWindow::Type(KeySym keysym) {
  KeyDown(keysym);
  KeyUp(keysym);
}

KeyCode CHostWindow::MapSpareKey(KeySym keysym) {
  if (KeyCode existing = CodeOf(keysym))
    return existing;
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(m_display, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(m_display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  KeyCode spare = 0;
  // Searches from the highest keycode down for one whose every column is empty. The map is flat:
  // with minCode 8 and perCode 7, code 10 starts at index 14.
  for (int code = maxCode; code >= minCode && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i)
      empty = empty && map[(code - minCode) * perCode + i] == NoSymbol;
    if (empty)
      spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  if (spare == 0)
    return 0;
  // The same keysym in both columns makes the key give it with or without Shift.
  KeySym symbols[2] = {keysym, keysym};
  XChangeKeyboardMapping(m_display, spare, 2, symbols, 1);
  XSync(m_display, False);
  return spare;
}

}  // namespace GUITest
