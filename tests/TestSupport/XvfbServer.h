#pragma once
// A private X server for a GUI test process: Xvfb started on a display it
// picks itself (-displayfd), DISPLAY set to it, and the server killed by pid
// when the process ends (and by the kernel should the process die first).
//
// Call CXvfbServer::Shared() before the first X connection (a GoogleTest
// environment of the suite does it once per test process).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class CXvfbServer {
 public:
  // Waits at most this long for the server to name its display.
  static constexpr int kStartTimeoutMs = 20000;

  CXvfbServer() = default;
  CXvfbServer(const CXvfbServer&) = delete;
  CXvfbServer& operator=(const CXvfbServer&) = delete;
  ~CXvfbServer() { Stop(); }

  // The process-wide server, started on first use; null when none could be.
  static CXvfbServer* Shared() {
    static CXvfbServer* server = [] {
      auto* s = new CXvfbServer();
      if (!s->Start()) {
        delete s;
        return static_cast<CXvfbServer*>(nullptr);
      }
      std::atexit([] { Shared()->Stop(); });
      return s;
    }();
    return server;
  }

  bool Start() {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
      return false;
    const pid_t parent = getpid();
    pid_t child = fork();
    if (child < 0) {
      close(pipeFds[0]);
      close(pipeFds[1]);
      return false;
    }
    if (child == 0) {
      // The server goes with the test process, however that ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent)
        _exit(1);
      fcntl(pipeFds[1], F_SETFD, 0);  // inherited by the server
      std::string fd = std::to_string(pipeFds[1]);
      int devNull = open("/dev/null", O_WRONLY);
      if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    pid_ = child;
    std::string number;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
      if (elapsed >= kStartTimeoutMs)
        break;
      pollfd fd{pipeFds[0], POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(kStartTimeoutMs - elapsed)) <= 0)
        break;
      char c = 0;
      if (read(pipeFds[0], &c, 1) != 1)
        break;
      if (c == '\n')
        break;
      number.push_back(c);
    }
    close(pipeFds[0]);
    if (number.empty()) {
      Stop();
      return false;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
  }

  void Stop() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Bounded: a server that ignores the request is killed.
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  const std::string& GetDisplayName() const { return display_; }
  pid_t GetPid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
