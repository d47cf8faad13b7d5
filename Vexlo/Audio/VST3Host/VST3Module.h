#pragma once
// Loading VST 3 modules ("Name.vst3" folders whose binary is
// Contents/x86_64-linux/Name.so), listing their audio classes and creating
// hosted plug-ins from them.
//
// A module is entered once per process, with ModuleEntry and the dlopen
// handle, and stays loaded and entered for the life of the process (its
// code may still be referenced), so ModuleExit is never called. A module
// whose ModuleEntry answers false is not entered; a later use tries again.

#include <vector>

#include "Platform/VST3/VST3Factory.h"
#include "Vexlo/Audio/VST3Host/VST3FUnknown.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/System/CodeModuleBundle.h"

namespace Vexlo::Audio::VST3Host {

class CVST3PluginAdapter;

struct CVST3ClassEntry
{
    Platform::VST3::FUID classID;
    Core::CCharString name;
};

// The user's folder, "~/.vst3" with the home folder filled in.
Core::CCharString GetDefaultPluginsFolder();
// Every folder searched for modules: the user's, then "/usr/lib/vst3" and
// "/usr/local/lib/vst3".
std::vector<Core::CCharString> GetPluginsFolders();
// "vst3", without the dot.
const char* GetPluginFileExtension();

// The classes of category "Audio Module Class", in the factory's order.
// Empty when the module cannot be loaded or entered, has no factory or no
// such class; errorText (may be null) then says why.
std::vector<CVST3ClassEntry> ListPluginsInModule(const char* modulePath, Core::CCharString* errorText = nullptr);

// A new adapter that the caller owns, or null with the reason in errorText
// (may be null).
CVST3PluginAdapter* CreatePlugin(const char* modulePath, const Platform::VST3::FUID& classID,
                                 Core::CCharString* errorText = nullptr);

// The class ID as stored: 32 upper-case hexadecimal digits.
Core::CCharString ClassIDToText(const Platform::VST3::FUID& classID);
// Exactly 32 hexadecimal digits; false (classID unchanged) otherwise.
bool ClassIDFromText(const char* text, Platform::VST3::FUID& classID);

// The plug-in category number of a class's sub-categories text: the first
// known prefix wins.
int32_t CategoryFromSubCategories(const char* subCategories);

// One entered module and its factory, for the listing and the loader.
class CVST3Module
{
public:
    CVST3Module() = default;
    CVST3Module(const CVST3Module&) = delete;
    CVST3Module& operator=(const CVST3Module&) = delete;

    // Loads and enters the module and takes its factory. False with the
    // reason in errorText.
    bool Open(const char* modulePath, Core::CCharString* errorText);
    Platform::VST3::IPluginFactory* GetFactory() const { return factory_.Get(); }
    System::CBundle* GetBundle() const { return bundle_; }
    // Hands the bundle reference to the caller (an adapter keeps it).
    System::CBundle* TakeBundle()
    {
        System::CBundle* bundle = bundle_;
        bundle_ = nullptr;
        return bundle;
    }
    // Releases the factory and the bundle reference; the module stays
    // entered.
    void Close();
    ~CVST3Module() { Close(); }

private:
    System::CBundle* bundle_ = nullptr;
    TVST3Ptr<Platform::VST3::IPluginFactory> factory_;
};

} // namespace Vexlo::Audio::VST3Host
