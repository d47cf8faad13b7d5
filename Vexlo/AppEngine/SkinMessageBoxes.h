#pragma once
// The seam between skin loading and the alerts that show its report. The
// user interface installs the modal alerts of its toolkit; until one is
// installed nothing is shown (the messages stay in the load's log), and
// tests install a sink of their own.

namespace Vexlo::AppEngine {

class ISkinMessageBoxes {
 public:
  // Each shows one modal alert and returns when the user has closed it; the
  // title is the alert's headline and the text its informative text. The
  // owner is the window or view the alert belongs to (may be null).
  virtual void ShowInformationMessageBox(void* owner, const char* text, const char* title) = 0;
  virtual void ShowWarningMessageBox(void* owner, const char* text, const char* title) = 0;
  virtual void ShowCriticalMessageBox(void* owner, const char* text, const char* title) = 0;
  virtual ~ISkinMessageBoxes() = default;
};

// Installs the process's message boxes (not owned; null: none) and answers
// the ones installed before. Any thread may install and show.
ISkinMessageBoxes* SetSkinMessageBoxes(ISkinMessageBoxes* boxes);
// Null while none are installed.
ISkinMessageBoxes* GetSkinMessageBoxes();

}  // namespace Vexlo::AppEngine
