#pragma once
// Building one plug-in instance for a host: the body of the module's two
// exported entry points, and the steps behind it.

#include <cstdint>

#include "Platform/VST2/VSTEffect.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"

namespace VexloExt::VSTPlugin {

// Null when the host does not answer the version query, or when the product
// makes no instance.
Platform::VST2::AEffect* VSTPluginEntry(Platform::VST2::HostCallbackFunction host);
// Fills a description from the product's entry functions.
CVSTPlug* CreatePluginInstance(Platform::VST2::HostCallbackFunction host);
// Takes the description's objects over, also when it answers null.
CVSTPlug* CreateVSTPlug(Platform::VST2::HostCallbackFunction host, int32_t uniqueID,
                        const CPluginDescription& description);
// Every subsystem's creatable classes, which a state chunk recreates by
// identifier. Idempotent.
bool RegisterPluginFactories();

}  // namespace VexloExt::VSTPlugin
