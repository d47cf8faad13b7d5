/*
 * Turns a dialog request into the path the user chose, by running a desktop chooser as a child
 * process or by handing over to the path dialog. BuildDialogArguments translates the request into
 * an argument vector, and RunDialogProcess spawns it, collects its standard output through a pipe
 * while the X11 loop runs, then reaps it. The default provider looks for a chooser on each run, so
 * it keeps no state between dialogs. A failed spawn, a failed exit and unusable output all come
 * back as false with an empty path, just as a cancel does.
 */
#include "Vexlo/GUI/FileDialogProviders.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/PathDialog.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

extern char** environ;

namespace Vexlo::GUI::Dialogs {

namespace {

// More than any path: a chooser printing this much prints junk.
constexpr size_t kMaxOutput = 64 * 1024;
// How often the loop looks whether the child has ended.
constexpr int kReapPollMs = 20;

// Joins folder and file with exactly one slash: "/home/a" and "b.txt" give "/home/a/b.txt". A
// folder alone keeps its closing slash, and an empty result means that no start was given.
std::string StartPath(const CFileDialogRequest& request) {
  std::string start = request.folder != nullptr ? request.folder : "";
  if (!start.empty() && start.back() != '/')
    start += '/';
  start += request.file != nullptr ? request.file : "";
  return start;
}

// Space-separated globs in one string: the types "vst" and "vst3" become "*.vst *.vst3".
std::string Patterns(const std::vector<Core::CCharString>& types) {
  std::string patterns;
  for (const Core::CCharString& type : types) {
    if (!patterns.empty())
      patterns += ' ';
    patterns += "*.";
    patterns += type.GetString();
  }
  return patterns;
}

// An open request that takes packages as files gets no filter: the files
// inside a package, which the user picks to choose it, are of other types.
bool HasTypes(const CFileDialogRequest& request) {
  if (request.kind == EFileDialogKind::kOpen && !request.treatPackagesAsFolders)
    return false;
  return request.kind != EFileDialogKind::kFolder && request.types != nullptr && !request.types->empty();
}

// One line holding an absolute path, nothing else.
bool IsPathOutput(std::string& output) {
  // The caller's text is changed here: one closing newline goes, so "/a/b\n" passes as "/a/b",
  // while "/a\n/b\n" fails on the newline left inside. The unsigned cast below keeps UTF-8 bytes
  // from counting as negative and so as control characters.
  if (!output.empty() && output.back() == '\n')
    output.pop_back();
  if (output.empty() || output.front() != '/')
    return false;
  for (const char c : output)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  return true;
}

// Reads what the child prints, whenever the descriptor is readable.
class CChildOutput : public Core::ICommand {
public:
  explicit CChildOutput(int fd) : m_fd(fd) {}
  // Runs both as the loop's descriptor handler and directly from the wait in RunDialogProcess. It
  // reads until the pipe is empty or closed, so the descriptor must be non-blocking or the loop
  // would stall here.
  void Execute() override {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(m_fd, buffer, sizeof buffer);
      if (n > 0) {
        // The limit is tested before appending, so the text may pass it by less than one buffer.
        // Later data is still read but dropped, because a child facing a full pipe would block and
        // never exit.
        if (text.size() < kMaxOutput)
          text.append(buffer, static_cast<size_t>(n));
        else
          overflow = true;
        continue;
      }
      if (n == 0)
        ended = true;
      else if (errno == EINTR)
        continue;
      else if (errno != EAGAIN && errno != EWOULDBLOCK)
        ended = true;
      return;
    }
  }

  std::string text;
  bool ended = false;
  bool overflow = false;

private:
  int m_fd;
};

// Wakes the loop now and then while a child runs: its exit alone wakes
// nothing.
class CNothing : public Core::ICommand {
public:
  void Execute() override {}
};

// Asks without waiting whether the child has ended; false means it still runs. After true the pid
// must not be waited for or signalled again, since the system may reuse it.
bool Reap(pid_t pid, int& status) {
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid)
      return true;
    if (done == -1 && errno == EINTR)
      continue;
    if (done == -1) {
      // Reaped by someone else (a host ignoring SIGCHLD): its status is
      // lost; what it printed decides.
      status = 0;
      return true;
    }
    return false;
  }
}

