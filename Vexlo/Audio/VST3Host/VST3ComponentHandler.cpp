/*
 * Passes a plug-in's edits on to the parameters adapter and gives out the handler's interfaces. An
 * edit's begin and end reach automatable parameters only, while a performed value goes on for any
 * id. Once Detach has cleared the pointer, edits still answer kResultOk.
 */
#include "Vexlo/Audio/VST3Host/VST3ComponentHandler.h"

#include "Vexlo/Audio/VST3Host/VST3HostParam.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

tresult CVST3ComponentHandler::queryInterface(const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    void* face = nullptr;
    // Each face has its own address within the object, and a void* can't be adjusted later, so the
    // cast must name the interface.
    if (FUnknown::iid.Matches(iid) || IComponentHandler::iid.Matches(iid))
        face = static_cast<IComponentHandler*>(this);
    else if (IComponentHandler2::iid.Matches(iid))
        face = static_cast<IComponentHandler2*>(this);
    else if (IUnitHandler::iid.Matches(iid))
        face = static_cast<IUnitHandler*>(this);
    *object = face;
    if (!face)
        return kNoInterface;
    AddReference();
    return kResultOk;
}

tresult CVST3ComponentHandler::beginEdit(ParamID id)
{
    // Loaded once, so the pointer tested is the pointer used even if Detach clears it meanwhile.
    if (CVST3HostParamsAdapter* params = params_.load()) {
        const int32_t hosted = params->FindHostedParameter(id);
        if (hosted >= 0)
            params->GetParam(hosted).BeginCapture();
    }
    return kResultOk;
}

tresult CVST3ComponentHandler::performEdit(ParamID id, ParamValue value)
{
    if (CVST3HostParamsAdapter* params = params_.load())
        params->OnParameterChanged(id, value);
    return kResultOk;
}

tresult CVST3ComponentHandler::endEdit(ParamID id)
{
    if (CVST3HostParamsAdapter* params = params_.load()) {
        const int32_t hosted = params->FindHostedParameter(id);
        if (hosted >= 0)
            params->GetParam(hosted).EndCapture();
    }
    return kResultOk;
}

} // namespace Vexlo::Audio::VST3Host
