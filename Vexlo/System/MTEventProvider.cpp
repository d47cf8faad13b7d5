/*
 * Wraps each operation of the base event provider in one recursive lock, so that changes to the
 * listeners, notifications and the suppressed count exclude each other across threads. The work
 * itself stays in CEventProvider.
 */
#include "Vexlo/System/MTEventProvider.h"

#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::System {

using Core::CAutoLock;
using Core::CEventProvider;
using Core::ICommand;

void CMTEventProvider::AddListener(ICommand* listener) {
  CAutoLock lock(m_lock);
  CEventProvider::AddListener(listener);
}

void CMTEventProvider::AddListener(ICommand& listener) {
  CAutoLock lock(m_lock);
  CEventProvider::AddListener(listener);
}

void CMTEventProvider::RemoveListener(ICommand*& listener, bool destroy) {
  CAutoLock lock(m_lock);
  CEventProvider::RemoveListener(listener, destroy);
}

void CMTEventProvider::RemoveListenerAll(ICommand* listener) {
  CAutoLock lock(m_lock);
  CEventProvider::RemoveListenerAll(listener);
}

void CMTEventProvider::RemoveSingleListener(ICommand* listener) {
  CAutoLock lock(m_lock);
  CEventProvider::RemoveSingleListener(listener);
}

// Takes no lock, and m_lock is gone before the base destructor runs, so other threads must have
// finished with the provider by then.
CMTEventProvider::~CMTEventProvider() = default;

void CMTEventProvider::Notify() const {
  // Held until the last listener returns, so a listener must not wait for another thread that
  // needs this provider.
  CAutoLock lock(m_lock);
  CEventProvider::Notify();
}

void CMTEventProvider::EnableNotifications(bool enable) {
  CAutoLock lock(m_lock);
  CEventProvider::EnableNotifications(enable);
}

int CMTEventProvider::GetSuppressedCount() const {
  CAutoLock lock(m_lock);
  return CEventProvider::GetSuppressedCount();
}

}  // namespace Vexlo::System
