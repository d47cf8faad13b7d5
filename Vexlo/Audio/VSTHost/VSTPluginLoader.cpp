/*
 * Turns a file path into either a list of the plug-ins inside it or a running adapter. Both ways
 * share OpenModule, which checks the file, loads it and finds the entry function, and CallEntry,
 * which runs that function with the host callback. Listing closes its effect and releases the
 * module before it returns, while LoadPlugin hands both to the new adapter. Each failure after
 * loading releases the module and puts the reason in errorText.
 */
#include "Vexlo/Audio/VSTHost/VSTPluginLoader.h"

#include <cstring>
#include <sys/stat.h>

#include "Vexlo/Audio/DSP/IOConfiguration.h"
#include "Vexlo/Audio/DSP/ProcessorIOMap.h"
#include "Vexlo/Audio/VSTHost/VSTDispatch.h"
#include "Vexlo/Audio/VSTHost/VSTHostCallback.h"
#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"
#include "Vexlo/System/CodeModuleBundle.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

// A shell that never ends its list must not hang the listing.
constexpr int kMaxShellEntries = 4096;
constexpr int kShellNameSize = 128;

// Both strings may be null: no errorText means no message, and a null path is shown as empty.
void Fail(Core::CCharString* errorText, const char* path, const char* reason)
{
    if (errorText)
        errorText->Format("Cannot load the VST 2 plug-in '%s': %s", path ? path : "", reason);
}

// stat follows symbolic links, so a link to a regular file passes. The length test keeps the
// subtraction inside the string and refuses a path that is just ".so"; the comparison is
// case-sensitive, so "a.SO" is refused too.
bool IsPluginFile(const char* path)
{
    struct stat status{};
    if (!path || stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const size_t length = std::strlen(path);
    return length > 3 && std::strcmp(path + length - 3, ".so") == 0;
}

Core::CCharString BaseNameOf(const char* path)
{
    // GetBaseName hands over an array, which is freed here once the string has been made from it.
    char* name = System::CFilePath(path).GetBaseName();
    Core::CCharString text(name);
    delete[] name;
    return text;
}

// The loaded module and its entry point; null with errorText set when the
// path is no plug-in.
EntryFunction OpenModule(const char* path, System::CBundle*& bundle, Core::CCharString* errorText)
{
    // On return bundle is non-null exactly when the entry function is, so callers have nothing to
    // release after a null result.
    bundle = nullptr;
    if (!IsPluginFile(path)) {
        Fail(errorText, path, "not a plug-in file (a regular file ending in \".so\")");
        return nullptr;
    }
    Core::CCharString reason;
    bundle = System::LoadBundle(path, &reason);
    if (!bundle) {
        Fail(errorText, path, reason.GetString());
        return nullptr;
    }
    System::BundleFunction entry = System::GetBundleFunction(bundle, "VSTPluginMain");
    if (!entry)
        entry = System::GetBundleFunction(bundle, "main");
    if (!entry) {
        Fail(errorText, path, "it exports neither \"VSTPluginMain\" nor \"main\"");
        System::ReleaseBundle(bundle);
        bundle = nullptr;
        return nullptr;
    }
    return reinterpret_cast<EntryFunction>(entry);
}

AEffect* CallEntry(EntryFunction entry, int32_t shellPluginID)
{
    // Stays alive until the entry function has returned, so it also covers the callbacks a plug-in
    // makes from inside that function.
    CEntryPointCall call(shellPluginID);
    return entry(&HostCallback);
}

// Why an effect record cannot be hosted, or null when it can.
const char* CheckEffect(const AEffect* effect)
{
    // The magic number is tested first because the other fields mean nothing in a record that is
    // not an effect.
    if (effect->magic != kEffectMagic || !effect->dispatcher)
        return "its effect record is not a VST 2 effect";
    if (!effect->processReplacing)
        return "it has no processing function (processReplacing)";
    if (!effect->getParameter || !effect->setParameter)
        return "it has no parameter functions";
    // A count equal to kMaxIOMapChannels still passes, and so does zero on either side.
    if (effect->numInputs < 0 || effect->numOutputs < 0 || effect->numInputs > DSP::kMaxIOMapChannels ||
        effect->numOutputs > DSP::kMaxIOMapChannels)
        return "it reports an impossible number of channels";
    if (effect->numParams < 0 || effect->numPrograms < 0)
        return "it reports a negative number of parameters or programs";
    return nullptr;
}

} // namespace

std::vector<CVSTBundleEntry> ListPluginsInBundle(const char* bundlePath, Core::CCharString* errorText)
{
    std::vector<CVSTBundleEntry> entries;
    System::CBundle* bundle = nullptr;
    EntryFunction entry = OpenModule(bundlePath, bundle, errorText);
    if (!entry)
        return entries;
    // ID 0 asks a shell for itself rather than for one of its sub-plug-ins, which is what makes
    // the listing below possible.
    AEffect* effect = CallEntry(entry, 0);
    if (!effect || effect->magic != kEffectMagic || !effect->dispatcher) {
        Fail(errorText, bundlePath, effect ? "its effect record is not a VST 2 effect" : "its entry point returned no effect");
        System::ReleaseBundle(bundle);
        return entries;
    }
    effect->resvd2 = 0;
    // No adapter exists during a listing, so FromEffect has to give null for callbacks from this
    // effect.
    effect->resvd1 = 0;
    if (Dispatch(effect, effGetPlugCategory) == kPlugCategShell) {
        char name[kShellNameSize];
        for (int i = 0; i < kMaxShellEntries; ++i) {
            // Cleared each round, so a sub-plug-in that writes no name gets an empty one and not
            // the name before it.
            std::memset(name, 0, sizeof(name));
            const intptr_t id = Dispatch(effect, effShellGetNextPlugin, 0, 0, name);
            if (id == 0)
                break;
            // Ends the text at 127 characters at the latest, even if the plug-in filled the whole
            // buffer.
            name[sizeof(name) - 1] = 0;
            entries.push_back({static_cast<int32_t>(id), Core::CCharString(name)});
        }
    } else {
        Dispatch(effect, effOpen);
        entries.push_back({0, BaseNameOf(bundlePath)});
    }
    // The dispatcher is code inside the module, so closing has to come before the release.
    Dispatch(effect, effClose);
    System::ReleaseBundle(bundle);
    return entries;
}

CVSTPluginAdapter* LoadPlugin(const char* bundlePath, int32_t uniqueID, Core::CCharString* errorText)
{
    System::CBundle* bundle = nullptr;
    EntryFunction entry = OpenModule(bundlePath, bundle, errorText);
    if (!entry)
        return nullptr;
    AEffect* effect = CallEntry(entry, uniqueID);
    if (!effect) {
        Fail(errorText, bundlePath, "its entry point returned no effect");
        System::ReleaseBundle(bundle);
        return nullptr;
    }
    if (const char* fault = CheckEffect(effect)) {
        Fail(errorText, bundlePath, fault);
        // A record that is an effect is given back to its plug-in.
        if (effect->magic == kEffectMagic && effect->dispatcher) {
            effect->resvd1 = 0;
            Dispatch(effect, effClose);
        }
        System::ReleaseBundle(bundle);
        return nullptr;
    }
    // The adapter now owns effect and bundle, so neither is released here. The temporary name
    // lives until the constructor has returned.
    return new CVSTPluginAdapter(effect, bundle, BaseNameOf(bundlePath).GetString());
}

} // namespace Vexlo::Audio::VSTHost
