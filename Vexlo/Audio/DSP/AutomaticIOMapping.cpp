/*
 * Fits a requested channel and bus layout to a processor and hands out the mappers that do so.
 * AdjustConfig lifts the request to the mapper's minima, then compares its wider side with the
 * processor's. The factory keeps its own copy of the prototype, so the caller's need not outlive
 * the constructor.
 */
#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"

#include <algorithm>
#include <cstring>

namespace Vexlo::Audio::DSP {

CAudioInitSettings CAutoAudioIOMapper::AdjustConfig(const IProcessInfo& process,
                                                    const CAudioInitSettings& request) const
{
    const int processInputs = process.GetInputs().GetCount();
    const int processOutputs = process.GetOutputs().GetCount();
    CAudioInitSettings adjusted = request;
    adjusted.inputs = std::max(request.inputs, minInputs_);
    adjusted.outputs = std::max(request.outputs, minOutputs_);
    const int in = adjusted.inputs;
    const int out = adjusted.outputs;
    const int narrow = std::min(in, out);

    if (out < in) {
        // The processor is no wider on its input side, so surplus inputs are dropped: 4 in, 2 out
        // becomes 2 and 2.
        if (processInputs <= processOutputs) {
            adjusted.inputs = narrow;
            adjusted.inputBuses = 1;
            adjusted.outputBuses = 1;
        } else if (adjusted.inputBuses <= 1) {
            // A main and a side-chain input bus.
            adjusted.inputBuses = 2;
        }
    } else if (out > in) {
        // For 2 in, 6 out, a processor without more outputs than inputs gets 2 and 2; otherwise a
        // request for at most one output bus becomes three.
        if (processInputs >= processOutputs) {
            adjusted.inputs = narrow;
            adjusted.outputs = narrow;
            adjusted.inputBuses = 1;
            adjusted.outputBuses = 1;
        } else if (adjusted.outputBuses <= 1) {
            // Several output buses, each as wide as the input.
            adjusted.outputBuses = in != 0 ? out / in : 2;
        }
    }

    // A mono-to-stereo request runs the processor in stereo.
    if (request.inputs == 1 && request.outputs == 2) {
        // Tests the original request, so this replaces the result of the branches above and even
        // larger minima.
        adjusted.inputs = 2;
        adjusted.outputs = 2;
        adjusted.inputBuses = 1;
        adjusted.outputBuses = 1;
    }
    return adjusted;
}

CAutoAudioIOMappingFactory::CAutoAudioIOMappingFactory(const CAutoAudioIOMapper* prototype)
    : prototype_(prototype ? new CAutoAudioIOMapper(*prototype) : nullptr)
{
}

CAutoAudioIOMappingFactory::~CAutoAudioIOMappingFactory()
{
    delete prototype_;
}

void* CAutoAudioIOMappingFactory::Create(const char* name, const char* interfaceId) const
{
    if (!name || !interfaceId || std::strcmp(name, "AudioInitConfig") != 0 ||
        std::strcmp(interfaceId, Runtime::TTypeInfo<IAudioInitConfig>::kTypeId) != 0)
        return nullptr;
    // Converted to the interface before it becomes void*, so that the caller's cast back to
    // IAudioInitConfig* yields a valid pointer.
    IAudioInitConfig* mapper = prototype_
                                   ? new CAutoAudioIOMapper(prototype_->GetMinInputs(), prototype_->GetMinOutputs())
                                   : new CAutoAudioIOMapper(0, 0);
    return mapper;
}

Runtime::IClonableNamedObjectsFactory* CAutoAudioIOMappingFactory::Clone() const
{
    return new CAutoAudioIOMappingFactory(prototype_);
}

} // namespace Vexlo::Audio::DSP
