#pragma once
// Calls into a hosted VST 2 plug-in, and the copying of the texts it writes
// into our buffers.

#include <cstdint>

#include "Platform/VST2/VSTEffect.h"

namespace Vexlo::Audio::VSTHost {

using Platform::VST2::AEffect;

inline intptr_t Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                         void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// Asks the plug-in for a text into a zeroed buffer of size bytes and ends it
// with a zero whatever the plug-in wrote: a plug-in that fills the buffer to
// the end must not make us read past it.
void DispatchForText(AEffect* effect, int32_t opcode, int32_t index, char* buffer, int size);

} // namespace Vexlo::Audio::VSTHost
