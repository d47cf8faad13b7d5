#pragma once
// How the hosting layer creates a VST 3 plug-in: one audio class of a module
// ("Name.vst3", entered through its Linux shared object), named by its
// 16-byte class identifier.
//
// The property value only calls this CreatePlugin, which hands the request
// to the module loader (VST3Module.h); a class that is not created leaves
// the value missing with its saved state kept.

#include <cstdint>

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::Plugin {
class IAudioPlugin;
}

namespace Vexlo::Audio::VST3Host {

inline constexpr const char* kDefaultVST3PluginsFolder = "/usr/lib/vst3";

// A class identifier in its byte order; all zero names no class.
struct CVST3ClassID
{
    uint8_t bytes[16] = {};

    bool operator==(const CVST3ClassID& other) const;
    // 32 upper-case hexadecimal digits, the bytes in order.
    Core::CCharString ToString() const;
    // Exactly 32 hexadecimal digits (either case); false leaves the
    // identifier as it was.
    bool FromString(const char* text);
};

// A new plug-in owned by the caller, or null.
Plugin::IAudioPlugin* CreatePlugin(const char* modulePath, const CVST3ClassID& classID);

} // namespace Vexlo::Audio::VST3Host
