#include "Vexlo/System/Thread.h"

#include "Vexlo/Core/Command.h"

namespace Vexlo::System {

ThreadId GetCurrentThreadId() { return pthread_self(); }

bool IsSameThread(ThreadId a, ThreadId b) { return pthread_equal(a, b) != 0; }

CThread::CThread(Procedure procedure, void* user, bool startNow)
    : user_(user), procedure_(procedure) {
  if (startNow) Start();
}

int CThread::Start() {
  const int error = pthread_create(&handle_, nullptr, &CThread::Body, this);
  joinable_ = error == 0;
  return error;
}

void* CThread::Body(void* self) {
  auto* thread = static_cast<CThread*>(self);
  if (thread->procedure_ && thread->user_) thread->procedure_(thread->user_);
  return nullptr;
}

void CThread::Cancel() {
  if (joinable_) pthread_cancel(handle_);
}

bool CThread::IsCurrentThread() { return joinable_ && IsSameThread(pthread_self(), handle_); }

// Joining twice, or joining a thread that never started, is undefined for
// POSIX threads; the joinable flag makes both a no-op.
bool CThread::Wait(int ms) {
  if (ms != -1 || !joinable_) return false;
  if (pthread_join(handle_, nullptr) != 0) return false;
  joinable_ = false;
  return true;
}

pthread_t CThread::GetHandle() { return handle_; }

CCommandThread::CCommandThread(Core::ICommand* command, bool owned, bool startNow)
    : CThread(&CCommandThread::Run, this, false), command_(command, owned ? 1 : 0) {
  // Started only here: the body must not see a half-built command holder.
  if (startNow) Start();
}

void CCommandThread::Run(void* self) {
  auto* thread = static_cast<CCommandThread*>(self);
  if (Core::ICommand* command = thread->command_.Get()) command->Execute();
}

}  // namespace Vexlo::System
