#pragma once
// The state chunk that puts one hosted VST 2 plug-in into slot 0: the
// instance's own chunk, with its first slot's value replaced.

#include <string>

#include "Platform/VST2/VSTEffect.h"

namespace VSTRender {

// Empty when the instance gives no chunk or it has no slot values.
std::string MakeChunkWithPlugin(Platform::VST2::AEffect* effect, const char* pluginPath);

}  // namespace VSTRender
