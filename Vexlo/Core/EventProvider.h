#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/ListenerList.h"

namespace Vexlo::Core {

class INotify {
public:
  virtual void Notify() const = 0;
  virtual ~INotify() = default;
};

template <class A>
class TIArgNotify {
public:
  virtual void Notify(A a) const = 0;
  virtual ~TIArgNotify() = default;
};

// Listeners are never owned by the provider; RemoveListener destroys one only
// when asked to.
class IEventProvider {
public:
  virtual void AddListener(ICommand* listener) = 0;
  virtual void AddListener(ICommand& listener) = 0;
  virtual void RemoveListener(ICommand*& listener, bool destroy) = 0;
  virtual void RemoveListenerAll(ICommand* listener) = 0;
  // For a listener added once, as a viewer adds its own: it goes, and a
  // provider with many listeners finds it without walking all of them.
  virtual void RemoveSingleListener(ICommand* listener) { RemoveListenerAll(listener); }
  virtual ~IEventProvider() = default;
};

template <class A>
class TIArgEventProvider {
public:
  virtual void AddListener(TIArgCommand<A>* listener) = 0;
  virtual void AddListener(TIArgCommand<A>& listener) = 0;
  virtual void RemoveListener(TIArgCommand<A>*& listener, bool destroy) = 0;
  virtual void RemoveListenerAll(TIArgCommand<A>* listener) = 0;
  virtual ~TIArgEventProvider() = default;
};

// Runs its listeners synchronously on the notifying thread, in the order they
// were added; a listener added twice runs twice. Not thread-safe.
class CEventProvider : public IEventProvider, public INotify {
public:
  CEventProvider() = default;
  CEventProvider(const CEventProvider&) = delete;
  CEventProvider& operator=(const CEventProvider&) = delete;

  void AddListener(ICommand* listener) override;
  void AddListener(ICommand& listener) override;
  // Without destroy only the first node of the listener goes. With destroy
  // every node goes before the listener is destroyed, so that no duplicate is
  // left pointing at it.
  void RemoveListener(ICommand*& listener, bool destroy) override;
  void RemoveListenerAll(ICommand* listener) override;
  void RemoveSingleListener(ICommand* listener) override;
  ~CEventProvider() override;
  void Notify() const override;

  // Notifications made while disabled are counted, never replayed: an owner
  // that needs its listeners to learn of them compares and notifies itself.
  void EnableNotifications(bool enable);
  bool AreNotificationsEnabled() const { return m_enabled; }
  int GetSuppressedCount() const { return m_suppressed; }

private:
  mutable Detail::TListenerList<ICommand> m_listeners;
  mutable int m_suppressed = 0;
  bool m_enabled = true;
};

}  // namespace Vexlo::Core
