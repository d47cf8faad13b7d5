#pragma once
// State chunks that put hosted VST 2 plug-ins into slots: the instance's own
// chunk, with the chosen slots' values and grid parameters replaced.

#include <string>
#include <vector>

#include "Platform/VST2/VSTEffect.h"

namespace VSTRender {

struct SlotPlugin
{
    int slot;
    std::string path;
};

// A grid parameter (index among the DSP object's parameters) and its value.
struct GridParam
{
    int index;
    double value;
};

// Empty when the instance gives no chunk or it lacks a named slot or
// parameter.
std::string MakeChunk(Platform::VST2::AEffect* effect, const std::vector<SlotPlugin>& plugins,
                      const std::vector<GridParam>& params = {});

// The plug-in in slot 0.
std::string MakeChunkWithPlugin(Platform::VST2::AEffect* effect, const char* pluginPath);

}  // namespace VSTRender
