#pragma once
// Adapts a requested audio set-up to what a hosted processor offers, before
// one of its I/O configurations is chosen for it: a request wider on one
// side than the processor is narrowed, or asks for a side-chain input bus or
// several output buses where the processor has them.

#include <cstdint>

#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Runtime/NamedObjectsFactory.h"
#include "Vexlo/Runtime/TypeInfo.h"

namespace Vexlo::Audio::DSP {

struct CAudioInitSettings
{
    double sampleRate = 0.0;
    int32_t maxBlockSize = 0;
    int32_t inputs = 0;
    int32_t outputs = 0;
    // 0 = no bus layout requested.
    int32_t inputBuses = 0;
    int32_t outputBuses = 0;
};

class IAudioInitConfig
{
public:
    virtual CAudioInitSettings AdjustConfig(const IProcessInfo& process, const CAudioInitSettings& request) const = 0;
    virtual ~IAudioInitConfig() = default;
};

class CAutoAudioIOMapper : public IAudioInitConfig
{
public:
    CAutoAudioIOMapper(int minInputs, int minOutputs) : minInputs_(minInputs), minOutputs_(minOutputs) {}

    CAudioInitSettings AdjustConfig(const IProcessInfo& process, const CAudioInitSettings& request) const override;

    int GetMinInputs() const { return minInputs_; }
    int GetMinOutputs() const { return minOutputs_; }

private:
    int32_t minInputs_;
    int32_t minOutputs_;
};

// Hands a new mapper, a copy of the prototype's minima, to every slot that
// asks for "AudioInitConfig" as IAudioInitConfig.
class CAutoAudioIOMappingFactory : public Runtime::IClonableNamedObjectsFactory
{
public:
    explicit CAutoAudioIOMappingFactory(const CAutoAudioIOMapper* prototype = nullptr);
    CAutoAudioIOMappingFactory(const CAutoAudioIOMappingFactory&) = delete;
    CAutoAudioIOMappingFactory& operator=(const CAutoAudioIOMappingFactory&) = delete;

    // The object is an IAudioInitConfig*, owned by the caller.
    void* Create(const char* name, const char* interfaceId) const override;
    ~CAutoAudioIOMappingFactory() override;
    IClonableNamedObjectsFactory* Clone() const override;

private:
    CAutoAudioIOMapper* prototype_ = nullptr;
};

} // namespace Vexlo::Audio::DSP

VEXLO_RUNTIME_TYPE_INFO("IAudioInitConfig", "{A0BE585B-1E48-4115-926B-735420DD2024}",
                        Vexlo::Audio::DSP::IAudioInitConfig);
