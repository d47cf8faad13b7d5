#pragma once
// What the GUI suites share: the private X server, pumping with deadlines,
// a second X connection that plays the host, XTest input and pixel reads
// from the server.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace GUITest {

// Pumps our run loop until the condition holds or the deadline passes;
// answers the condition. Never sleeps: each pass waits for an event. The
// default deadline allows for software OpenGL and the sanitizers on a loaded
// machine; a condition that holds returns at once.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 20000);
// Pumps until the X server has handled everything sent so far and our
// connection has dispatched what came back.
void Settle();

// Opens another connection to the test server, as another client would. A
// loaded machine has been seen to refuse a first attempt: it tries again
// until the deadline. Null when none was made by then.
Display* OpenSecondConnection(int timeoutMs = 10000);

// The folder that screenshots go to (VEXLO_SCREENSHOTS), or empty: tests
// save none unless asked.
std::string ScreenshotFolder();
// Any window's pixels as an RGB PNG file, read through the given
// connection; false when nothing could be read or written.
bool SaveWindowScreenshot(Display* display, Window window, const std::string& path);

// Steps run one after the other from a timer of the current run loop (a
// nested loop's too); each answers whether it is done.
class CScript : public Vexlo::Core::ICommand {
public:
  explicit CScript(std::vector<std::function<bool()>> steps) : m_steps(std::move(steps)) {
    Vexlo::GUI::CX11RunLoop::GetCurrent()->ScheduleTimer(this, 10);
  }
  ~CScript() override { Vexlo::GUI::CX11RunLoop::GetCurrent()->UnscheduleTimer(this); }
  void Execute() override {
    if (m_next < m_steps.size() && m_steps[m_next]())
      ++m_next;
  }
  bool Finished() const { return m_next == m_steps.size(); }

private:
  std::vector<std::function<bool()>> m_steps;
  size_t m_next = 0;
};

// A client of its own, as a host is: one top-level window of the size.
class CHostWindow {
 public:
  CHostWindow(int width, int height);
  ~CHostWindow();
  CHostWindow(const CHostWindow&) = delete;
  CHostWindow& operator=(const CHostWindow&) = delete;

  Display* GetDisplay() const { return m_display; }
  Window GetWindow() const { return m_window; }
  bool IsValid() const { return m_window != 0; }
  // The pixel on screen inside the host window, 0xRRGGBB.
  uint32_t GetPixel(int x, int y);
  // The window's pixels as an RGB PNG file (what a user sees), for the
  // screenshots that reviewers open; false when nothing could be read or
  // written.
  bool SaveScreenshot(const std::string& path);
  void Destroy();
  // Forgets a connection whose server is gone, without a call on it (which
  // would end the process, as the host's own handling does).
  void Abandon() {
    m_display = nullptr;
    m_window = 0;
  }

  // XTest input, at positions inside the host window; each call is synced
  // with the server.
  void MovePointer(int x, int y);
  void Press(unsigned button);
  void Release(unsigned button);
  void Click(unsigned button, int x, int y);
  void KeyDown(KeySym keysym);
  void KeyUp(KeySym keysym);
  void Type(KeySym keysym);
  // Maps a spare keycode to the keysym, for keys the default map lacks.
  KeyCode MapSpareKey(KeySym keysym);

 private:
  KeyCode CodeOf(KeySym keysym);
  Display* m_display = nullptr;
  Window m_window = 0;
};

// Answers every modal call with a fixed answer, or lets it show, and caps
// nested loops so that no test can hang in one.
class CTestResponder : public Vexlo::GUI::IModalResponder {
 public:
  explicit CTestResponder(int deadlineMs) : m_deadlineMs(deadlineMs) { Vexlo::GUI::SetModalResponder(this); }
  ~CTestResponder() override { Vexlo::GUI::SetModalResponder(nullptr); }
  void AnswerWith(int answer) {
    m_answers = true;
    m_answer = answer;
  }
  void LetShow() { m_answers = false; }
  bool Answer(const Vexlo::GUI::CModalRequest& request, int& answer) override {
    m_requests.push_back(request.kind);
    if (m_answers)
      answer = m_answer;
    return m_answers;
  }
  int GetNestedLoopDeadlineMs() override { return m_deadlineMs; }
  const std::vector<Vexlo::GUI::EModalKind>& GetRequests() const { return m_requests; }

 private:
  int m_deadlineMs;
  bool m_answers = false;
  int m_answer = 0;
  std::vector<Vexlo::GUI::EModalKind> m_requests;
};

}  // namespace GUITest
