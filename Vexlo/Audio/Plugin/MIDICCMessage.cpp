/*
 * Stores the last control change and relays its notifications to a timer. CMIDICCMessage notifies
 * on the writing thread; the proxy listens to both events, records them as pending flags, and
 * raises its own events from OnTimer.
 */
#include "Vexlo/Audio/Plugin/MIDICCMessage.h"

#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::Audio::Plugin {

void CMIDICCMessage::Set(std::atomic<int32_t>& member, int32_t value) {
  // The exchange stores and compares in one step. Relaxed order ties the three values in no way,
  // so a reader may see a new number with the old value.
  if (member.exchange(value, std::memory_order_relaxed) != value) changed_.Notify();
  received_.Notify();
}

void CMIDICCMessage::Assign(const IConstMIDICCMessage& source, bool force) {
  const int32_t value = source.GetValue();
  const int32_t channel = source.GetChannel();
  const int32_t number = source.GetNumber();
  // All three values are stored before a single changed notification, whereas three setter calls
  // could notify listeners of a half-updated message.
  if (force || value != GetValue() || channel != GetChannel() || number != GetNumber()) {
    value_.store(value, std::memory_order_relaxed);
    channel_.store(channel, std::memory_order_relaxed);
    number_.store(number, std::memory_order_relaxed);
    changed_.Notify();
  }
  received_.Notify();
}

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(
    const IConstMIDICCMessage& source, System::ITimerProvider& timerProvider)
    : source_(source),
      timerProvider_(timerProvider),
      receivedListener_(this, &CConstMIDICCMessageTimerProxy::OnSourceReceived),
      changedListener_(this, &CConstMIDICCMessageTimerProxy::OnSourceChanged),
      timerCommand_(this, &CConstMIDICCMessageTimerProxy::OnTimer) {
  source_.GetReceivedEvent().AddListener(receivedListener_);
  source_.GetChangedEvent().AddListener(changedListener_);
  timerProvider_.AddTimer(refreshTime_, &timerCommand_);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy() {
  // The source and the timer hold pointers to these member commands, so they are withdrawn before
  // the members go.
  source_.GetReceivedEvent().RemoveListenerAll(&receivedListener_);
  source_.GetChangedEvent().RemoveListenerAll(&changedListener_);
  timerProvider_.RemoveTimer(&timerCommand_, false);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int ms) {
  refreshTime_ = ms;
  // The period is given when a timer is added, so a new one needs the timer removed and added
  // again.
  timerProvider_.RemoveTimer(&timerCommand_, false);
  timerProvider_.AddTimer(refreshTime_, &timerCommand_);
}

void CConstMIDICCMessageTimerProxy::OnTimer() {
  // The flag is cleared before notifying, so a message that arrives meanwhile is kept for the next
  // tick. Several messages between two ticks give one notification.
  if (receivedPending_.exchange(false)) received_.Notify();
  if (changedPending_.exchange(false)) changed_.Notify();
}

}  // namespace Vexlo::Audio::Plugin
