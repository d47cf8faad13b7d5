#include "Vexlo/Audio/AUHost/AUEditorAdapter.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

bool CAUEditorAdapter::UnitHasView(AudioUnit unit)
{
    uint32_t size = 0;
    if (AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &size, nullptr) !=
            noErr ||
        size == 0)
        return false;
    AudioUnitCocoaViewInfo info{};
    uint32_t read = sizeof(info);
    // Only the first class name fits; enough to know that one exists.
    return AudioUnitGetProperty(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &read) == noErr;
}

CAUEditorAdapter::~CAUEditorAdapter()
{
    Close();
}

bool CAUEditorAdapter::Open(void* parentView)
{
    Close();
    parent_ = parentView;
    // The view's bundle and classes belong to another windowing system;
    // nothing of it can be loaded here.
    return false;
}

void CAUEditorAdapter::Close()
{
    parent_ = nullptr;
    if (size_.width != 0 || size_.height != 0)
        SetSize(Core::C2DSize());
}

void CAUEditorAdapter::SetSize(const Core::C2DSize& size)
{
    size_ = size;
    sizeChanged_.Notify();
}

} // namespace Vexlo::Audio::AUHost
