#pragma once
// A POSIX thread around a plain procedure, and the command thread that runs
// one command. Neither stops or joins its thread on destruction: the owner
// ends the thread's work and joins it first.

#include <pthread.h>

#include "Vexlo/Core/Ownership.h"

namespace Vexlo::Core {
class ICommand;
}

namespace Vexlo::System {

using ThreadId = pthread_t;

ThreadId GetCurrentThreadId();
bool IsSameThread(ThreadId a, ThreadId b);

class CThread {
 public:
  using Procedure = void (*)(void* user);

  CThread(Procedure procedure, void* user, bool startNow);
  virtual ~CThread() = default;

  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Starts the thread (default attributes); the body calls the procedure
  // with the user pointer when both are set. Returns 0, or the error code
  // when the thread could not be created.
  virtual int Start();
  // Requests POSIX cancellation.
  virtual void Cancel();
  virtual bool IsCurrentThread();
  // -1 joins the thread; a timed join is not offered, so any other value
  // returns at once. Answers whether the thread has been joined.
  virtual bool Wait(int ms);
  virtual pthread_t GetHandle();

  // Whether a started thread has not been joined yet.
  bool IsJoinable() const { return joinable_; }

 private:
  static void* Body(void* self);

  pthread_t handle_{};
  void* user_;
  Procedure procedure_;
  bool joinable_ = false;
};

class CCommandThread : public CThread {
 public:
  CCommandThread(Core::ICommand* command, bool owned, bool startNow);
  // Destroys the command when owned.
  ~CCommandThread() override = default;

 private:
  static void Run(void* self);

  Core::TOwnership<Core::ICommand> command_;
};

}  // namespace Vexlo::System
