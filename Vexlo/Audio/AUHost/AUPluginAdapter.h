#pragma once
// A hosted Audio Unit as the rest of the system sees every hosted plug-in.
//
// The adapter owns the unit through its processor (which closes it), its
// editor (only for a unit that describes a view of its own) and its factory
// presets. It keeps the identity it was opened with, as asked (a lookup
// with subType and manufacturer zero keeps those zero), and its state
// record names that identity.

#include <memory>

#include "Platform/AudioUnit/AudioComponent.h"
#include "Vexlo/Audio/AUHost/AUAudioProcessor.h"
#include "Vexlo/Audio/AUHost/AUEditorAdapter.h"
#include "Vexlo/Audio/AUHost/AUPluginID.h"
#include "Vexlo/Audio/AUHost/AUPreset.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Audio::AUHost {

class CAUPluginAdapter : public Plugin::IAudioPlugin
{
public:
    // Takes over the open unit.
    CAUPluginAdapter(AudioUnit unit, const char* name, const char* maker, const AUPluginID& id, AURunLoopRef loop);
    CAUPluginAdapter(const CAUPluginAdapter&) = delete;
    CAUPluginAdapter& operator=(const CAUPluginAdapter&) = delete;
    ~CAUPluginAdapter() override;

    // The state record: "version", "bypassed", "auId.type",
    // "auId.subType", "auId.manufacturer", then "chunk" when the unit gives
    // its class information.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    DSP::CFilterProductInfo& GetProductInfo() override { return productInfo_; }
    Plugin::IAudioProcessor& GetProcessor() override { return *processor_; }
    Plugin::IPluginEditor* GetEditor() override { return editor_.get(); }
    Containers::IVector<Plugin::IPreset>& GetPresets() override { return presets_; }

    const AUPluginID& GetID() const { return id_; }
    AudioUnit GetUnit() const { return unit_; }
    CAUAudioProcessor& GetAUProcessor() { return *processor_; }
    int32_t GetStateVersion() const { return stateVersion_; }

private:
    DSP::CFilterProductInfo productInfo_;
    AudioUnit unit_;
    AUPluginID id_;
    std::unique_ptr<CAUAudioProcessor> processor_;
    std::unique_ptr<CAUEditorAdapter> editor_;
    int32_t stateVersion_ = 1;
    CoreUtilities::TDynamicCollection<CAUPreset, Plugin::IPreset> presets_;
};

} // namespace Vexlo::Audio::AUHost
