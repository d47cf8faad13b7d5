/*
 * Keeps the process-wide host name under a lock and writes it out as UTF-16 when a plug-in asks.
 */
#include "Vexlo/Audio/VST3Host/VST3HostApplication.h"

#include <mutex>

#include "Platform/VST3/VST3Strings.h"

#ifndef VEXLO_VST3_HOST_NAME
#define VEXLO_VST3_HOST_NAME "QX Braidmont"
#endif

namespace Vexlo::Audio::VST3Host {

namespace {

struct CNameSetting
{
    std::mutex lock;
    Core::CCharString name{VEXLO_VST3_HOST_NAME};
};

CNameSetting& NameSetting()
{
    // Never deleted, so the name stays usable while other statics are destroyed at exit.
    static CNameSetting* setting = new CNameSetting();
    return *setting;
}

} // namespace

Core::CCharString GetHostApplicationName()
{
    CNameSetting& setting = NameSetting();
    std::lock_guard<std::mutex> guard(setting.lock);
    // The copy is made before the guard unlocks, so callers never read the shared string itself.
    return setting.name;
}

void SetHostApplicationName(const char* name)
{
    CNameSetting& setting = NameSetting();
    std::lock_guard<std::mutex> guard(setting.lock);
    // Null counts as empty text.
    setting.name.SetFromText(name ? name : "");
}

Platform::VST3::tresult CVST3HostApplication::getName(Platform::VST3::String128 name)
{
    if (!name)
        return Platform::VST3::kInvalidArgument;
    Platform::VST3::CopyToUTF16(GetHostApplicationName().GetString(), name, 128);
    return Platform::VST3::kResultOk;
}

} // namespace Vexlo::Audio::VST3Host
