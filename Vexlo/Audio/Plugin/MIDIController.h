#pragma once
// The MIDI CC records of one plug-in instance (one per input parameter,
// "Bypass" first, and one per output parameter) with the last control change
// received, and the learn switch that assigns the next controller to a
// record.

#include "Vexlo/Audio/Plugin/MIDICCMessage.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/Core/Enable.h"

namespace Vexlo::Audio::Plugin {

class IMIDIController {
 public:
  virtual const Containers::IConstVector<IMIDICCSetting>& GetInputSettings() const = 0;
  virtual Containers::IVector<IMIDICCSetting>& GetInputSettings() = 0;
  virtual const Containers::IConstVector<IMIDICCSetting>& GetOutputSettings() const = 0;
  virtual Containers::IVector<IMIDICCSetting>& GetOutputSettings() = 0;
  virtual IMIDICCMessage& GetLastMessage() = 0;
  virtual ~IMIDIController() = default;
  // Offered to the user interface; the controller never notifies it.
  virtual Core::IEventProvider& GetEvent() const = 0;
};

class CMIDIController : public IMIDIController {
 public:
  CMIDIController(int inputCount, int outputCount);
  CMIDIController(const CMIDIController&) = delete;
  CMIDIController& operator=(const CMIDIController&) = delete;

  const Containers::IConstVector<IMIDICCSetting>& GetInputSettings() const override {
    return inputs_;
  }
  Containers::IVector<IMIDICCSetting>& GetInputSettings() override { return inputs_; }
  const Containers::IConstVector<IMIDICCSetting>& GetOutputSettings() const override {
    return outputs_;
  }
  Containers::IVector<IMIDICCSetting>& GetOutputSettings() override { return outputs_; }
  IMIDICCMessage& GetLastMessage() override { return lastMessage_; }
  ~CMIDIController() override = default;
  Core::IEventProvider& GetEvent() const override { return event_; }

  // The records as the state document reads and writes them.
  CInputMIDICCSettings& GetInputRecords() { return inputs_; }
  const CInputMIDICCSettings& GetInputRecords() const { return inputs_; }
  CMIDICCSettings& GetOutputRecords() { return outputs_; }
  const CMIDICCSettings& GetOutputRecords() const { return outputs_; }

 private:
  CInputMIDICCSettings inputs_;
  CMIDICCSettings outputs_;
  CMIDICCMessage lastMessage_;
  mutable Core::CEventProvider event_;
};

// While enabled, every change of the source message gives the target the
// source's controller number, then its channel.
class CMIDILearner : public Core::IEnable {
 public:
  // Neither is owned; both must outlive the learner.
  CMIDILearner(const IConstMIDICCMessage& source, IMIDICCSetting& target, bool enabled);
  CMIDILearner(const CMIDILearner&) = delete;
  CMIDILearner& operator=(const CMIDILearner&) = delete;
  ~CMIDILearner() override;

  bool IsEnabled() const override { return enabled_; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return enabledChanged_; }
  void Enable(bool enable) override;

 private:
  void OnSourceChanged();

  const IConstMIDICCMessage& source_;
  IMIDICCSetting& target_;
  Core::TCommand<CMIDILearner> listener_;
  bool enabled_;
  mutable Core::CEventProvider enabledChanged_;
};

}  // namespace Vexlo::Audio::Plugin
