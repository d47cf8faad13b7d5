#pragma once
// The script type "file", with the add-on's reading and writing, but an
// open of our own: a script may open only files inside the folders that its
// wrapper names (the skin's folder and the user's skins folder), whatever
// the name says ("..", symbolic links). Scripts come with skins, and skins
// are downloaded: the add-on's own open would reach any file of the user.

#include <string>

namespace AngelScript {
class asIScriptEngine;
}

namespace Vexlo::AngelScriptEngine {

class CASRegistrations;

void RegisterConfinedFile(AngelScript::asIScriptEngine& engine, CASRegistrations& registrations);

// The real path that a script's file name stands for, when it lies inside
// one of the folders: a relative name is taken from baseFolder; for
// reading ("r") it must name an existing regular file, for writing ("w",
// "a") an existing regular file or a new name in an existing folder. False
// (resolved left empty) for any other name or mode.
bool ResolveConfinedPath(const char* name, const char* mode, const char* baseFolder, const char* const* folders,
                         int folderCount, std::string& resolved);

}  // namespace Vexlo::AngelScriptEngine
