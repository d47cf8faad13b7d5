/*
 * Fetches a plug-in's text through its dispatcher; size must be at least 1, since buffer[size - 1]
 * is written.
 */
#include "Vexlo/Audio/VSTHost/VSTDispatch.h"

#include <cstring>

namespace Vexlo::Audio::VSTHost {

void DispatchForText(AEffect* effect, int32_t opcode, int32_t index, char* buffer, int size)
{
    std::memset(buffer, 0, size);
    Dispatch(effect, opcode, index, 0, buffer);
    buffer[size - 1] = 0;
}

} // namespace Vexlo::Audio::VSTHost
