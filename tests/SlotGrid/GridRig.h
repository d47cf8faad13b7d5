#pragma once
// Drives a slot grid the way the plug-in internals do, without them: one
// property set of the grid's inputs handed over between blocks, blocks of
// prepared channels, and housekeeping when the test says.

#include <memory>
#include <vector>

#include "AudioDSP/TestChannels.h"
#include "PluginsFilters/Synth/BraidmontSynth.h"
#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Core/OwnedPtr.h"
#include "Vexlo/Core/RefCountItem.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace SlotGridTesting {

namespace DSP = Vexlo::Audio::DSP;
using Vexlo::DataModel::Objects::IDynamicPropertyValue;
using PluginsFilters::CBraidmontSynth;
namespace P = PluginsFilters::GridParams;

// The synth edition's plain configurations: index 10 is 2 in 2 out.
inline constexpr int kStereoConfiguration = 10;

class CGridRig
{
public:
    // The host's sets hold inputs and outputs channels; it negotiated
    // negotiatedIn and negotiatedOut of them (-1: the configuration's).
    explicit CGridRig(int configuration = kStereoConfiguration, int blockSize = 256, int inputs = 2, int outputs = 2,
                      int negotiatedIn = -1, int negotiatedOut = -1)
        : grid(std::make_unique<CBraidmontSynth>()), blockSize_(blockSize), in(inputs, blockSize),
          out(outputs, blockSize)
    {
        DSP::CProcessSetup setup;
        setup.maxBlockSize = blockSize;
        setup.ioConfigurationIndex = configuration;
        setup.inputCount = negotiatedIn;
        setup.outputCount = negotiatedOut;
        grid->Initialize(setup, 44100.0);
        properties.SetSize(*grid);
        properties.LoadDefaults(*grid);
        Apply();
    }

    // A value for custom property index (a copy is held).
    void SetProperty(int index, const IDynamicPropertyValue& value)
    {
        properties.GetCustomPropertyValues().Adopt(index, new Item(value.Clone()));
        properties.GetDirtyFlags(DSP::kInputCustomProperties).GetItem(index).SetDirty();
    }
    void SetParam(int index, double value)
    {
        properties.GetParamsValues().SetValue(index, value);
        properties.GetDirtyFlags(DSP::kInputParams).GetItem(index).SetDirty();
    }
    // Hands the changes to the grid, as between two blocks.
    void Apply()
    {
        grid->SetInputs(properties);
        properties.ClearDirtyFlags();
    }

    void Process(int samples, DSP::CProcessContext* extra = nullptr)
    {
        DSP::CProcessContext context = extra != nullptr ? *extra : DSP::CProcessContext{};
        context.inputs = &in.Streams();
        context.outputs = &out.Streams();
        context.sampleCount = samples;
        grid->Process(context);
    }

    std::unique_ptr<CBraidmontSynth> grid;
    DSP::CFilterProperties properties;

private:
    using Item = Vexlo::Core::MTRefCountItem<const IDynamicPropertyValue&, Vexlo::Core::OwnedPtr<IDynamicPropertyValue>>;
    int blockSize_;

public:
    AudioDSPTesting::Channels in;
    AudioDSPTesting::Channels out;
};

} // namespace SlotGridTesting
