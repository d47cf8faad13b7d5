#pragma once
// Lets a test wait until another thread has gone to sleep inside a blocking
// call (a lock or a wait), instead of guessing with a sleep.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace TestSupport {

inline pid_t CurrentTid() { return pid_t(syscall(SYS_gettid)); }

// True once the thread is asleep (state S or D), false after timeoutMs.
inline bool WaitUntilBlocked(pid_t tid, int timeoutMs = 1000) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", int(tid));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    char buffer[512] = {};
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
    const ssize_t length = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    // The state follows the parenthesised command name.
    for (ssize_t i = length - 1; i > 0; --i) {
      if (buffer[i] == ')') {
        const char state = i + 2 < length ? buffer[i + 2] : '?';
        if (state == 'S' || state == 'D') return true;
        break;
      }
    }
    std::this_thread::yield();
  }
  return false;
}

}  // namespace TestSupport
