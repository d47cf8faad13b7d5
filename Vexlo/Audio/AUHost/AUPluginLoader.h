#pragma once
// How the hosting layer opens an Audio Unit: by its component identity in
// the component registry that stands in for the platform's component
// manager.
//
// The property value only calls OpenAudioUnit; until Audio Units can be
// opened, AUNullPluginLoader.cpp answers null for every identity, which
// leaves the value missing with its saved state kept. The real loader
// replaces that file.

#include <cstdint>

namespace Vexlo::Audio::Plugin {
class IAudioPlugin;
}

namespace Vexlo::Audio::AUHost {

struct AUPluginID
{
    int32_t type = 0;
    int32_t subType = 0;
    int32_t manufacturer = 0;

    bool operator==(const AUPluginID& other) const = default;
};

// A new plug-in owned by the caller, or null.
Plugin::IAudioPlugin* OpenAudioUnit(AUPluginID identity);

} // namespace Vexlo::Audio::AUHost
