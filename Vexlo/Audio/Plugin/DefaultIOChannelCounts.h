#pragma once
// The channel counts a plug-in shows its host: a side without channels takes
// the other side's count, and a plug-in with none at all shows stereo.

namespace Vexlo::Audio::DSP {
class IIOConfiguration;
}  // namespace Vexlo::Audio::DSP

namespace Vexlo::Audio::Plugin {

// Only zero is defaulted; any other count, a negative one included, stays.
void ApplyDefaultIOChannelCounts(int& inputs, int& outputs);
// The configuration's channel list counts, defaulted.
void GetDefaultIOChannelCounts(const DSP::IIOConfiguration& configuration, int& inputs,
                               int& outputs);

}  // namespace Vexlo::Audio::Plugin
