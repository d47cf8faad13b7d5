// Stands in for the VST 3 module loader until VST 3 modules can be entered:
// nothing loads, so a VST 3 value keeps its saved state as a missing plug-in.
#include "Vexlo/Audio/VST3Host/VST3PluginLoader.h"

namespace Vexlo::Audio::VST3Host {

Plugin::IAudioPlugin* CreatePlugin(const char*, const CVST3ClassID&)
{
    return nullptr;
}

} // namespace Vexlo::Audio::VST3Host
