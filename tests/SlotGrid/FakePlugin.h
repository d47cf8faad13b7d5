#pragma once
// A hosted plug-in made in the test: it passes audio through delayed by the
// latency it reports, records the MIDI it receives and sends the events it
// was told to, so that grid routing shows without a plug-in module.

#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace SlotGridTesting {

namespace DSP = Vexlo::Audio::DSP;
namespace Plugin = Vexlo::Audio::Plugin;

// A vector that stays empty.
template <class I>
class TEmptyVector : public Vexlo::Containers::IVector<I>
{
public:
    int GetCount() const override { return 0; }
    const I& GetItem(int) const override { return *static_cast<const I*>(nullptr); }
    I& GetItem(int) override { return *static_cast<I*>(nullptr); }
};

struct CFakeEvent
{
    double time;
    uint8_t status;
    uint8_t data1;
};

class CFakePlugin : public Plugin::IAudioPlugin, public Plugin::IAudioProcessor
{
public:
    // outputs < 0: as many as channels.
    explicit CFakePlugin(int channels = 2, int latency = 0, int outputs = -1);

    bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }
    DSP::CFilterProductInfo& GetProductInfo() override { return productInfo_; }
    Plugin::IAudioProcessor& GetProcessor() override { return *this; }
    Plugin::IPluginEditor* GetEditor() override { return nullptr; }
    Vexlo::Containers::IVector<Plugin::IPreset>& GetPresets() override { return presets_; }

    const DSP::CProcessInfo& GetProcessInfo() const override { return processInfo_; }
    const DSP::CIOConfiguration& GetIOConfiguration() const override { return processInfo_; }
    int32_t GetTailSize() const override { return 0; }
    int32_t GetLatency() const override { return latency; }
    void Setup(const DSP::CProcessSetup&, double) override {}
    void Start() override {}
    void Process(const DSP::CProcessContext& context) override;
    void Reserved() override {}
    void Stop() override {}
    void SetBypass(bool) override {}
    bool IsBypassed() const override { return false; }
    const Plugin::HostedParameters& GetParameters() const override { return parameters_; }
    Plugin::HostedParameters& GetParameters() override { return parameters_; }
    void SetParameterValue(int32_t, double) override {}

    int latency;
    // Every output gives channel 0's delayed input.
    bool copiesFirstChannel = false;
    // What the delayed input is multiplied by.
    float gain = 1.0f;
    // Output 0 gives the sum of all inputs, without delay.
    bool sumsInputs = false;
    // A new configuration, as a set-up between blocks makes it.
    void SetChannels(int inputs, int outputs) { processInfo_ = DSP::CProcessInfo(inputs, outputs); }
    // Sent in every block, then cleared.
    std::vector<CFakeEvent> toSend;
    // Every event received, with the block it came in (from 0).
    struct CReceived
    {
        int block;
        double time;
        uint8_t data1;
    };
    std::vector<CReceived> received;
    int blocks = 0;

private:
    DSP::CFilterProductInfo productInfo_{"Test", "Fake Plug-in", "1", "", "", 2};
    DSP::CProcessInfo processInfo_;
    TEmptyVector<Plugin::IPreset> presets_;
    TEmptyVector<Plugin::HostedParameter> parameters_;
    std::vector<std::vector<float>> history_;
};

// A custom-property value that answers a shared fake plug-in.
class CFakePluginValue : public Vexlo::DataModel::Objects::IDynamicPropertyValue
{
public:
    static constexpr const char* kClassId = "{6B1E2A44-3C5D-4E7F-8A9B-0C1D2E3F4A5B}";

    explicit CFakePluginValue(std::shared_ptr<CFakePlugin> plugin) : plugin_(std::move(plugin)) {}
    CFakePluginValue(const CFakePluginValue& other)
        : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
          IDynamicPropertyValue(), plugin_(other.plugin_)
    {
    }

    void* GetMember(const char* key) override;
    const void* GetMember(const char* key) const override
    {
        return const_cast<CFakePluginValue*>(this)->GetMember(key);
    }
    IDynamicPropertyValue* Clone() const override { return new CFakePluginValue(*this); }
    bool IsEqual(const IDynamicPropertyValue& other) const override { return &other == this; }
    const char* GetTypeId() const override { return kClassId; }
    bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }

private:
    std::shared_ptr<CFakePlugin> plugin_;
};

} // namespace SlotGridTesting
