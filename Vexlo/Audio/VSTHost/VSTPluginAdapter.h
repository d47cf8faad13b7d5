#pragma once
// A loaded VST 2 plug-in as the rest of the system sees every hosted plug-in.
//
// The adapter owns the effect (closed at destruction) and the module it came
// from. It finds itself again in the host callback through the effect's
// first host field (resvd1); until its construction is complete it counts as
// not ready there, so the plug-in's own effOpen sees a host with default
// answers.

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/VST2/VSTEffect.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/VSTHost/VSTAudioProcessor.h"
#include "Vexlo/Audio/VSTHost/VSTEditorAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPreset.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/System/CodeModuleBundle.h"

namespace Vexlo::Audio::VSTHost {

class CVSTPluginAdapter : public Plugin::IAudioPlugin
{
public:
    // Takes over a valid effect and its module. fallbackName names a plug-in
    // that gives no name of its own.
    CVSTPluginAdapter(AEffect* effect, System::CBundle* bundle, const char* fallbackName);
    CVSTPluginAdapter(const CVSTPluginAdapter&) = delete;
    CVSTPluginAdapter& operator=(const CVSTPluginAdapter&) = delete;
    ~CVSTPluginAdapter() override;

    // The state record: "version", "bypassed", "uniqueID", then "chunk" or
    // "p0".."pN", then "programNumber", "programName". A chunk the plug-in
    // does not give (a null pointer, or a size over kMaxStateChunkBytes) is
    // reported on the standard error stream, and the chunk last saved or
    // applied is written in its place.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    DSP::CFilterProductInfo& GetProductInfo() override { return productInfo_; }
    Plugin::IAudioProcessor& GetProcessor() override { return *processor_; }
    Plugin::IPluginEditor* GetEditor() override { return editor_.get(); }
    Containers::IVector<Plugin::IPreset>& GetPresets() override { return presets_; }

    int32_t GetUniqueID() const { return effect_->uniqueID; }
    AEffect* GetEffect() const { return effect_; }
    // The module's shell itself (made with unique ID 0), which lists
    // sub-plug-ins rather than processing.
    bool IsShell() const { return shell_; }

    // For the host callback.
    static CVSTPluginAdapter* FromEffect(AEffect* effect);
    bool IsReady() const { return ready_.load(std::memory_order_acquire); }
    CVSTAudioProcessor& GetVSTProcessor() { return *processor_; }
    CVSTEditorAdapter* GetVSTEditor() { return editor_.get(); }

private:
    void DescribeProduct(const char* fallbackName);
    bool UsesChunks() const;
    void ApplyChunk(const Serialization::IReadDataStream& stream, bool& complete);
    // Takes the plug-in's chunk as the one kept, or reports why it cannot.
    void TakeChunk() const;
    void ApplyProgram(const Serialization::IReadDataStream& stream);
    void ApplyParameters(const Serialization::IReadDataStream& stream, bool& complete);

    std::atomic<bool> ready_{false};
    DSP::CFilterProductInfo productInfo_;
    System::CBundle* bundle_;
    AEffect* effect_;
    std::unique_ptr<CVSTAudioProcessor> processor_;
    std::unique_ptr<CVSTEditorAdapter> editor_;
    bool shell_ = false;
    int32_t stateVersion_ = 2;
    // The chunk last saved or applied and the record version it goes with
    // (a version 1 record holds a program chunk).
    mutable std::vector<unsigned char> keptChunk_;
    mutable int32_t keptChunkVersion_ = 2;
    CoreUtilities::TDynamicCollection<CVSTPreset, Plugin::IPreset> presets_;
};

// The largest chunk taken from a plug-in's effGetChunk: 256 MiB.
inline constexpr intptr_t kMaxStateChunkBytes = intptr_t{1} << 28;

// The plug-in category number of a VST 2 category and effect flags.
int32_t ToPluginCategory(intptr_t vstCategory, int32_t effectFlags);

} // namespace Vexlo::Audio::VSTHost
