// The property value's way into the module loader: its class identifier
// becomes the interface's FUID, byte for byte.
#include "Vexlo/Audio/VST3Host/VST3Module.h"
#include "Vexlo/Audio/VST3Host/VST3PluginAdapter.h"
#include "Vexlo/Audio/VST3Host/VST3PluginLoader.h"

namespace Vexlo::Audio::VST3Host {

Plugin::IAudioPlugin* CreatePlugin(const char* modulePath, const CVST3ClassID& classID)
{
    const auto fuid = Platform::VST3::FUID::FromTUID(reinterpret_cast<const Platform::VST3::int8*>(classID.bytes));
    return CreatePlugin(modulePath, fuid, nullptr);
}

} // namespace Vexlo::Audio::VST3Host
