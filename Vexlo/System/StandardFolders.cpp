/*
 * Resolves the user's settings and documents folders and the fixed program folder. An absolute
 * path in the environment wins; after it come a fixed name under the home folder or, for
 * documents, first the entry in user-dirs.dirs. The home folder itself comes from HOME or else the
 * password database, and without either the fallbacks built on it give null. Nothing is cached, so
 * a changed environment shows on the next call.
 */
#include "Vexlo/System/StandardFolders.h"

#include "Vexlo/Core/CharString.h"
#include "Vexlo/System/FilePath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace Vexlo::System {

namespace {

constexpr const char* kProgramFilesFolder = "/opt";

// Folder settings must be absolute to count; a relative one is ignored.
const char* AbsoluteSetting(const char* name)
{
    const char* value = std::getenv(name);
    // An empty setting also counts as unset, since its first character is the terminator.
    return value && value[0] == '/' ? value : nullptr;
}

Core::CCharString HomeFolder()
{
    if (const char* home = AbsoluteSetting("HOME"))
        return Core::CCharString(home);
    char buffer[4096];
    passwd entry;
    passwd* found = nullptr;
    // The entry's strings lie in the local buffer, so they are valid only inside this function; an
    // entry too large for it makes the call fail and leaves the home folder empty.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return Core::CCharString(found->pw_dir);
    return Core::CCharString();
}

// Under the home folder (the home folder itself for ""), or null without one.
char* InHome(const char* relative)
{
    CFilePath path(HomeFolder().GetString());
    if (path.IsEmpty())
        return nullptr;
    if (*relative)
        path.Append(relative);
    return path.Detach();
}

char* ConfigFolder()
{
    if (const char* config = AbsoluteSetting("XDG_CONFIG_HOME"))
        return CFilePath(config).Detach();
    return InHome(".config");
}

// A line of user-dirs.dirs reads XDG_DOCUMENTS_DIR="$HOME/Documents" or
// names an absolute folder.
char* DocumentsFromUserDirs()
{
    char* config = ConfigFolder();
    if (!config)
        return nullptr;
    CFilePath file(config, true);
    file.Append("user-dirs.dirs");
    FILE* stream = std::fopen(file.GetPath(), "r");
    if (!stream)
        return nullptr;
    static constexpr char kKey[] = "XDG_DOCUMENTS_DIR=\"";
    char* result = nullptr;
    char line[4096];
    while (!result && std::fgets(line, sizeof line, stream)) {
        // The key must start the line, so a line commented out with '#' is passed over.
        if (std::strncmp(line, kKey, sizeof kKey - 1) != 0)
            continue;
        char* value = line + sizeof kKey - 1;
        char* end = std::strchr(value, '"');
        if (!end)
            continue;
        *end = '\0';
        // "$HOME/Documents" passes "Documents" on, "$HOME" alone gives the home folder, and
        // "$HOMEWORK/x" matches neither branch, so reading goes on.
        if (std::strncmp(value, "$HOME", 5) == 0 && (value[5] == '/' || value[5] == '\0'))
            result = InHome(value[5] ? value + 6 : "");
        else if (value[0] == '/')
            result = Core::CCharString(value).Duplicate();
    }
    std::fclose(stream);
    return result;
}

} // namespace

char* GetUserPreferencesFolder() { return ConfigFolder(); }

char* GetUserDocumentsFolder()
{
    if (const char* documents = AbsoluteSetting("XDG_DOCUMENTS_DIR"))
        return Core::CCharString(documents).Duplicate();
    if (char* documents = DocumentsFromUserDirs())
        return documents;
    return InHome("Documents");
}

char* GetProgramFilesFolder() { return Core::CCharString(kProgramFilesFolder).Duplicate(); }
char* GetProgramFilesFolderX64() { return GetProgramFilesFolder(); }
char* GetProgramFilesFolderX86() { return GetProgramFilesFolder(); }

} // namespace Vexlo::System
