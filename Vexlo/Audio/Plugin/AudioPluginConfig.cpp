/*
 * Builds the shared configuration once, thread-safely, in a function-local static; later calls
 * ignore their argument.
 */
#include "Vexlo/Audio/Plugin/AudioPluginConfig.h"

namespace Vexlo::Audio::Plugin {

IAudioPluginStaticSettings& GetAudioPluginConfig(const IPackageInfo* packageInfo) {
  static TAudioPluginConfig<CAudioPluginDllFilePaths> config(packageInfo);
  return config;
}

}  // namespace Vexlo::Audio::Plugin
