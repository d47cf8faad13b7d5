/*
 * Applies a program by setting its value on the controller, then reporting it through the handler;
 * a negative parameter identifier makes Load do nothing.
 */
#include "Vexlo/Audio/VST3Host/VST3Preset.h"

#include "Vexlo/Audio/VST3Host/VST3ComponentHandler.h"

namespace Vexlo::Audio::VST3Host {

void CVST3Preset::Load()
{
    if (parameterID_ < 0)
        return;
    const auto id = static_cast<Platform::VST3::ParamID>(parameterID_);
    if (controller_)
        controller_->setParamNormalized(id, value_);
    if (handler_)
        handler_->performEdit(id, value_);
}

} // namespace Vexlo::Audio::VST3Host
