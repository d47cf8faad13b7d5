#pragma once
// The one host callback every hosted VST 2 plug-in is given. It runs on
// whatever thread the plug-in calls from and finds the plug-in's adapter
// through the effect record.

#include <cstdint>

#include "Platform/VST2/VSTEffect.h"

namespace Vexlo::Audio::VSTHost {

intptr_t HostCallback(Platform::VST2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt);

// How we name ourselves to hosted plug-ins (build settings
// VEXLO_VST2_HOST_VENDOR and VEXLO_VST2_HOST_PRODUCT).
const char* GetHostVendorText();
const char* GetHostProductText();

// Set around each call of a module's entry point, on the loading thread:
// the sub-plug-in a shell is to build (audioMasterCurrentId), and the fact
// that the new effect's host fields are not ours yet.
class CEntryPointCall
{
public:
    explicit CEntryPointCall(int32_t shellPluginID);
    ~CEntryPointCall();
    CEntryPointCall(const CEntryPointCall&) = delete;
    CEntryPointCall& operator=(const CEntryPointCall&) = delete;
};

} // namespace Vexlo::Audio::VSTHost
