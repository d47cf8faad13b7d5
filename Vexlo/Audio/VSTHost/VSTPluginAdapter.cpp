/*
 * Brings an opened effect up in a fixed order: back pointer, effOpen, processor, ready flag,
 * product texts, then editor and presets. Destruction ends with effClose and then the bundle,
 * because the effect's code lives in that module. The category mapping is a free function that
 * needs no adapter.
 */
#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"

#include "Vexlo/Audio/Plugin/PluginCategory.h"
#include "Vexlo/Audio/VSTHost/VSTDispatch.h"
#include "Vexlo/Audio/VSTHost/VSTHostCallback.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

constexpr int kTextBufferSize = 256;

} // namespace

// The synth flag outranks the category, so kPlugCategEffect with effFlagsIsSynth set still gives
// an instrument. Categories without a case, the shell's among them, become kPluginCategoryOther.
int32_t ToPluginCategory(intptr_t vstCategory, int32_t effectFlags)
{
    if (effectFlags & effFlagsIsSynth)
        return Plugin::kPluginCategoryInstrument;
    switch (vstCategory) {
    case kPlugCategUnknown:
        return Plugin::kPluginCategoryUnclassified;
    case kPlugCategEffect:
        return Plugin::kPluginCategoryEffect;
    case kPlugCategSynth:
        return Plugin::kPluginCategoryInstrument;
    case kPlugCategAnalysis:
        return Plugin::kPluginCategoryAnalyzer;
    case kPlugCategMastering:
        return Plugin::kPluginCategoryDynamics;
    case kPlugCategRoomFx:
        return Plugin::kPluginCategoryReverb;
    case kPlugCategGenerator:
        return Plugin::kPluginCategoryGenerator;
    default:
        return Plugin::kPluginCategoryOther;
    }
}

CVSTPluginAdapter::CVSTPluginAdapter(AEffect* effect, System::CBundle* bundle, const char* fallbackName)
    : productInfo_(nullptr, nullptr, nullptr, nullptr, nullptr, Plugin::kPluginCategoryUnclassified),
      bundle_(bundle), effect_(effect)
{
    // Must precede effOpen, during which the plug-in may already call the host and FromEffect has
    // to find this object.
    effect_->resvd1 = reinterpret_cast<intptr_t>(this);
    effect_->resvd2 = 0;
    Dispatch(effect_, effOpen);
    processor_ = std::make_unique<CVSTAudioProcessor>(effect_, &HostCallback);
    // The release store pairs with the acquire load in IsReady: a thread that reads true also sees
    // processor_ set.
    ready_.store(true, std::memory_order_release);
    DescribeProduct(fallbackName);
    if (effect_->flags & effFlagsHasEditor)
        editor_ = std::make_unique<CVSTEditorAdapter>(effect_);
    const int programs = std::max(effect_->numPrograms, 0);
    presets_.GetVector().SetSize(programs);
    for (int i = 0; i < programs; ++i)
        presets_.GetVector()[i] = CVSTPreset(effect_, i);
}

CVSTPluginAdapter::~CVSTPluginAdapter()
{
    // From here FromEffect gives null, so callbacks made during the teardown no longer reach this
    // object.
    effect_->resvd1 = 0;
    editor_.reset();
    // Its timer and the main thread's tail queries end before the plug-in.
    processor_.reset();
    Dispatch(effect_, effClose);
    System::ReleaseBundle(bundle_);
}

CVSTPluginAdapter* CVSTPluginAdapter::FromEffect(AEffect* effect)
{
    return effect ? reinterpret_cast<CVSTPluginAdapter*>(effect->resvd1) : nullptr;
}

void CVSTPluginAdapter::DescribeProduct(const char* fallbackName)
{
    char text[kTextBufferSize];
    DispatchForText(effect_, effGetEffectName, 0, text, kTextBufferSize);
    // An empty answer selects the fallback, which LoadPlugin takes from the file name.
    productInfo_.SetProductName(text[0] ? text : fallbackName);
    DispatchForText(effect_, effGetVendorString, 0, text, kTextBufferSize);
    productInfo_.SetCopyright(text);
    productInfo_.SetMakerName(text);
    DispatchForText(effect_, effGetProductString, 0, text, kTextBufferSize);
    productInfo_.SetDescription(text);
    const intptr_t category = Dispatch(effect_, effGetPlugCategory);
    // Kept from the raw number, since ToPluginCategory does not tell a shell from other unlisted
    // categories.
    shell_ = category == kPlugCategShell;
    productInfo_.SetCategory(ToPluginCategory(category, effect_->flags));
}

bool CVSTPluginAdapter::UsesChunks() const
{
    return (effect_->flags & effFlagsProgramChunks) != 0;
}

} // namespace Vexlo::Audio::VSTHost
