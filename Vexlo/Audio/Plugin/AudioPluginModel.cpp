#include "Vexlo/Audio/Plugin/AudioPluginModel.h"

namespace Vexlo::Audio::Plugin {

std::unique_ptr<IOwnedAudioPluginModel> CreateAudioPluginModel() {
  return std::make_unique<CNullAudioPluginModel>();
}

}  // namespace Vexlo::Audio::Plugin
