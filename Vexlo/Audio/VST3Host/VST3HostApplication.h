#pragma once
// The host application object handed to a hosted plug-in's component and
// controller: it names the host and makes messages and attribute lists.

#include "Platform/VST3/VST3Utilities.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::VST3Host {

class CVST3HostApplication : public Platform::VST3::HostApplication
{
public:
    CVST3HostApplication() = default;
    ~CVST3HostApplication() override = default;

    // The setting's first 127 UTF-16 characters and a zero.
    Platform::VST3::tresult getName(Platform::VST3::String128 name) override;
};

// How the hosting layer names itself to every hosted VST 3 plug-in (the
// setting HostApplicationName; its default is a build setting).
Core::CCharString GetHostApplicationName();
void SetHostApplicationName(const char* name);

} // namespace Vexlo::Audio::VST3Host
