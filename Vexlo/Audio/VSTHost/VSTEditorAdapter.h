#pragma once
// The editor of a hosted VST 2 plug-in, embedded in a window we give it (on
// Linux an X11 window, its id passed as the parent pointer). GUI thread only.
//
// Until the plug-in shows that it reports size changes itself (it asks for
// "sizeWindow" or calls audioMasterSizeWindow), its rectangle is polled at
// every Idle.

#include "Platform/VST2/VSTEffect.h"
#include "Vexlo/Audio/Plugin/IPluginEditor.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::Audio::VSTHost {

class CVSTEditorAdapter : public Plugin::IPluginEditor
{
public:
    explicit CVSTEditorAdapter(Platform::VST2::AEffect* effect) : effect_(effect) {}
    CVSTEditorAdapter(const CVSTEditorAdapter&) = delete;
    CVSTEditorAdapter& operator=(const CVSTEditorAdapter&) = delete;
    ~CVSTEditorAdapter() override;

    Core::C2DSize GetSize() const override { return size_; }
    Core::IEventProvider& GetSizeChangedEvent() const override { return sizeChanged_; }
    bool Open(void* parentView) override;
    void Close() override;
    void Idle() override;

    // For the host callback.
    void StopPollingSize() { pollSize_ = false; }
    void TakeSize(int32_t width, int32_t height);

    bool IsOpen() const { return parent_ != nullptr; }

private:
    void UpdateSize();
    void SetSize(const Core::C2DSize& size);

    bool pollSize_ = true;
    Platform::VST2::AEffect* effect_;
    mutable Core::CEventProvider sizeChanged_;
    Core::C2DSize size_;
    void* parent_ = nullptr;
};

} // namespace Vexlo::Audio::VSTHost
