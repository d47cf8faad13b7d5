#pragma once
// The audio and MIDI processing of a hosted plug-in, whatever its format.
//
// Threads: Process and SetParameterValue run on the audio thread; Setup,
// Start, Stop, SetBypass and the rest on the host's main thread. The caller
// keeps the two apart for one processor.
//
// Set-up takes the same record as a filter's Initialize and Process the same
// context as a filter's Process.

#include <cstdint>

#include "Vexlo/Audio/DSP/IOConfiguration.h"
#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/DSP/ProcessSetup.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::Audio::Plugin {

// One hosted parameter; values normalised to 0..1 unless its description
// says otherwise.
using HostedParameter = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;
// In the plug-in's own parameter order.
using HostedParameters = Containers::IVector<HostedParameter>;

class IAudioProcessor
{
public:
    // Every configuration the plug-in offers.
    virtual const DSP::CProcessInfo& GetProcessInfo() const = 0;
    // The channels actually negotiated by the last Setup.
    virtual const DSP::CIOConfiguration& GetIOConfiguration() const = 0;
    // Samples of output after the input stops; -1 when the plug-in does not
    // say, 0 for none.
    virtual int32_t GetTailSize() const = 0;
    // In samples, as the plug-in reports it now.
    virtual int32_t GetLatency() const = 0;
    // Stops, hands sample rate, block size and channel counts to the plug-in,
    // sizes every buffer the blocks need, then starts again. Bypass survives.
    virtual void Setup(const DSP::CProcessSetup& setup, double sampleRate) = 0;
    // Both idempotent: a second call sends nothing to the plug-in.
    virtual void Start() = 0;
    // One block: MIDI in, audio through, MIDI out to context.midiOutput.
    // Allocates nothing and waits on nothing.
    virtual void Process(const DSP::CProcessContext& context) = 0;
    // Kept for a later use of the interface; does nothing.
    virtual void Reserved() = 0;
    virtual void Stop() = 0;
    // While bypassed every output is its input delayed by GetLatency(),
    // through the plug-in's own bypass where it has one.
    virtual void SetBypass(bool bypassed) = 0;
    virtual bool IsBypassed() const = 0;
    // Both give the same collection.
    virtual const HostedParameters& GetParameters() const = 0;
    virtual HostedParameters& GetParameters() = 0;
    // For the audio thread: changes the hosted parameter without notifying
    // its listeners there. An index outside the collection is ignored.
    virtual void SetParameterValue(int32_t index, double value) = 0;
    virtual ~IAudioProcessor() = default;
};

} // namespace Vexlo::Audio::Plugin
