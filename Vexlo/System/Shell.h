#pragma once

namespace Vexlo::System {

// Opens a path or a web address. Without an application the open utility
// hands it to its default application; with "Finder" the folder that holds
// the item is shown (an empty path shows the home folder); any other
// application is started with the path as its one argument. Programs are
// started directly, never through a command interpreter, and a path or an
// application that the caller enclosed in double quotes loses them. A text
// that starts with '-' is refused: a program would take it for an option.
// True when the open utility exits with status 0, or when the named
// application could be started.
bool OpenWithApplication(const char* path, const char* application);

// The program that opens paths in their default application ("xdg-open"
// unless set; null restores it). Set it before any thread opens paths.
void SetOpenUtility(const char* program);
const char* GetOpenUtility();

} // namespace Vexlo::System
