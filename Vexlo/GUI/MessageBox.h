#pragma once
// Modal message boxes: our own window with the texts and up to four
// buttons, run in a nested loop until a button is pressed or the time-out
// passes. The modal responder is asked first.

namespace Vexlo::GUI {

enum EMessageBoxStyle { kMessageBoxNone = 0, kMessageBoxInformation = 1, kMessageBoxError = 2, kMessageBoxWarning = 3 };

struct CMessageBoxDescription {
  const char* message = nullptr;  // UTF-8, may be null
  const char* title = nullptr;
  const char* buttons[4] = {};
  int buttonCount = 0;
  int timeoutSeconds = 0;  // below 1: none
  int style = kMessageBoxNone;
};

// The index of the button pressed (0 to 3); -1 for a time-out or a box
// closed otherwise; 0 when the box has no buttons of its own and its OK is
// pressed.
int ShowMessageBox(const CMessageBoxDescription& description);

// One OK button; the first text is the message, the second the title.
void ShowInformationMessageBox(const char* text, const char* title);
void ShowWarningMessageBox(const char* text, const char* title);
void ShowCriticalMessageBox(const char* text, const char* title);
// The forms of the portable facade: the parent is not read.
void ShowInformationMessageBox(void* parent, const char* text, const char* title);
void ShowWarningMessageBox(void* parent, const char* text, const char* title);
void ShowCriticalMessageBox(void* parent, const char* text, const char* title);

}  // namespace Vexlo::GUI
