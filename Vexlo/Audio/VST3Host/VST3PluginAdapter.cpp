/*
 * Assembles a hosted plug-in from its component, processor and optional edit controller, and takes
 * it apart again. Construction links component and controller, passes the component's state
 * across, then builds the processor, a component handler on top of the processor's parameters, the
 * editor and the program list. Without a controller there is no handler, editor or program list.
 * Destruction cuts the links between these objects before the plug-in's interfaces are terminated
 * and released.
 */
#include "Vexlo/Audio/VST3Host/VST3PluginAdapter.h"

#include "Platform/VST3/VST3HostInterfaces.h"
#include "Platform/VST3/VST3Strings.h"
#include "Platform/VST3/VST3Utilities.h"
#include "Platform/VST3/VST3View.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

CVST3PluginAdapter::CVST3PluginAdapter(IComponent* component, IAudioProcessor* processor,
                                       IEditController* controller, CVST3HostApplication* host,
                                       System::CBundle* bundle, const DSP::CFilterProductInfo& productInfo)
    : productInfo_(nullptr, nullptr, nullptr, nullptr, nullptr, Plugin::kPluginCategoryUnclassified),
      bundle_(bundle), component_(component), controller_(controller), host_(host)
{
    if (controller_) {
        Connect(true);
        GiveComponentStateToController();
    }
    // Comes after the state transfer, so that values read from the controller from here on reflect
    // the component's state, and before the handler, which needs the processor's parameters.
    processor_ = std::make_unique<CVST3AudioProcessor>(processor, component_, controller_);
    // The processor holds its own reference.
    if (processor)
        processor->release();
    productInfo_.CopyFrom(productInfo);
    if (!controller_)
        return;
    handler_ = new CVST3ComponentHandler(&processor_->GetParamsAdapter());
    controller_->setComponentHandler(handler_);
    if (auto controller2 = QueryInterface<IEditController2>(controller_))
        controller2->setKnobMode(kLinearMode);
    TVST3Ptr<IPlugView> view(controller_->createView(kEditorViewName));
    if (CVST3EditorAdapter::SupportsOurPlatform(view.Get()))
        editor_ = new CVST3EditorAdapter(view.Get());
    BuildProgramList();
}

CVST3PluginAdapter::~CVST3PluginAdapter()
{
    // Must precede both terminate calls: each side is handed the other's connection point to let
    // go of.
    if (controller_)
        Connect(false);
    processor_->Shutdown();
    if (editor_)
        editor_->Detach();
    // The plug-in may hold its own reference to the handler, so releasing ours need not destroy
    // it; it is detached while processor_ and its parameters still exist.
    if (handler_)
        handler_->Detach();
    if (controller_) {
        controller_->terminate();
        controller_->release();
    }
    component_->terminate();
    component_->release();
    System::ReleaseBundle(bundle_);
    if (handler_)
        handler_->release();
    if (editor_)
        editor_->release();
    processor_.reset();
    host_.reset();
    presets_.GetVector().SetSize(0);
}

void CVST3PluginAdapter::Connect(bool connect)
{
    auto controllerPoint = QueryInterface<IConnectionPoint>(controller_);
    auto componentPoint = QueryInterface<IConnectionPoint>(component_);
    // All or nothing: if either side lacks a connection point, neither is told of the other.
    if (!controllerPoint || !componentPoint)
        return;
    if (connect) {
        controllerPoint->connect(componentPoint.Get());
        componentPoint->connect(controllerPoint.Get());
    } else {
        controllerPoint->disconnect(componentPoint.Get());
        componentPoint->disconnect(controllerPoint.Get());
    }
}

void CVST3PluginAdapter::GiveComponentStateToController()
{
    TVST3Ptr<MemoryStream> stream(new MemoryStream());
    if (component_->getState(stream.Get()) != kResultOk)
        return;
    // Writing left the position at the end, so without the rewind the controller would find
    // nothing to read.
    if (stream->seek(0, IBStream::kIBSeekSet, nullptr) == kResultOk)
        controller_->setComponentState(stream.Get());
}

// Goes from the root unit's program-change parameter to that unit's program list and makes one
// preset per program. A missing link in this chain leaves presets_ empty.
void CVST3PluginAdapter::BuildProgramList()
{
    ParameterInfo programParameter{};
    bool found = false;
    const int32 count = controller_->getParameterCount();
    for (int32 i = 0; i < count && !found; ++i) {
        ParameterInfo info{};
        if (controller_->getParameterInfo(i, info) == kResultOk && (info.flags & ParameterInfo::kIsProgramChange) &&
            info.unitId == kRootUnitId) {
            programParameter = info;
            found = true;
        }
    }
    if (!found)
        return;
    auto units = QueryInterface<IUnitInfo>(controller_);
    if (!units)
        return;
    ProgramListID listID = kNoProgramListId;
    bool rootFound = false;
    const int32 unitCount = units->getUnitCount();
    for (int32 i = 0; i < unitCount && !rootFound; ++i) {
        UnitInfo unit{};
        if (units->getUnitInfo(i, unit) == kResultOk && unit.id == kRootUnitId) {
            listID = unit.programListId;
            rootFound = true;
        }
    }
    if (!rootFound || listID == kNoProgramListId)
        return;
    // -1 means the list is not found yet. A match ends the search even with a negative count,
    // which becomes 0.
    int32 programs = -1;
    const int32 listCount = units->getProgramListCount();
    for (int32 i = 0; i < listCount && programs < 0; ++i) {
        ProgramListInfo list{};
        if (units->getProgramListInfo(i, list) == kResultOk && list.id == listID)
            programs = std::max(list.programCount, 0);
    }
    if (programs <= 0)
        return;
    auto& vector = presets_.GetVector();
    vector.SetSize(programs);
    for (int32 j = 0; j < programs; ++j) {
        String128 name{};
        std::string text;
        // A program whose name cannot be read still gets its preset, with an empty name.
        if (units->getProgramName(listID, j, name) == kResultOk) {
            name[127] = 0;
            text = ToUTF8(name);
        }
        // Spreads the programs evenly over the normalized range: five programs get 0, 0.25, 0.5,
        // 0.75 and 1. A single program gets 0, which avoids dividing by zero.
        const double value = programs >= 2 ? static_cast<double>(j) / (programs - 1) : 0.0;
        vector[j] = CVST3Preset(controller_, handler_, static_cast<int32_t>(programParameter.id), value, text.c_str());
    }
}

} // namespace Vexlo::Audio::VST3Host
