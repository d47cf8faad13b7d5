#pragma once
// Every blocking call of the toolkit (message boxes, and later menus, modal
// runs and dialogs) asks the modal responder first. Nobody sets one in a
// product; tests do, to answer a call without a person and to cap every
// nested loop with a deadline, so that a test can never hang in a loop that
// waits for a click.

namespace Vexlo::GUI {

enum class EModalKind { kMessageBox, kMenu, kModalRun, kDialog };

struct CModalRequest {
  EModalKind kind;
  // The message box's description, the menu, the window: what the kind says.
  const void* subject;
};

class IModalResponder {
public:
  // True with the answer set to give it without showing anything; false to
  // let the call show and run its nested loop.
  virtual bool Answer(const CModalRequest& request, int& answer) = 0;
  // The longest any nested loop may run, in milliseconds; -1 for no cap.
  virtual int GetNestedLoopDeadlineMs() = 0;
  virtual ~IModalResponder() = default;
};

// Process-wide, GUI thread; null (the default) lets every call show.
void SetModalResponder(IModalResponder* responder);
IModalResponder* GetModalResponder();

}  // namespace Vexlo::GUI
