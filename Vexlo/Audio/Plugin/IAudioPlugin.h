#pragma once
// A hosted plug-in as a whole, whatever its format: its state, description,
// processor, editor and programs.
//
// The plug-in owns everything its operations hand out; references stay
// valid until it is destroyed. Destroying it closes the hosted plug-in.
//
// Calling order: created stopped by its format's loader; Setup (again when
// the audio configuration changes), which leaves it started; Process per
// block; Serialize / DeSerialize kept apart from Process by the caller;
// Stop, then destruction.

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/Plugin/IPluginEditor.h"
#include "Vexlo/Audio/Plugin/IPreset.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::Plugin {

class IAudioPlugin : public virtual Serialization::ISerializable
{
public:
    // Serialize writes the format's state record. DeSerialize reads one back;
    // a record that names another plug-in is refused (false) and none of the
    // plug-in's own data is applied; a missing value is skipped and makes the
    // answer false unless the stream is incremental.
    ~IAudioPlugin() override = default;
    // Name (never empty), maker and category number (PluginCategory.h).
    virtual DSP::CFilterProductInfo& GetProductInfo() = 0;
    virtual IAudioProcessor& GetProcessor() = 0;
    // Null when the plug-in has no user interface of its own.
    virtual IPluginEditor* GetEditor() = 0;
    // The built-in programs in their own order; empty when there are none.
    virtual Containers::IVector<IPreset>& GetPresets() = 0;
};

} // namespace Vexlo::Audio::Plugin
