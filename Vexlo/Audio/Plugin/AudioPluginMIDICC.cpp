// MIDI control changes of the host's input drive the input parameters
// through their MIDI CC records; output parameters send theirs; program
// changes on the program change channel, after an optional bank select,
// select a preset. Controller values are 7-bit: no 14-bit pairs.

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/MIDI/MIDIMessage.h"
#include "Vexlo/Audio/Plugin/AudioPluginInternalsBase.h"
#include "Vexlo/Audio/Plugin/MIDICCMapping.h"

namespace Vexlo::Audio::Plugin {

namespace {

constexpr int32_t kBankSelectMSB = 0;
constexpr int32_t kBankSelectLSB = 32;
// Maps the 7-bit range onto 0 to 1 with both ends exact in meaning: 0 gives 0, 127 gives 1, and 64
// gives about 0.504, not 0.5.
constexpr double kControllerScale = 1.0 / 127.0;

}  // namespace

// Works in two independent stages: the first only records bank and program in atomics for
// ApplyPendingProgramChange to use on another thread, the second sets the matching input
// parameters directly. One control change can do both.
bool CAudioPluginInternalsBase::ProcessMIDIInputCC(const MIDI::IConstMIDIEvent& event,
                                                   IMIDICCMessage& message) {
  const int32_t type = MIDI::GetMessageType(event);
  const int32_t channel = MIDI::GetChannel(event);
  const int32_t programChannel = defaultSettings_.GetProgramChangeChannel();
  // A setting of -1 turns program changes off and 0 accepts them on every channel; other values
  // must equal the event's channel.
  if (programChannel != -1 && (programChannel == 0 || programChannel == channel)) {
    if (type == MIDI::kProgramChange) {
      program_.store(MIDI::GetProgramNumber(event), std::memory_order_relaxed);
      int32_t pending = 1;
      // Consumes the bank select, so it counts for one program change. Without a new one, bank_
      // keeps its value and the program is taken from the current bank.
      if (bankSelectPending_.compare_exchange_strong(pending, 0)) {
        const int32_t msb = bankMSB_.exchange(-1, std::memory_order_relaxed);
        const int32_t lsb = bankLSB_.exchange(-1, std::memory_order_relaxed);
        // A half that never arrived is -1, and the other half is then the whole bank number. MSB 1
        // with LSB 2 gives 130; MSB 3 alone gives 3, not 384.
        const int32_t bank = msb == -1 ? lsb : lsb == -1 ? msb : msb * 128 + lsb;
        bank_.store(bank, std::memory_order_relaxed);
      }
      // Raised after bank and program are stored, so a thread that sees the flag also sees the
      // values belonging to it.
      programChangePending_.exchange(1);
    } else if (type == MIDI::kControlChange) {
      // A controller on the program change channel cancels a program change
      // that is not applied yet.
      programChangePending_.exchange(0);
      const int32_t number = MIDI::GetControllerNumber(event);
      if (number == kBankSelectMSB || number == kBankSelectLSB) {
        const int32_t value = MIDI::GetControllerValue(event);
        (number == kBankSelectMSB ? bankMSB_ : bankLSB_).store(value, std::memory_order_relaxed);
        bankSelectPending_.exchange(1);
      }
    }
  }

  // Comes after the program change handling, which therefore works even while no input parameters
  // are connected.
  if (inputParams_ == nullptr || type != MIDI::kControlChange) return false;
  const int32_t number = MIDI::GetControllerNumber(event);
  const int32_t value = MIDI::GetControllerValue(event);
  message.SetChannel(channel);
  message.SetNumber(number);
  message.SetValue(value);
  const double position = value * kControllerScale;

  const auto& records = midiController_.GetInputSettings();
  // Record i belongs to host parameter i, so index 0 is "Bypass"; the smaller count keeps both
  // lookups in range.
  const int count = std::min(records.GetCount(), inputParams_->GetCount());
  for (int i = 0; i < count; ++i) {
    const IMIDICCSetting& record = records.GetItem(i);
    if (!record.IsMIDIEnabled() || record.GetType() != CMIDICCSetting::kTypeCC) continue;
    // Channel 0 in a record listens to every channel.
    if (record.GetChannel() != 0 && record.GetChannel() != channel) continue;
    if (record.GetNumber() != number) continue;
    Connections::CaptureParam& param = inputParams_->GetItem(i);
    const double target = GetParamValueFromNormalized(param.GetInfo(), record, position);
    // A parameter the user is dragging keeps its capture.
    const bool captured = param.IsCaptured();
    param.BeginCapture();
    param.SetValue(target);
    if (!captured) param.EndCapture();
  }
  return true;
}

bool CAudioPluginInternalsBase::GetMIDIOutputCC(int32_t index, MIDI::IMIDIEvent& event) {
  const auto& records = midiController_.GetOutputSettings();
  if (index < 0 || index >= records.GetCount() || index >= lastOutputCC_.GetSize()) return false;
  const IMIDICCSetting& record = records.GetItem(index);
  if (!record.IsMIDIEnabled() || filter_ == nullptr) return false;
  const auto& values = filter_->GetOutputParamValues();
  if (index >= values.GetCount() || index >= outputParamInfos_->GetCount()) return false;
  const double normalized =
      GetNormalizedParamValue(outputParamInfos_->GetItem(index), record, values.GetValue(index));
  const double scaled = normalized * 127.0;
  // Rounds to the nearest step: 0.5 becomes 63.5 and is sent as 64.
  const int32_t controllerValue = scaled >= 127.0 ? 127 : static_cast<int32_t>(scaled + 0.5);
  // Compares the rounded value, so movements within one step send nothing. The initial -1 matches
  // no controller value, so the first call sends even a 0.
  if (controllerValue == lastOutputCC_[index]) return false;
  lastOutputCC_[index] = controllerValue;

  if (event.GetLength() < 3) event.SetLength(3);
  MIDI::SetMessageType(event, MIDI::kControlChange);
  // A record without a channel leaves the event's own.
  if (record.GetChannel() >= 1) MIDI::SetChannel(event, record.GetChannel());
  MIDI::SetControllerNumber(event, record.GetNumber());
  MIDI::SetControllerValue(event, controllerValue);
  event.SetTime(0.0);
  return true;
}

void CAudioPluginInternalsBase::ApplyPendingProgramChange() {
  int32_t pending = 1;
  // Claims the request atomically: of two threads calling at once, only one selects the preset.
  if (!programChangePending_.compare_exchange_strong(pending, 0)) return;
  SelectProgram(bank_.load(std::memory_order_relaxed), program_.load(std::memory_order_relaxed));
}

}  // namespace Vexlo::Audio::Plugin
