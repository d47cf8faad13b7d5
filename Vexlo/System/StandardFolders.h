#pragma once

namespace Vexlo::System {

// Each returns a new text that the caller frees with delete[], or null when
// the system names no such folder. None of them creates the folder.

// $XDG_CONFIG_HOME, else ~/.config.
char* GetUserPreferencesFolder();
// XDG_DOCUMENTS_DIR from the environment or from the user's user-dirs.dirs,
// else ~/Documents.
char* GetUserDocumentsFolder();
// The machine's folder for add-on application packages ("/opt"). The
// three names exist because skins offer them as separate variables.
char* GetProgramFilesFolder();
char* GetProgramFilesFolderX64();
char* GetProgramFilesFolderX86();

} // namespace Vexlo::System
