// Creating a hosted VST 3 plug-in from one class of a module.

#include <cstring>

#include "Platform/VST3/VST3Controller.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"
#include "Vexlo/Audio/VST3Host/VST3Module.h"
#include "Vexlo/Audio/VST3Host/VST3PluginAdapter.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

namespace {

void Fail(Core::CCharString* errorText, const char* path, const char* reason)
{
    if (errorText)
        errorText->Format("Cannot load the VST 3 plug-in '%s': %s", path ? path : "", reason);
}

// The module fills these fixed-size fields and may use every character, so the last one is
// overwritten with zero to keep string reads inside the array. The array is changed in place and
// the result points into it, so it is valid only as long as the record.
template <size_t N>
const char* Terminated(char8 (&text)[N])
{
    text[N - 1] = 0;
    return text;
}

// Looks for the class in the IPluginFactory2 records first, which carry vendor, version and
// subcategories per class. Without that interface, or when no record there has this identifier,
// the plain PClassInfo records are searched; the maker then comes from the factory as a whole, and
// version and category keep their initial values.
DSP::CFilterProductInfo GatherProductInfo(IPluginFactory* factory, const FUID& classID, const char* modulePath)
{
    DSP::CFilterProductInfo info(nullptr, nullptr, nullptr, nullptr, nullptr, Plugin::kPluginCategoryUnclassified);
    bool found = false;
    if (auto factory2 = QueryInterface<IPluginFactory2>(factory)) {
        const int32 count = factory2->countClasses();
        for (int32 i = 0; i < count && !found; ++i) {
            PClassInfo2 classInfo{};
            if (factory2->getClassInfo2(i, &classInfo) != kResultOk || FUID::FromTUID(classInfo.cid) != classID)
                continue;
            info.SetProductName(Terminated(classInfo.name));
            info.SetMakerName(Terminated(classInfo.vendor));
            // Needs the line above, which has terminated vendor in place.
            info.SetCopyright(classInfo.vendor);
            info.SetVersion(Terminated(classInfo.version));
            info.SetCategory(CategoryFromSubCategories(Terminated(classInfo.subCategories)));
            found = true;
        }
    }
    if (!found) {
        const int32 count = factory->countClasses();
        for (int32 i = 0; i < count && !found; ++i) {
            PClassInfo classInfo{};
            if (factory->getClassInfo(i, &classInfo) != kResultOk || FUID::FromTUID(classInfo.cid) != classID)
                continue;
            info.SetProductName(Terminated(classInfo.name));
            PFactoryInfo factoryInfo{};
            if (factory->getFactoryInfo(&factoryInfo) == kResultOk) {
                info.SetMakerName(Terminated(factoryInfo.vendor));
                info.SetCopyright(factoryInfo.vendor);
            }
            found = true;
        }
    }
    // Never nameless: the module's name stands in.
    if (!info.GetName()[0]) {
        // The base name arrives as an array this function owns, hence the delete[] once the name
        // has been set.
        char* name = System::CFilePath(modulePath).GetBaseName();
        info.SetProductName(name);
        delete[] name;
    }
    return info;
}

// The controller of a component that is not its own: the class it names,
// else the module's controller classes (the last one that answers wins).
// wanted tells whether the plug-in has one at all.
TVST3Ptr<IEditController> CreateController(IPluginFactory* factory, IComponent* component, bool& wanted)
{
    TVST3Ptr<IEditController> controller;
    wanted = false;
    TUID controllerID{};
    // An answer of kResultOk is not enough: the identifier must be valid too, else the component
    // counts as naming no controller and the search below decides.
    if (component->getControllerClassId(controllerID) == kResultOk && FUID::FromTUID(controllerID).IsValid()) {
        // Set before the creation is tried, so that a named controller that cannot be created is
        // still reported as missing if the search finds no other.
        wanted = true;
        factory->createInstance(controllerID, IEditController::iid.Get(), controller.Out());
    }
    if (controller)
        return controller;
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) != kResultOk ||
            std::strcmp(Terminated(info.category), kVstComponentControllerClass) != 0)
            continue;
        wanted = true;
        // A fresh pointer for each class keeps a failure from clearing an earlier success: if the
        // first and third of three controller classes can be created, the third is returned; if
        // only the first can, it stays.
        TVST3Ptr<IEditController> candidate;
        factory->createInstance(info.cid, IEditController::iid.Get(), candidate.Out());
        if (candidate)
            controller = std::move(candidate);
    }
    return controller;
}

} // namespace

// Opens the module, creates the component, checks that it processes audio, initializes it, then
// finds and initializes its controller. A failure on the way returns null, and once the
// component's initialize has been called, each failing exit calls terminate first.
CVST3PluginAdapter* CreatePlugin(const char* modulePath, const FUID& classID, Core::CCharString* errorText)
{
    // Declared before the interface pointers and therefore destroyed after them, so that on an
    // early return they release their objects while the module is still held.
    CVST3Module module;
    if (!module.Open(modulePath, errorText))
        return nullptr;
    IPluginFactory* factory = module.GetFactory();
    TVST3Ptr<IComponent> component;
    if (factory->createInstance(classID.GetTUID(), IComponent::iid.Get(), component.Out()) != kResultOk ||
        !component) {
        // Gives the pointer up without releasing it, since after a failed createInstance it need
        // not refer to a live object.
        component.Detach();
        Fail(errorText, modulePath, "the module cannot create that audio class");
        return nullptr;
    }
    // Asked before initialize, so a class that is no audio processor is dropped without a
    // terminate call.
    auto processor = QueryInterface<IAudioProcessor>(component.Get());
    if (!processor) {
        Fail(errorText, modulePath, "its component is no audio processor");
        return nullptr;
    }
    const DSP::CFilterProductInfo productInfo = GatherProductInfo(factory, classID, modulePath);
    auto host = std::make_unique<CVST3HostApplication>();
    if (component->initialize(static_cast<IHostApplication*>(host.get())) != kResultOk) {
        component->terminate();
        Fail(errorText, modulePath, "its component failed to initialize");
        return nullptr;
    }
    // When the component itself answers for IEditController, both are one object. CreateController
    // is then skipped, and the second initialize below goes to the same object.
    auto controller = QueryInterface<IEditController>(component.Get());
    const bool singleObject = static_cast<bool>(controller);
    if (!singleObject) {
        bool wanted = false;
        controller = CreateController(factory, component.Get(), wanted);
        // A plug-in with an edit controller is unusable without it: its
        // parameters, programs and editor live there.
        if (wanted && !controller) {
            component->terminate();
            Fail(errorText, modulePath, "its edit controller cannot be created");
            return nullptr;
        }
    }
    if (controller) {
        const tresult initialized = controller->initialize(static_cast<IHostApplication*>(host.get()));
        // A single object was initialized as the component already and may
        // say so; a separate controller that fails is not usable.
        if (!singleObject && initialized != kResultOk) {
            // Taken down in the reverse order of initialization, the controller before the
            // component.
            controller->terminate();
            component->terminate();
            Fail(errorText, modulePath, "its edit controller failed to initialize");
            return nullptr;
        }
    }
    // From here the adapter holds the component, processor, controller, host object and bundle;
    // Detach and release keep the local pointers from freeing them on return. The controller may
    // be null, when the plug-in names none and the module lists no controller class.
    return new CVST3PluginAdapter(component.Detach(), processor.Detach(), controller.Detach(), host.release(),
                                  module.TakeBundle(), productInfo);
}

} // namespace Vexlo::Audio::VST3Host
