/*
 * Answers the requests a hosted plug-in makes of its host, by opcode. HostCallback finds the
 * adapter through the effect record and, once that adapter is ready, passes parameter edits, time,
 * MIDI and window sizes on to its processor, parameters or editor; until then such requests get a
 * default or do nothing. CEntryPointCall publishes the shell id and the loading thread in two
 * shared atomics for the length of an entry point call, and AdapterOf and audioMasterCurrentId
 * read them.
 */
#include "Vexlo/Audio/VSTHost/VSTHostCallback.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"

#ifndef VEXLO_VST2_HOST_VENDOR
#define VEXLO_VST2_HOST_VENDOR "QX Braidmont"
#endif
#ifndef VEXLO_VST2_HOST_PRODUCT
#define VEXLO_VST2_HOST_PRODUCT "QX Braidmont"
#endif

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

constexpr intptr_t kHostVersion = 2400;
constexpr intptr_t kHostVendorVersion = 1000;
constexpr intptr_t kDefaultSampleRate = 44100;
constexpr intptr_t kDefaultBlockSize = 512;
// Texts we hand to a plug-in fit the shortest buffer the interface allows.
constexpr size_t kMaxHostText = 63;

// One slot each for all callers, so entry point calls must not overlap: a second would replace the
// first's values, and whichever ended first would clear both.
std::atomic<int32_t> currentShellPluginID{0};
std::atomic<std::thread::id> loadingThread{};

intptr_t CopyHostText(void* ptr, const char* text)
{
    if (!ptr)
        return 0;
    // Longer texts are cut: of 70 characters 63 are kept, and with the ending zero ptr needs room
    // for 64 bytes.
    const size_t length = std::min(std::strlen(text), kMaxHostText);
    std::memcpy(ptr, text, length);
    static_cast<char*>(ptr)[length] = 0;
    return 0;
}

bool HostCanDo(const char* text)
{
    static constexpr const char* kSupported[] = {"sendVstEvents",    "sendVstMidiEvent", "receiveVstMidiEvent",
                                                 "receiveVstEvents", "shellCategory",    "sendVstTimeInfo"};
    for (const char* supported : kSupported)
        if (std::strcmp(text, supported) == 0)
            return true;
    return false;
}

// The adapter while it answers for its plug-in: none while the entry point
// still builds the effect (its host fields may hold anything then), during
// listing, or once destruction began.
CVSTPluginAdapter* AdapterOf(AEffect* effect)
{
    // Only the loading thread is turned away, so plug-ins calling from other threads still reach
    // their adapters. Relaxed order is enough: a thread has to recognise only its own id, which it
    // stored itself.
    if (!effect || loadingThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
        return nullptr;
    return CVSTPluginAdapter::FromEffect(effect);
}

CVSTHostParamAdapter* ParamOf(CVSTPluginAdapter* adapter, int32_t index)
{
    CVSTHostParamsAdapter& params = adapter->GetVSTProcessor().GetParamsAdapter();
    // The index comes from the plug-in. With 10 parameters, -1 and 10 both give null, and the
    // callers then do nothing.
    return index >= 0 && index < params.GetCount() ? &params.GetParam(index) : nullptr;
}

intptr_t SampleRateOf(CVSTPluginAdapter* adapter)
{
    const float rate = static_cast<float>(adapter->GetVSTProcessor().GetSampleRate());
    // NaN, infinity, zero, negative rates and those from 1e9 up fall back to the default. The
    // check comes before the cast, as converting a float outside the integer's range is undefined.
    // Fractions are dropped: 22050.5 gives 22050.
    return std::isfinite(rate) && rate > 0.0f && rate < 1e9f ? static_cast<intptr_t>(rate) : kDefaultSampleRate;
}

} // namespace

const char* GetHostVendorText()
{
    return VEXLO_VST2_HOST_VENDOR;
}

const char* GetHostProductText()
{
    return VEXLO_VST2_HOST_PRODUCT;
}

CEntryPointCall::CEntryPointCall(int32_t shellPluginID)
{
    currentShellPluginID = shellPluginID;
    loadingThread = std::this_thread::get_id();
}

CEntryPointCall::~CEntryPointCall()
{
    // A default id matches no running thread, so AdapterOf serves every thread again.
    loadingThread = std::thread::id();
    currentShellPluginID = 0;
}

intptr_t HostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float)
{
    CVSTPluginAdapter* adapter = AdapterOf(effect);
    const bool ready = adapter && adapter->IsReady();
    switch (opcode) {
    case audioMasterAutomate:
        if (CVSTHostParamAdapter* param = ready ? ParamOf(adapter, index) : nullptr)
            param->OnAutomate();
        return 0;
    case audioMasterVersion:
        return kHostVersion;
    case audioMasterCurrentId:
        // Zero outside an entry point call.
        return currentShellPluginID;
    case audioMasterGetTime:
        return ready ? reinterpret_cast<intptr_t>(adapter->GetVSTProcessor().RequestTimeInfo()) : 0;
    case audioMasterProcessEvents:
        return ready && adapter->GetVSTProcessor().SendMIDIOutput(static_cast<const VstEvents*>(ptr)) ? 1 : 0;
    case audioMasterSizeWindow:
        if (CVSTEditorAdapter* editor = ready ? adapter->GetVSTEditor() : nullptr) {
            editor->StopPollingSize();
            // The width arrives in index, the height in value.
            editor->TakeSize(index, static_cast<int32_t>(value));
        }
        return 1;
    case audioMasterGetSampleRate:
        return ready ? SampleRateOf(adapter) : kDefaultSampleRate;
    case audioMasterGetBlockSize:
        return ready ? adapter->GetVSTProcessor().GetBlockSize() : kDefaultBlockSize;
    case audioMasterGetVendorString:
        return CopyHostText(ptr, GetHostVendorText());
    case audioMasterGetProductString:
        return CopyHostText(ptr, GetHostProductText());
    case audioMasterGetVendorVersion:
        return kHostVendorVersion;
    case audioMasterCanDo: {
        const char* text = static_cast<const char*>(ptr);
        if (!text)
            return 0;
        // Kept out of kSupported because the question itself has an effect: it ends the polling of
        // the editor's size.
        if (std::strcmp(text, "sizeWindow") == 0) {
            if (CVSTEditorAdapter* editor = ready ? adapter->GetVSTEditor() : nullptr)
                editor->StopPollingSize();
            return 1;
        }
        return HostCanDo(text) ? 1 : 0;
    }
    case audioMasterGetLanguage:
        return kVstLangEnglish;
    case audioMasterBeginEdit:
        if (CVSTHostParamAdapter* param = ready ? ParamOf(adapter, index) : nullptr)
            param->OnBeginEdit();
        return 0;
    case audioMasterEndEdit:
        if (CVSTHostParamAdapter* param = ready ? ParamOf(adapter, index) : nullptr)
            param->OnEndEdit();
        return 0;
    default:
        return 0;
    }
}

} // namespace Vexlo::Audio::VSTHost
