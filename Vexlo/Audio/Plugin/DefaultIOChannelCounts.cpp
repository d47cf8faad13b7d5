/*
 * Fills in channel counts that are zero, for two given numbers or for a configuration's lists.
 */
#include "Vexlo/Audio/Plugin/DefaultIOChannelCounts.h"

#include "Vexlo/Audio/DSP/IOConfiguration.h"

namespace Vexlo::Audio::Plugin {

void ApplyDefaultIOChannelCounts(int& inputs, int& outputs) {
  if (inputs == 0) inputs = outputs;
  if (outputs == 0) outputs = inputs;
  // Both are still 0 only if both came in so; 0 and 6 are already 6 and 6.
  if (inputs == 0 && outputs == 0) {
    inputs = 2;
    outputs = 2;
  }
}

void GetDefaultIOChannelCounts(const DSP::IIOConfiguration& configuration, int& inputs,
                               int& outputs) {
  inputs = configuration.GetInputs().GetCount();
  outputs = configuration.GetOutputs().GetCount();
  ApplyDefaultIOChannelCounts(inputs, outputs);
}

}  // namespace Vexlo::Audio::Plugin
