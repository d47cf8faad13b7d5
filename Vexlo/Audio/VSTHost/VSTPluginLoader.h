#pragma once
// Finding and loading VST 2 plug-ins: Linux shared objects (".so") that
// export "VSTPluginMain" or, in older plug-ins, "main".

#include <cstdint>
#include <vector>

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::VSTHost {

class CVSTPluginAdapter;

struct CVSTBundleEntry
{
    // 0 for an ordinary plug-in; a shell's sub-plug-in's own ID.
    int32_t uniqueID = 0;
    Core::CCharString name;
};

// The plug-ins a module holds: the sub-plug-ins of a shell, or one entry
// named after the file. Empty when the module does not load or makes no
// effect; errorText (may be null) then says why.
std::vector<CVSTBundleEntry> ListPluginsInBundle(const char* bundlePath, Core::CCharString* errorText = nullptr);

// A new adapter (owned by the caller), or null with the reason in errorText
// (may be null). uniqueID picks a shell's sub-plug-in, 0 otherwise.
CVSTPluginAdapter* LoadPlugin(const char* bundlePath, int32_t uniqueID, Core::CCharString* errorText = nullptr);

} // namespace Vexlo::Audio::VSTHost
