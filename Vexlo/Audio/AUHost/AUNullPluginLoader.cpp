// Stands in for the Audio Unit loader until units can be opened: nothing
// opens, so an Audio Unit value keeps its saved state as a missing unit.
#include "Vexlo/Audio/AUHost/AUPluginLoader.h"

namespace Vexlo::Audio::AUHost {

Plugin::IAudioPlugin* OpenAudioUnit(AUPluginID)
{
    return nullptr;
}

} // namespace Vexlo::Audio::AUHost
