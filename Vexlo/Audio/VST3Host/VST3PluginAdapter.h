#pragma once
// A loaded VST 3 plug-in as the rest of the system sees every hosted
// plug-in: its component and edit controller (one object or two), their
// processor, parameters, component handler, editor and programs.
//
// The adapter owns the component and controller references (terminated and
// released at destruction), the processor, the host application object and
// the program list; the component handler and the editor are reference-
// counted and detached before the plug-in goes. The module stays loaded.

#include <memory>

#include "Platform/VST3/VST3Controller.h"
#include "Platform/VST3/VST3Factory.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/VST3Host/VST3AudioProcessor.h"
#include "Vexlo/Audio/VST3Host/VST3ComponentHandler.h"
#include "Vexlo/Audio/VST3Host/VST3EditorAdapter.h"
#include "Vexlo/Audio/VST3Host/VST3HostApplication.h"
#include "Vexlo/Audio/VST3Host/VST3Preset.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/System/CodeModuleBundle.h"

namespace Vexlo::Audio::VST3Host {

class CVST3PluginAdapter : public Plugin::IAudioPlugin
{
public:
    // Takes over one reference to each interface (controller may be null,
    // or the component itself), the host application object and the
    // module's bundle reference.
    CVST3PluginAdapter(Platform::VST3::IComponent* component, Platform::VST3::IAudioProcessor* processor,
                       Platform::VST3::IEditController* controller, CVST3HostApplication* host,
                       System::CBundle* bundle, const DSP::CFilterProductInfo& productInfo);
    CVST3PluginAdapter(const CVST3PluginAdapter&) = delete;
    CVST3PluginAdapter& operator=(const CVST3PluginAdapter&) = delete;
    ~CVST3PluginAdapter() override;

    // "version", "bypassed", "chunk" (the component's state) and, with a
    // controller, "controllerChunk".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    DSP::CFilterProductInfo& GetProductInfo() override { return productInfo_; }
    Plugin::IAudioProcessor& GetProcessor() override { return *processor_; }
    // Null when the plug-in has no view that embeds in an X11 window.
    Plugin::IPluginEditor* GetEditor() override { return editor_; }
    Containers::IVector<Plugin::IPreset>& GetPresets() override { return presets_; }

    Platform::VST3::IComponent* GetComponent() const { return component_; }
    Platform::VST3::IEditController* GetController() const { return controller_; }
    CVST3AudioProcessor& GetVST3Processor() { return *processor_; }
    CVST3ComponentHandler* GetComponentHandler() const { return handler_; }
    CVST3EditorAdapter* GetVST3Editor() const { return editor_; }

private:
    void Connect(bool connect);
    void GiveComponentStateToController();
    void BuildProgramList();

    DSP::CFilterProductInfo productInfo_;
    System::CBundle* bundle_;
    Platform::VST3::IComponent* component_;
    Platform::VST3::IEditController* controller_;
    std::unique_ptr<CVST3AudioProcessor> processor_;
    CVST3EditorAdapter* editor_ = nullptr;
    std::unique_ptr<CVST3HostApplication> host_;
    CVST3ComponentHandler* handler_ = nullptr;
    CoreUtilities::TDynamicCollection<CVST3Preset, Plugin::IPreset> presets_;
};

} // namespace Vexlo::Audio::VST3Host
