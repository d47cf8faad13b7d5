#pragma once
// The state chunk that puts hosted VST 2 plug-ins into slots: the instance's
// own chunk, with those slots' values replaced.

#include <string>
#include <utility>
#include <vector>

#include "Platform/VST2/VSTEffect.h"

namespace VSTRender {

// Empty when the instance gives no chunk or lacks one of the slots.
std::string MakeChunkWithPlugins(Platform::VST2::AEffect* effect,
                                 const std::vector<std::pair<int, std::string>>& slotPlugins);
// One plug-in in slot 0.
std::string MakeChunkWithPlugin(Platform::VST2::AEffect* effect, const char* pluginPath);

}  // namespace VSTRender
