#include "Vexlo/System/Shell.h"

#include "Vexlo/Core/CharString.h"
#include "Vexlo/System/FilePath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Vexlo::System {

namespace {

constexpr const char* kDefaultOpenUtility = "xdg-open";
constexpr const char* kRevealApplication = "Finder";

Core::CCharString& OpenUtility()
{
    static Core::CCharString program(kDefaultOpenUtility);
    return program;
}

// Applications keep running after the call; their exit is collected on a
// later call so that they do not linger as zombies.
constexpr int kMaxStarted = 16;
std::mutex g_startedLock;
pid_t g_started[kMaxStarted];
int g_startedCount = 0;

void CollectExitedApplications()
{
    std::lock_guard<std::mutex> guard(g_startedLock);
    for (int i = g_startedCount - 1; i >= 0; --i)
        if (waitpid(g_started[i], nullptr, WNOHANG) != 0)
            g_started[i] = g_started[--g_startedCount];
}

void RememberStarted(pid_t pid)
{
    std::lock_guard<std::mutex> guard(g_startedLock);
    if (g_startedCount < kMaxStarted)
        g_started[g_startedCount++] = pid;
}

// The program gets no descriptor of ours above the standard three: a
// browser or file manager started from inside a host must not keep the
// host's audio devices, sockets or files open for as long as it runs.
bool Spawn(const char* program, const char* argument, pid_t& pid)
{
    const char* argv[] = {program, argument, nullptr};
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    bool started = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                   posix_spawnp(&pid, program, &actions, nullptr, const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

bool RunToCompletion(const char* program, const char* argument)
{
    pid_t pid = 0;
    if (!Spawn(program, argument, pid))
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Start(const char* program, const char* argument)
{
    CollectExitedApplications();
    pid_t pid = 0;
    if (!Spawn(program, argument, pid))
        return false;
    RememberStarted(pid);
    return true;
}

Core::CCharString Unquoted(const char* text)
{
    Core::CCharString result(text);
    const int length = result.GetLength();
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
        Core::CCharString inner;
        result.AssignSubStringTo(1, length - 2, inner);
        return inner;
    }
    return result;
}

// The file manager cannot be told to select an item, so it shows the
// folder that holds it.
CFilePath ContainingFolder(const char* path)
{
    CFilePath item(path);
    item.Normalize();
    const char* text = item.GetPath();
    if (item.GetLength() > 1 && text[item.GetLength() - 1] == '/') {
        item.GoToParent();
        return item;
    }
    char* folder = item.GetFolder();
    CFilePath result(*folder ? folder : "./");
    delete[] folder;
    return result;
}

} // namespace

void SetOpenUtility(const char* program)
{
    OpenUtility().SetFromText(program && *program ? program : kDefaultOpenUtility);
}

const char* GetOpenUtility() { return OpenUtility().GetString(); }

bool OpenWithApplication(const char* path, const char* application)
{
    const Core::CCharString target = Unquoted(path);
    const Core::CCharString program = Unquoted(application);
    if (target.GetString()[0] == '-' || program.GetString()[0] == '-')
        return false;
    const bool hasTarget = target.GetLength() > 0;
    if (program.IsEqualToText(kRevealApplication)) {
        if (hasTarget)
            return RunToCompletion(GetOpenUtility(), ContainingFolder(target.GetString()).GetPath());
        const char* home = std::getenv("HOME");
        return home && *home == '/' && RunToCompletion(GetOpenUtility(), home);
    }
    if (program.GetLength() > 0)
        return Start(program.GetString(), hasTarget ? target.GetString() : nullptr);
    return hasTarget && RunToCompletion(GetOpenUtility(), target.GetString());
}

} // namespace Vexlo::System
