/*
 * Reads a program's name and selects the program through dispatcher calls, tolerating a preset
 * without a plug-in.
 */
#include "Vexlo/Audio/VSTHost/VSTPreset.h"

#include "Vexlo/Audio/VSTHost/VSTDispatch.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

const char* CVSTPreset::GetName()
{
    if (!effect_) {
        name_[0] = 0;
        return name_;
    }
    DispatchForText(effect_, effGetProgramNameIndexed, index_, name_, sizeof(name_));
    return name_;
}

void CVSTPreset::Load()
{
    // A negative or outdated index must not reach effSetProgram.
    if (effect_ && index_ >= 0 && index_ < effect_->numPrograms)
        Dispatch(effect_, effSetProgram, 0, index_);
}

} // namespace Vexlo::Audio::VSTHost
