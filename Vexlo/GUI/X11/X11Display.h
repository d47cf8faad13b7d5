#pragma once
// The module's one X connection, opened on first use on the GUI thread and
// used on that thread only. Its errors are logged, never Xlib's exit: a
// lost connection ends our GUI (every X-backed view goes as if its window
// had been destroyed), not the host.

#include <X11/Xlib.h>

#include <functional>
#include <utility>
#include <vector>

namespace Vexlo::GUI {

class CX11RunLoop;

// Writes one line to standard error with the toolkit's prefix.
void X11Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class CX11Display {
public:
  static CX11Display& Get();

  // The connection, opened on the first call (DISPLAY); null when no server
  // answers or the connection was lost. Installs the event source on the
  // calling thread's run loop.
  Display* GetDisplay();
  bool IsOpen() const { return m_display != nullptr && !m_lost; }
  // Counts the connections opened: what was made on an earlier one (font
  // cursors) is not valid on a later one.
  int GetConnectionGeneration() const { return m_generation; }
  bool IsLost() const { return m_lost; }
  // The connection even when lost; only to recognise it.
  Display* GetRawDisplay() const { return m_display; }
  int GetScreen() const { return m_screen; }
  Window GetRootWindow() const;
  Visual* GetVisual() const { return m_visual; }
  int GetDepth() const { return m_depth; }
  Colormap GetColormap() const { return m_colormap; }

  bool HasShm() const { return m_hasShm; }
  int GetShmCompletionEvent() const { return m_shmCompletion; }
  // The input method, null when none could be opened (key text then comes
  // from the keysym alone).
  XIM GetInputMethod() const { return m_inputMethod; }

  Atom GetAtom(const char* name);

  // Errors of requests whose resources may be gone (a host window destroyed
  // under us) are expected: a trap counts them instead of logging.
  void BeginErrorTrap();
  // Answers the number of errors since BeginErrorTrap.
  int EndErrorTrap();
  // The same for the requests sent since firstSerial (NextRequest before
  // them), without waiting for the server: their errors, whenever they
  // arrive, are dropped instead of logged. For requests nothing waits on.
  void IgnoreErrorsSince(unsigned long firstSerial);
  int GetLoggedErrorCount() const { return m_loggedErrors; }

  // Ends the connection: every X-backed view goes first. Tests use it to
  // start the next case on a fresh connection; it also runs at exit.
  void Close();

  // Called once the connection is found lost, on the GUI thread: the view
  // layer releases everything that lives on it.
  void SetLostHandler(std::function<void()> handler) { m_lostHandler = std::move(handler); }
  void SetCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

  // From the Xlib error callbacks.
  void OnError(const XErrorEvent& error);
  void OnConnectionLost();
  // Runs the lost handler once the Xlib call that found the loss returned.
  void HandleLoss();

private:
  CX11Display() = default;
  void Open();

  Display* m_display = nullptr;
  bool m_triedOpen = false;
  int m_generation = 0;
  bool m_lost = false;
  bool m_lossHandled = false;
  int m_screen = 0;
  Visual* m_visual = nullptr;
  int m_depth = 0;
  Colormap m_colormap = 0;
  bool m_hasShm = false;
  int m_shmCompletion = -1;
  XIM m_inputMethod = nullptr;
  int m_trapDepth = 0;
  int m_trappedErrors = 0;
  // First and last serials of requests whose errors are dropped; a range
  // goes once the server has answered past it.
  std::vector<std::pair<unsigned long, unsigned long>> m_ignoredRequests;
  int m_loggedErrors = 0;
  std::function<void()> m_lostHandler;
  std::function<void()> m_closeHandler;
};

}  // namespace Vexlo::GUI
