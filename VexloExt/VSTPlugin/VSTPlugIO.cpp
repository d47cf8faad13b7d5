// The effect's channels: the choice of the DSP object's I/O configuration,
// the host's speaker arrangements and the pin properties.

#include <algorithm>

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/Plugin/DefaultIOChannelCounts.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTText.h"

namespace VexloExt::VSTPlugin {

namespace DSP = Vexlo::Audio::DSP;

// Finds the configuration that covers the negotiated inputCount_ and outputCount_ with the fewest
// spare channels, and answers its index, or -1 without a filter or a large enough configuration.
// With 2 in and 2 out negotiated and configurations of 8/8, 4/4 and 2/4, the first is taken with
// surpluses 6 and 6, the second replaces it with 2 and 2, and the third, with 0 and 2, does not,
// since its output surplus is no smaller. On equal surpluses the earlier index stays.
int CVSTPlug::SelectIOConfiguration() const {
  auto& internals = const_cast<Vexlo::Audio::Plugin::CAudioPluginInternals&>(internals_);
  const DSP::IFilter* filter = internals.GetFilter();
  if (filter == nullptr) return -1;
  const auto& configurations = filter->GetProcessInfo().GetConfigurations();
  int chosen = -1;
  int chosenInputSurplus = 0;
  int chosenOutputSurplus = 0;
  for (int i = 0; i < configurations.GetCount(); ++i) {
    const DSP::IIOConfiguration& configuration = configurations.GetItem(i);
    int inputs = configuration.GetInputs().GetCount();
    int outputs = configuration.GetOutputs().GetCount();
    Vexlo::Audio::Plugin::ApplyDefaultIOChannelCounts(inputs, outputs);
    const int inputSurplus = inputs - inputCount_;
    const int outputSurplus = outputs - outputCount_;
    // A negative surplus means the configuration has fewer channels than the host negotiated on
    // that side, so it is no candidate at all.
    if (inputSurplus < 0 || outputSurplus < 0) continue;
    // A later configuration must beat both surpluses to replace the choice.
    if (chosen == -1 ||
        (inputSurplus < chosenInputSurplus && outputSurplus < chosenOutputSurplus)) {
      chosen = i;
      chosenInputSurplus = inputSurplus;
      chosenOutputSurplus = outputSurplus;
    }
  }
  return chosen;
}

// A request for too many channels is refused but still applied as far as it goes. With two inputs
// in the record and six asked for, inputCount_ becomes 2, inputArrangement_ becomes -1 and the
// answer is false.
bool CVSTPlug::setSpeakerArrangement(VST2::VstSpeakerArrangement* input,
                                     VST2::VstSpeakerArrangement* output) {
  if (input == nullptr || output == nullptr) return false;
  inputArrangement_ = input->type;
  outputArrangement_ = output->type;
  const VST2::AEffect& record = *getAeffect();
  bool accepted = true;
  // A negative count from the host is no channel at all.
  inputCount_ = std::clamp(input->numChannels, 0, record.numInputs);
  outputCount_ = std::clamp(output->numChannels, 0, record.numOutputs);
  if (input->numChannels > record.numInputs) {
    // -1 stands for no usable arrangement: GetPinProperties then leaves the type it worked out
    // from the buses.
    inputArrangement_ = -1;
    accepted = false;
  }
  if (output->numChannels > record.numOutputs) {
    outputArrangement_ = -1;
    accepted = false;
  }
  // Runs on refusal too, so processing is set up for the clamped counts just stored, whatever the
  // host does with the answer.
  SetUpProcessing(false, getBlockSize(), inputCount_, outputCount_);
  return accepted;
}

bool CVSTPlug::getInputProperties(int32_t index, VST2::VstPinProperties* properties) {
  return properties != nullptr && GetPinProperties(index, true, *properties);
}

bool CVSTPlug::getOutputProperties(int32_t index, VST2::VstPinProperties* properties) {
  return properties != nullptr && GetPinProperties(index, false, *properties);
}

// Sorts the index into three ranges. With two inputs in the current configuration and six in the
// process info, pin 1 is active with flags and arrangement, pin 4 gets a name and no flags, and
// pin 6 is refused.
bool CVSTPlug::GetPinProperties(int32_t index, bool input,
                                VST2::VstPinProperties& properties) const {
  if (index < 0) return false;
  auto& internals = const_cast<Vexlo::Audio::Plugin::CAudioPluginInternals&>(internals_);
  const DSP::IFilter* filter = internals.GetFilter();
  if (filter == nullptr) return false;
  const DSP::IIOConfiguration& configuration = filter->GetCurrentIOConfiguration();
  const DSP::IIOConfiguration& process = filter->GetProcessInfo();
  const int configurationCount =
      input ? configuration.GetInputs().GetCount() : configuration.GetOutputs().GetCount();
  const int processCount = input ? process.GetInputs().GetCount() : process.GetOutputs().GetCount();

  if (index < configurationCount) {
    properties.flags = VST2::kVstPinIsActive;
    const char* name = input ? configuration.GetInputs().GetItem(index).GetName()
                             : configuration.GetOutputs().GetItem(index).GetName();
    CopyVSTText(properties.label, name, kLongTextBytes);
    const auto& buses = input ? configuration.GetInputBuses() : configuration.GetOutputBuses();
    // The early break relies on buses sorted by first channel. With a stereo bus at 0 and a mono
    // bus at 2, pin 0 gets the stereo flag and the stereo type, pin 1 the stereo type alone, and
    // pin 2 the mono type.
    for (int b = 0; b < buses.GetCount(); ++b) {
      const DSP::IBusInfo& bus = buses.GetItem(b);
      const int first = bus.GetFirstChannel();
      const int count = bus.GetChannelCount();
      if (first > index) break;
      if (first == index && count == 2) properties.flags |= VST2::kVstPinIsStereo;
      if (index < first + count) {
        properties.arrangementType = count == 2   ? VST2::kSpeakerArrStereo
                                     : count == 1 ? VST2::kSpeakerArrMono
                                                  : VST2::kSpeakerArrUserDefined;
      }
    }
    const int stored = input ? inputArrangement_ : outputArrangement_;
    const int negotiated = input ? inputCount_ : outputCount_;
    // An arrangement the host has set overrides the type found from the buses; the flags gathered
    // so far are kept.
    if (stored != -1) {
      properties.flags |= VST2::kVstPinUseSpeaker;
      properties.arrangementType = stored;
    } else if (negotiated >= 2 && properties.arrangementType == VST2::kSpeakerArrUserDefined) {
      properties.flags |= VST2::kVstPinIsStereo;
    }
    return true;
  }
  if (index < processCount) {
    properties.flags = 0;
    const char* name = input ? process.GetInputs().GetItem(index).GetName()
                             : process.GetOutputs().GetItem(index).GetName();
    CopyVSTText(properties.label, name, kLongTextBytes);
    return true;
  }
  return false;
}

}  // namespace VexloExt::VSTPlugin
