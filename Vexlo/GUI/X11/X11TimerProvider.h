#pragma once
// GUI timers of a widget or window: commands run periodically from the run
// loop of the thread that created the owner's native object. Timers added
// while unbound are kept and start when the provider is bound.

#include <memory>
#include <unordered_map>

#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::GUI {

class CX11RunLoop;

class CX11TimerProvider : public System::ITimerProvider {
public:
  explicit CX11TimerProvider(std::shared_ptr<CX11RunLoop> loop = nullptr);
  ~CX11TimerProvider() override;
  CX11TimerProvider(const CX11TimerProvider&) = delete;
  CX11TimerProvider& operator=(const CX11TimerProvider&) = delete;

  // Adding a command again replaces its period. A null command does nothing.
  void AddTimer(int periodMs, Core::ICommand* command) override;
  // destroy deletes the command whether or not it had a timer.
  void RemoveTimer(Core::ICommand* command, bool destroy) override;

  // Moves every timer to another loop; null unschedules them all but keeps
  // them recorded. Only on the loop's thread.
  void SetRunLoop(std::shared_ptr<CX11RunLoop> loop);
  CX11RunLoop* GetRunLoop() const { return m_loop.get(); }
  bool HasTimer(Core::ICommand* command) const { return m_periods.count(command) != 0; }

private:
  std::shared_ptr<CX11RunLoop> m_loop;
  std::unordered_map<Core::ICommand*, int> m_periods;
};

}  // namespace Vexlo::GUI
