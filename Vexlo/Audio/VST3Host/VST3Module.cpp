/*
 * Loads VST 3 modules, lists the audio classes they offer and supplies the folder, class ID and
 * category helpers that go with them. Opening keeps a fixed order: load the bundle, enter it, then
 * ask it for its factory; a step that fails writes its reason and leaves the module object closed.
 * The handles of entered modules form one set for the whole process, so opening a module again
 * skips its entry function.
 */
#include "Vexlo/Audio/VST3Host/VST3Module.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "Vexlo/Audio/Plugin/PluginCategory.h"
#include "Vexlo/System/FileSystem.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

namespace {

// Modules entered so far, by their dlopen handle: entered once, never left.
std::mutex& EnteredLock()
{
    // Allocated and never deleted, so the mutex stays usable while static objects are destroyed at
    // exit; the set below is kept the same way.
    static std::mutex* lock = new std::mutex();
    return *lock;
}

std::set<void*>& EnteredModules()
{
    static std::set<void*>* modules = new std::set<void*>();
    return *modules;
}

void Fail(Core::CCharString* errorText, const char* path, const char* reason)
{
    if (errorText)
        errorText->Format("Cannot load the VST 3 module '%s': %s", path ? path : "", reason);
}

bool Enter(System::CBundle* bundle)
{
    void* handle = System::GetBundleHandle(bundle);
    // Held across the entry call, so a second thread opening the same module waits and cannot run
    // its entry function twice.
    std::lock_guard<std::mutex> guard(EnteredLock());
    if (EnteredModules().count(handle))
        return true;
    auto entry = reinterpret_cast<ModuleEntryFunction>(System::GetBundleFunction(bundle, kModuleEntryName));
    // A module without an entry function needs none.
    if (entry && !entry(handle))
        return false;
    EnteredModules().insert(handle);
    return true;
}

} // namespace

bool CVST3Module::Open(const char* modulePath, Core::CCharString* errorText)
{
    // Lets one object open several modules in turn; otherwise the previous bundle reference would
    // be overwritten and lost.
    Close();
    if (!modulePath || !*modulePath) {
        Fail(errorText, modulePath, "no module path given");
        return false;
    }
    Core::CCharString reason;
    bundle_ = System::LoadBundle(modulePath, &reason);
    if (!bundle_) {
        Fail(errorText, modulePath, reason.GetString());
        return false;
    }
    if (!Enter(bundle_)) {
        Fail(errorText, modulePath, "its ModuleEntry failed");
        Close();
        return false;
    }
    auto getFactory = reinterpret_cast<GetFactoryFunction>(System::GetBundleFunction(bundle_, kGetFactoryName));
    if (!getFactory) {
        Fail(errorText, modulePath, "it does not export GetPluginFactory");
        Close();
        return false;
    }
    factory_ = TVST3Ptr<IPluginFactory>(getFactory());
    if (!factory_) {
        Fail(errorText, modulePath, "it gives no plug-in factory");
        Close();
        return false;
    }
    return true;
}

void CVST3Module::Close()
{
    // The factory's code lives in the module, so its reference goes before the bundle's. After
    // TakeBundle bundle_ is null and the caller's reference is left alone.
    factory_.Reset();
    System::ReleaseBundle(bundle_);
    bundle_ = nullptr;
}

Core::CCharString GetDefaultPluginsFolder()
{
    // "/home/user" gives "/home/user/.vst3"; an unset or empty HOME gives "/.vst3".
    const char* home = std::getenv("HOME");
    Core::CCharString folder(home && *home ? home : "");
    folder.AppendText("/.vst3");
    return folder;
}

std::vector<Core::CCharString> GetPluginsFolders()
{
    return {GetDefaultPluginsFolder(), Core::CCharString("/usr/lib/vst3"), Core::CCharString("/usr/local/lib/vst3")};
}

const char* GetPluginFileExtension()
{
    return "vst3";
}

Core::CCharString ClassIDToText(const FUID& classID)
{
    char text[33];
    classID.ToString(text);
    return Core::CCharString(text);
}

bool ClassIDFromText(const char* text, FUID& classID)
{
    return classID.FromString(text);
}

int32_t CategoryFromSubCategories(const char* subCategories)
{
    struct Row
    {
        const char* prefix;
        int32_t category;
    };
    // Tried from top to bottom, so the bare "Fx" must stay last: "Fx|Delay|Stereo" stops at the
    // Delay row, while "Fx|EQ" matches no longer prefix and becomes a plain effect.
    static constexpr Row kRows[] = {
        {"Fx|Analyzer", Plugin::kPluginCategoryAnalyzer},
        {"Fx|Dynamics", Plugin::kPluginCategoryDynamics},
        {"Fx|Filter", Plugin::kPluginCategoryFilter},
        {"Fx|Distortion", Plugin::kPluginCategoryDistortion},
        {"Fx|Delay", Plugin::kPluginCategoryDelay},
        {"Fx|Reverb", Plugin::kPluginCategoryReverb},
        {"Fx|Modulation", Plugin::kPluginCategoryModulation},
        {"Instrument", Plugin::kPluginCategoryInstrument},
        {"Fx|Generator", Plugin::kPluginCategoryGenerator},
        {"Fx", Plugin::kPluginCategoryEffect},
    };
    if (subCategories)
        for (const Row& row : kRows)
            if (std::strncmp(subCategories, row.prefix, std::strlen(row.prefix)) == 0)
                return row.category;
    // Reached by null text and by text that starts with none of the prefixes; the comparison is
    // case-sensitive.
    return Plugin::kPluginCategoryOther;
}

std::vector<CVST3ClassEntry> ListPluginsInModule(const char* modulePath, Core::CCharString* errorText)
{
    std::vector<CVST3ClassEntry> entries;
    CVST3Module module;
    if (!module.Open(modulePath, errorText))
        return entries;
    IPluginFactory* factory = module.GetFactory();
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) != kResultOk)
            continue;
        // A name may fill its fixed array to the last byte; the forced zeros keep the string reads
        // below inside the arrays.
        info.category[sizeof(info.category) - 1] = 0;
        info.name[sizeof(info.name) - 1] = 0;
        if (std::strcmp(info.category, kVstAudioEffectClass) == 0)
            entries.push_back({FUID::FromTUID(info.cid), Core::CCharString(info.name)});
    }
    if (entries.empty())
        Fail(errorText, modulePath, "its factory has no audio class");
    return entries;
}

} // namespace Vexlo::Audio::VST3Host
