#pragma once
// The behaviour objects of a MODEL section: triggers that run an action when
// an event fires, and timers that fire an event periodically.

#include <memory>

#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::AppEngine {

class ITriggerMonitor;
class CTriggerPostRelay;

// Runs its action each time its event fires, when its condition (if any)
// is non-zero. Paused, it remembers that the event fired and runs once on
// resume. Async, the action runs on the model's invoker thread; what is
// posted there never reaches a trigger that is gone.
class CActionTrigger : public DataModel::IDisconnectAndPause, public Core::ICommand {
 public:
  // The condition is shared by the triggers of one element and destroyed
  // with the last of them. Neither the invoker nor the monitor is owned.
  CActionTrigger(System::IThreadInvoker* invoker, ITriggerMonitor* monitor);
  CActionTrigger(const CActionTrigger&) = delete;
  CActionTrigger& operator=(const CActionTrigger&) = delete;
  ~CActionTrigger() override;

  void Disconnect() override;
  void Pause(bool pause) override;
  // The event fired.
  void Execute() override;

  void SetEvent(Core::IEventProvider& event);
  void SetAction(DataModel::Objects::IConstAction& action) { m_action = &action; }
  void SetAsync(bool async) { m_async = async; }
  void SetCondition(std::shared_ptr<ParamKind::RWrapper> condition) { m_condition = std::move(condition); }

 private:
  friend class CTriggerPostRelay;
  // Runs the action where it is to run: here, or posted to the invoker.
  void RunAction();

  Core::IEventProvider* m_event = nullptr;
  DataModel::Objects::IConstAction* m_action = nullptr;
  bool m_paused = false;
  bool m_pending = false;
  bool m_async = false;
  System::IThreadInvoker* m_invoker;
  std::shared_ptr<ParamKind::RWrapper> m_condition;
  ITriggerMonitor* m_monitor;
  int m_brackets = 0;
  CTriggerPostRelay* m_relay = nullptr;
};

// Fires its elapsed event every period while enabled (starts disabled, with
// a period of 0), on its provider's thread.
class CAppEngineTimer : public Core::IRefreshTime, public Core::IEnable, public Core::ICommand {
 public:
  explicit CAppEngineTimer(System::ITimerProvider* provider) : m_provider(provider) {}
  CAppEngineTimer(const CAppEngineTimer&) = delete;
  CAppEngineTimer& operator=(const CAppEngineTimer&) = delete;
  ~CAppEngineTimer() override;

  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return m_period; }
  Core::IEventProvider& GetElapsedEvent() { return m_elapsed; }
  void Enable(bool enable) override;
  bool IsEnabled() const override { return m_running; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void Execute() override { m_elapsed.Notify(); }

 private:
  System::ITimerProvider* m_provider;
  int m_period = 0;
  bool m_running = false;
  mutable Core::CEventProvider m_enabledChanged;
  Core::CEventProvider m_elapsed;
};

}  // namespace Vexlo::AppEngine
