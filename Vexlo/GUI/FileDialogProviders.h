#pragma once
// The providers behind the file and folder dialogs: the desktop's own file
// chooser run as a child process (zenity, else kdialog), and a path dialog
// of our own controls when neither is installed.
//
// A chooser is spawned with an argument vector, never through a shell, so
// no title or path can change what runs; while it runs, our loop keeps
// pumping, so that our windows repaint and timers fire. A chooser that exits
// with anything but 0, or prints anything but one absolute path, counts as
// cancelled.

#include <string>
#include <vector>

#include "Vexlo/GUI/FileDialog.h"

namespace Vexlo::GUI::Dialogs {

enum class EDialogTool { kZenity, kKDialog };

// The argument vector, program first, that shows the request with the tool.
std::vector<std::string> BuildDialogArguments(EDialogTool tool, const char* program,
                                              const CFileDialogRequest& request);

// Runs the program (looked up on PATH when it has no '/') with the
// arguments and standard input and error on /dev/null, pumping our loop
// until it exits; true with the path it printed when it exited with 0 and
// printed one absolute path (a newline after it allowed). A nested-loop
// deadline ends the child and counts as a cancel.
bool RunDialogProcess(const std::vector<std::string>& arguments, Core::CCharString& path);

// The full path of an executable file of that name in a folder of PATH;
// empty when there is none.
Core::CCharString FindProgramOnPath(const char* name);

class CProcessFileDialogProvider : public IFileDialogProvider {
public:
  CProcessFileDialogProvider(EDialogTool tool, const char* program) : m_tool(tool), m_program(program) {}
  bool Run(const CFileDialogRequest& request, Core::CCharString& path) override;

private:
  EDialogTool m_tool;
  Core::CCharString m_program;
};

// Our own dialog: the path typed into a line, OK and Cancel.
class CPathDialogProvider : public IFileDialogProvider {
public:
  bool Run(const CFileDialogRequest& request, Core::CCharString& path) override;
};

// Decides on every run: zenity when PATH has it, else kdialog, else our
// own path dialog.
IFileDialogProvider& GetDefaultFileDialogProvider();

}  // namespace Vexlo::GUI::Dialogs
