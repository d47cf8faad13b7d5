/*
 * Fetches the configuration with the description's package information before the base class
 * constructor runs.
 */
#include "Vexlo/Audio/Plugin/AudioPluginInternals.h"

namespace Vexlo::Audio::Plugin {

CAudioPluginInternals::CAudioPluginInternals(const CPluginDescription& description)
    : CAudioPluginInternalsBase(description, GetAudioPluginConfig(description.packageInfo)) {}

}  // namespace Vexlo::Audio::Plugin
