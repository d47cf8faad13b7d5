#pragma once

namespace Vexlo::System {

// A file or folder exists at the path.
bool FileExists(const char* path);
// The path can be examined and is a folder.
bool IsFolder(const char* path);
// Creates one folder that only its owner may read, write and search; true
// also when a folder is there already.
bool CreateFolder(const char* path);
// Creates the folder and every missing parent, each like CreateFolder.
bool CreateFolderRecursive(const char* path);

} // namespace Vexlo::System
