/*
 * Assembles a hosted plug-in around an open unit and takes it apart again. The processor is made
 * first, then the product details, an editor if the unit has a view, and the factory presets, all
 * sharing the one unit handle.
 */
#include "Vexlo/Audio/AUHost/AUPluginAdapter.h"

#include "Platform/AudioUnit/AudioUnitObjects.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

CAUPluginAdapter::CAUPluginAdapter(AudioUnit unit, const char* name, const char* maker, const AUPluginID& id,
                                   AURunLoopRef loop)
    : productInfo_(nullptr, nullptr, nullptr, nullptr, nullptr, Plugin::kPluginCategoryUnclassified), unit_(unit),
      id_(id), processor_(std::make_unique<CAUAudioProcessor>(unit, loop))
{
    productInfo_.SetProductName(name);
    productInfo_.SetMakerName(maker);
    productInfo_.SetCategory(AUPluginCategory(CodeOf(id_.type)));
    if (CAUEditorAdapter::UnitHasView(unit_))
        editor_ = std::make_unique<CAUEditorAdapter>(unit_);
    const AUPresetArray* presets = nullptr;
    uint32_t size = sizeof(presets);
    if (AudioUnitGetProperty(unit_, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, &presets, &size) ==
            noErr &&
        size == sizeof(presets) && presets) {
        const int count = static_cast<int>(presets->GetCount());
        presets_.GetVector().SetSize(count);
        // Each preset is known by its index in the unit's list, so the array itself is not needed
        // afterwards.
        for (int i = 0; i < count; ++i)
            presets_.GetVector()[i] = CAUPreset(i, unit_);
        presets->Release();
    }
}

// The processor goes last because it closes the unit, which the editor and the presets also refer
// to.
CAUPluginAdapter::~CAUPluginAdapter()
{
    editor_.reset();
    presets_.GetVector().SetSize(0);
    processor_.reset();
}

} // namespace Vexlo::Audio::AUHost