// Gives the child about half a second (50 rounds of 10 ms) to obey SIGTERM, then kills it and
// waits, so that no zombie stays behind. The loop is not pumped meanwhile.
void EndChild(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    int status = 0;
    if (Reap(pid, status))
      return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

std::vector<std::string> BuildDialogArguments(EDialogTool tool, const char* program,
                                              const CFileDialogRequest& request) {
  // A null program becomes an empty first entry, which RunDialogProcess refuses.
  std::vector<std::string> arguments{program != nullptr ? program : ""};
  const std::string start = StartPath(request);
  if (tool == EDialogTool::kZenity) {
    arguments.emplace_back("--file-selection");
    if (request.kind == EFileDialogKind::kSave)
      arguments.emplace_back("--save");
    else if (request.kind == EFileDialogKind::kFolder)
      arguments.emplace_back("--directory");
    // Values joined to their options: a value can never be read as one.
    if (request.title != nullptr)
      arguments.push_back(std::string("--title=") + request.title);
    if (!start.empty())
      arguments.push_back("--filename=" + start);
    if (HasTypes(request))
      arguments.push_back("--file-filter=" + Patterns(*request.types));
    return arguments;
  }
  if (request.title != nullptr) {
    arguments.emplace_back("--title");
    arguments.emplace_back(request.title);
  }
  switch (request.kind) {
    case EFileDialogKind::kOpen:
      arguments.emplace_back("--getopenfilename");
      break;
    case EFileDialogKind::kSave:
      arguments.emplace_back("--getsavefilename");
      break;
    case EFileDialogKind::kFolder:
      arguments.emplace_back("--getexistingdirectory");
      break;
  }
  // The start is positional: one that looks like an option is made a
  // relative path of the same place.
  std::string where = start.empty() ? "." : start;
  if (where.front() == '-')
    where = "./" + where;
  // Pushed even without a given start, because the filter after it is positional too and would
  // otherwise be taken for the start.
  arguments.push_back(where);
  if (HasTypes(request))
    arguments.push_back(Patterns(*request.types));
  return arguments;
}

Core::CCharString FindProgramOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (name == nullptr || name[0] == '\0' || std::strchr(name, '/') != nullptr || path == nullptr)
    return Core::CCharString("");
  const std::string folders = path;
  size_t start = 0;
  for (;;) {
    const size_t end = folders.find(':', start);
    std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty PATH entry is skipped instead of standing for the current folder.
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + name;
      struct stat info {};
      // Folders can pass the X_OK test as well, so the regular file check is needed.
      if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return Core::CCharString(candidate.c_str());
    }
    if (end == std::string::npos)
      return Core::CCharString("");
    start = end + 1;
  }
}

bool RunDialogProcess(const std::vector<std::string>& arguments, Core::CCharString& path) {
  path = "";
  if (arguments.empty() || arguments[0].empty())
    return false;
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the chooser; the copy that dup2 makes as descriptor
  // 1 does not inherit the flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The pointers borrow the argument strings, which must stay unchanged until the spawn returns.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end has to go, or the read would never report end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return false;
  }
  fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);

  CChildOutput output(pipeFds[0]);
  CNothing poll;
  auto loop = CX11RunLoop::GetCurrent();
  loop->AddDescriptor(pipeFds[0], &output);
  loop->ScheduleTimer(&poll, kReapPollMs);
  int status = 0;
  bool exited = false;
  // The exit is looked at only after the output has ended, so the text is complete once the wait
  // finishes. If the child closes its output before exiting, the timer brings the loop back here
  // to ask again.
  const bool finished = loop->RunUntil(
      [&] {
        if (!output.ended)
          output.Execute();  // a pass may have left data unread
        if (output.ended && !exited)
          exited = Reap(pid, status);
        return exited;
      },
      -1);
  // Both handlers are locals, so the loop must drop them before this function returns. The
  // descriptor is removed before it is closed, so the loop never watches a number that may be
  // reused.
  loop->UnscheduleTimer(&poll);
  loop->RemoveDescriptor(pipeFds[0]);
  close(pipeFds[0]);
  if (!finished) {
    EndChild(pid);
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.overflow)
    return false;
  std::string text = output.text;
  if (!IsPathOutput(text))
    return false;
  path = text.c_str();
  return true;
}

bool CProcessFileDialogProvider::Run(const CFileDialogRequest& request, Core::CCharString& path) {
  return RunDialogProcess(BuildDialogArguments(m_tool, m_program.GetString(), request), path);
}

bool CPathDialogProvider::Run(const CFileDialogRequest& request, Core::CCharString& path) {
  return RunPathDialog(request, path);
}

IFileDialogProvider& GetDefaultFileDialogProvider() {
  class CDefault : public IFileDialogProvider {
  public:
    // The first tool found decides: when zenity runs but fails or is cancelled, kdialog is not
    // tried.
    bool Run(const CFileDialogRequest& request, Core::CCharString& path) override {
      const Core::CCharString zenity = FindProgramOnPath("zenity");
      if (zenity.GetLength() > 0)
        return CProcessFileDialogProvider(EDialogTool::kZenity, zenity.GetString()).Run(request, path);
      const Core::CCharString kdialog = FindProgramOnPath("kdialog");
      if (kdialog.GetLength() > 0)
        return CProcessFileDialogProvider(EDialogTool::kKDialog, kdialog.GetString()).Run(request, path);
      return CPathDialogProvider().Run(request, path);
    }
  };
  static CDefault provider;
  return provider;
}

}  // namespace Vexlo::GUI::Dialogs
