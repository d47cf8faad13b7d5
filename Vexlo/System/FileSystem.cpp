#include "Vexlo/System/FileSystem.h"

#include "Vexlo/System/FilePath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Vexlo::System {

namespace {

// A file that merely has the folder's name is no success: callers go on to
// write into the folder.
bool MakeOneFolder(const char* path)
{
    if (mkdir(path, S_IRWXU) == 0)
        return true;
    return errno == EEXIST && IsFolder(path);
}

bool EndsWithDotDot(const CFilePath& path)
{
    char* last = path.GetLastComponent();
    const bool result = std::strcmp(last, "..") == 0;
    delete[] last;
    return result;
}

} // namespace

bool FileExists(const char* path) { return path && access(path, F_OK) == 0; }

bool IsFolder(const char* path)
{
    struct stat info;
    return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolder(const char* path) { return path && MakeOneFolder(path); }

bool CreateFolderRecursive(const char* path)
{
    if (!path)
        return false;
    if (FileExists(path))
        return IsFolder(path);
    CFilePath folder(path);
    folder.Normalize();
    folder.EnsureTrailingSlash();
    const char* text = folder.GetPath();
    if (!*text || !std::strcmp(text, "./") || !std::strcmp(text, "../") || !std::strcmp(text, "/"))
        return false;
    if (MakeOneFolder(text))
        return true;
    CFilePath parent(folder);
    parent.GoToParent();
    // A ".." that leads nowhere means the first component of a relative
    // path cannot be made; going up further would never end.
    if (EndsWithDotDot(parent) && !FileExists(parent.GetPath()))
        return false;
    return CreateFolderRecursive(parent.GetPath()) && MakeOneFolder(text);
}

} // namespace Vexlo::System
