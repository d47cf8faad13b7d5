/*
 * Keeps a list of commands and runs them on Notify, unless notifications are switched off.
 */
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Core {

void CEventProvider::AddListener(ICommand* listener) { m_listeners.Add(listener); }

void CEventProvider::AddListener(ICommand& listener) { AddListener(&listener); }

void CEventProvider::RemoveListener(ICommand*& listener, bool destroy) {
  if (listener == nullptr)
    return;
  if (!destroy) {
    m_listeners.RemoveFirst(listener);
    return;
  }
  m_listeners.RemoveAll(listener);
  delete listener;
  listener = nullptr;
}

void CEventProvider::RemoveListenerAll(ICommand* listener) { m_listeners.RemoveAll(listener); }

void CEventProvider::RemoveSingleListener(ICommand* listener) { m_listeners.RemoveSingle(listener); }

CEventProvider::~CEventProvider() = default;

void CEventProvider::Notify() const {
  if (!m_enabled) {
    ++m_suppressed;
    return;
  }
  m_listeners.Notify([](ICommand* listener) { listener->Execute(); });
}

void CEventProvider::EnableNotifications(bool enable) {
  // Calls do not nest: one enable undoes any number of disables, and a repeated disable keeps the
  // running count.
  if (enable == m_enabled)
    return;
  m_enabled = enable;
  // The count restarts here, so an owner that needs it must read GetSuppressedCount before
  // enabling again.
  if (enable)
    m_suppressed = 0;
}

}  // namespace Vexlo::Core
