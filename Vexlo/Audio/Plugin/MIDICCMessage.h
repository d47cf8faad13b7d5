#pragma once
// The last MIDI control change that reached a plug-in instance, and its view
// on the user interface's timer thread.

#include <atomic>
#include <cstdint>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::System {
class ITimerProvider;
}  // namespace Vexlo::System

namespace Vexlo::Audio::Plugin {

class IConstMIDICCMessage {
 public:
  // 1 to 16 once a message arrived.
  virtual int32_t GetChannel() const = 0;
  virtual int32_t GetNumber() const = 0;
  virtual int32_t GetValue() const = 0;
  // Notified when channel, number or value changed.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  // Notified for every message, also one equal to the last.
  virtual Core::IEventProvider& GetReceivedEvent() const = 0;
  virtual ~IConstMIDICCMessage() = default;
};

class IMIDICCMessage : public IConstMIDICCMessage {
 public:
  virtual void SetChannel(int32_t channel) = 0;
  virtual void SetNumber(int32_t number) = 0;
  virtual void SetValue(int32_t value) = 0;
  // Takes the source's three values; force notifies a change even when they
  // are equal.
  virtual void Assign(const IConstMIDICCMessage& source, bool force) = 0;
  ~IMIDICCMessage() override = default;
};

// The values are written by the thread that delivers MIDI and read by any
// other, so each is atomic; the events notify on the writing thread.
class CMIDICCMessage : public IMIDICCMessage {
 public:
  CMIDICCMessage() = default;
  CMIDICCMessage(const CMIDICCMessage&) = delete;
  CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;

  int32_t GetChannel() const override { return channel_.load(std::memory_order_relaxed); }
  int32_t GetNumber() const override { return number_.load(std::memory_order_relaxed); }
  int32_t GetValue() const override { return value_.load(std::memory_order_relaxed); }
  Core::IEventProvider& GetChangedEvent() const override { return changed_; }
  Core::IEventProvider& GetReceivedEvent() const override { return received_; }
  void SetChannel(int32_t channel) override { Set(channel_, channel); }
  void SetNumber(int32_t number) override { Set(number_, number); }
  void SetValue(int32_t value) override { Set(value_, value); }
  void Assign(const IConstMIDICCMessage& source, bool force) override;

 private:
  void Set(std::atomic<int32_t>& member, int32_t value);

  std::atomic<int32_t> channel_{0};
  std::atomic<int32_t> number_{0};
  std::atomic<int32_t> value_{0};
  mutable System::CMTEventProvider changed_;
  mutable System::CMTEventProvider received_;
};

// Reads the source's values directly and brings its notifications to the
// timer's thread: a notification only marks the proxy, and the next tick
// notifies the received event, then the changed event.
class CConstMIDICCMessageTimerProxy : public IConstMIDICCMessage, public Core::IRefreshTime {
 public:
  static constexpr int kDefaultRefreshTime = 50;

  // Neither is owned; both must outlive the proxy.
  CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                System::ITimerProvider& timerProvider);
  CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
  CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
  ~CConstMIDICCMessageTimerProxy() override;

  int32_t GetChannel() const override { return source_.GetChannel(); }
  int32_t GetNumber() const override { return source_.GetNumber(); }
  int32_t GetValue() const override { return source_.GetValue(); }
  Core::IEventProvider& GetChangedEvent() const override { return changed_; }
  Core::IEventProvider& GetReceivedEvent() const override { return received_; }
  // Re-registers the timer with the period, even an unchanged one.
  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return refreshTime_; }

  void OnTimer();

 private:
  void OnSourceReceived() { receivedPending_.store(true); }
  void OnSourceChanged() { changedPending_.store(true); }

  mutable Core::CEventProvider changed_;
  mutable Core::CEventProvider received_;
  std::atomic<bool> receivedPending_{false};
  std::atomic<bool> changedPending_{false};
  const IConstMIDICCMessage& source_;
  System::ITimerProvider& timerProvider_;
  Core::TCommand<CConstMIDICCMessageTimerProxy> receivedListener_;
  Core::TCommand<CConstMIDICCMessageTimerProxy> changedListener_;
  Core::TCommand<CConstMIDICCMessageTimerProxy> timerCommand_;
  int refreshTime_ = kDefaultRefreshTime;
};

}  // namespace Vexlo::Audio::Plugin
