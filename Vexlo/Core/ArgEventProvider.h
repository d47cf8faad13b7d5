/*
 * Runs the registered listener commands with the argument given to Notify; adding, removing and
 * notifying all go through one shared listener list.
 */
#pragma once

#include <utility>

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Core {

// The event provider whose listeners take the notification's argument; same
// order and re-entrance rules as CEventProvider, without enable flag.
template <class A>
class TArgEventProvider : public TIArgEventProvider<A>, public TIArgNotify<A> {
public:
  using Listener = TIArgCommand<A>;

  TArgEventProvider() = default;
  TArgEventProvider(const TArgEventProvider&) = delete;
  TArgEventProvider& operator=(const TArgEventProvider&) = delete;

  void AddListener(Listener* listener) override { m_listeners.Add(listener); }
  void AddListener(Listener& listener) override { AddListener(&listener); }
  void RemoveListener(Listener*& listener, bool destroy) override {
    if (listener == nullptr)
      return;
    // All entries for this listener go before the delete, so the list keeps no pointer to a
    // destroyed object.
    m_listeners.RemoveAll(listener);
    if (destroy) {
      delete listener;
      listener = nullptr;
    }
  }
  void RemoveListenerAll(Listener* listener) override { m_listeners.RemoveAll(listener); }
  ~TArgEventProvider() override = default;

  void Notify(A a) const override {
    // With a by-value A each listener gets its own copy of the argument; with a reference A they
    // all see the same object.
    m_listeners.Notify([&a](Listener* listener) { listener->Execute(static_cast<A>(a)); });
  }

private:
  mutable Detail::TListenerList<Listener> m_listeners;
};

}  // namespace Vexlo::Core
