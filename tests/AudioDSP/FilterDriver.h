#pragma once
// Drives a filter the way the plug-in framework does: input changes go into
// the end set of the block values, each block runs with its variations, and
// the end values then become the next block's start values.

#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariations.h"
#include "Vexlo/Audio/DSP/IFilter.h"

namespace AudioDSPTesting {

class FilterDriver
{
public:
    explicit FilterDriver(Vexlo::Audio::DSP::IFilter& filter) : filter_(filter)
    {
        variations_.Initialize(filter, 1);
    }

    // Processing set-up with the filter's defaults, as a host's resume.
    void Initialize(double sampleRate, int inputs = -1, int outputs = -1)
    {
        Vexlo::Audio::DSP::CProcessSetup setup;
        setup.resetToDefaults = true;
        setup.maxBlockSize = 4096;
        setup.inputCount = inputs;
        setup.outputCount = outputs;
        filter_.Initialize(setup, sampleRate);
        // The defaults are in force: the first block starts from them.
        variations_.ResetFromFilter(filter_, 1);
        variations_.BeginBlock(0);
        variations_.Apply();
    }

    // Takes effect over the next block.
    void SetParam(int index, double value)
    {
        Vexlo::Audio::DSP::CFilterProperties& end = variations_.GetEndValues();
        end.GetParamsValues().SetValue(index, value);
        end.GetDirtyFlags(Vexlo::Audio::DSP::kInputParams).GetItem(index).SetDirty();
    }

    void Run(Vexlo::Containers::IVector<Vexlo::Audio::DSP::IAudioStream>* inputs,
             Vexlo::Containers::IVector<Vexlo::Audio::DSP::IAudioStream>* outputs, int samples)
    {
        variations_.BeginBlock(samples);
        Vexlo::Audio::DSP::CProcessContext context;
        context.inputs = inputs;
        context.outputs = outputs;
        context.sampleCount = samples;
        context.variations = &variations_;
        filter_.Process(context);
        variations_.Apply();
    }

private:
    Vexlo::Audio::DSP::IFilter& filter_;
    Vexlo::Audio::DSP::CFilterPropertiesVariations variations_;
};

// Sets parameter index at once, outside any block; every other input is
// handed over at its default.
inline void SetParamNow(Vexlo::Audio::DSP::IFilter& filter, int index, double value)
{
    Vexlo::Audio::DSP::CFilterProperties properties;
    properties.SetSize(filter);
    properties.LoadDefaults(filter);
    properties.GetParamsValues().SetValue(index, value);
    properties.GetDirtyFlags(Vexlo::Audio::DSP::kInputParams).GetItem(index).SetDirty();
    filter.SetInputs(properties);
}

} // namespace AudioDSPTesting
