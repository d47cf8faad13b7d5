#pragma once
// Runs commands on the GUI thread for other threads. A call that the GUI
// thread has not started within kInvokeStartTimeoutMs is withdrawn and
// Invoke answers false: a host that stops idling (and so stops pumping our
// loop) never deadlocks a worker that waits on the GUI.
//
// The owner (a widget or window) binds the invoker to its creating thread's
// loop and unbinds it when its native object goes; unbinding and
// destruction drop every call not yet run, destroying owned commands.

#include <memory>

#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::GUI {

class CX11RunLoop;

class CX11ThreadInvoker : public System::IThreadInvoker {
public:
  static constexpr int kInvokeStartTimeoutMs = 2000;

  explicit CX11ThreadInvoker(std::shared_ptr<CX11RunLoop> loop = nullptr);
  ~CX11ThreadInvoker() override;
  CX11ThreadInvoker(const CX11ThreadInvoker&) = delete;
  CX11ThreadInvoker& operator=(const CX11ThreadInvoker&) = delete;

  // On the bound thread the command runs at once. From another thread the
  // caller waits until it has run; false when unbound, when the loop no
  // longer runs, or when the call was not started in time or was cancelled.
  bool Invoke(Core::ICommand* command, bool owned) override;
  // Returns at once; false when unbound or the loop no longer runs. An owned
  // command that is refused is destroyed.
  bool Post(Core::ICommand* command, bool owned) override;
  bool IsInvokerThread() override;

  // Rebinding cancels nothing; binding to null cancels every pending call.
  void SetRunLoop(std::shared_ptr<CX11RunLoop> loop);
  void CancelAll();
  bool IsBound() const;

  struct CCore;
  class CCall;

private:
  // The bound loop when it still runs; otherwise null, and an owned command
  // is destroyed.
  std::shared_ptr<CX11RunLoop> RunningLoop(Core::ICommand* command, bool owned);
  std::shared_ptr<CCall> NewPendingCall(Core::ICommand* command, bool owned);

  std::shared_ptr<CCore> m_core;
};

}  // namespace Vexlo::GUI
