#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::System {

// An event provider whose registration, removal and notification may come
// from several threads. Listeners run while the provider's recursive lock is
// held: a listener may touch its own provider from the notifying thread,
// while other threads wait until the notification has finished.
class CMTEventProvider : public Core::CEventProvider {
public:
  CMTEventProvider() = default;

  void AddListener(Core::ICommand* listener) override;
  void AddListener(Core::ICommand& listener) override;
  void RemoveListener(Core::ICommand*& listener, bool destroy) override;
  void RemoveListenerAll(Core::ICommand* listener) override;
  void RemoveSingleListener(Core::ICommand* listener) override;
  ~CMTEventProvider() override;
  void Notify() const override;
  // Locked like the rest: a notification on another thread reads and counts
  // what these change.
  void EnableNotifications(bool enable);
  int GetSuppressedCount() const;

private:
  mutable CCriticalSection m_lock;
};

}  // namespace Vexlo::System
