#pragma once
// The editor of a hosted Audio Unit that describes a view of its own. On
// this system no unit view can be made (the view description names classes
// of another windowing system), so Open answers false and the caller shows
// its generic editor instead; the adapter still follows the interface's
// life cycle: closing forgets the view and reports a size of 0 x 0. GUI
// thread only.

#include "Platform/AudioUnit/AudioComponent.h"
#include "Vexlo/Audio/Plugin/IPluginEditor.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::Audio::AUHost {

class CAUEditorAdapter : public Plugin::IPluginEditor
{
public:
    explicit CAUEditorAdapter(Platform::AudioUnit::AudioUnit unit) : unit_(unit) {}
    CAUEditorAdapter(const CAUEditorAdapter&) = delete;
    CAUEditorAdapter& operator=(const CAUEditorAdapter&) = delete;
    ~CAUEditorAdapter() override;

    // Whether the unit describes a view (the adapter makes an editor only
    // then).
    static bool UnitHasView(Platform::AudioUnit::AudioUnit unit);

    Core::C2DSize GetSize() const override { return size_; }
    Core::IEventProvider& GetSizeChangedEvent() const override { return sizeChanged_; }
    bool Open(void* parentView) override;
    void Close() override;
    void Idle() override {}

private:
    void SetSize(const Core::C2DSize& size);

    Platform::AudioUnit::AudioUnit unit_;
    mutable Core::CEventProvider sizeChanged_;
    Core::C2DSize size_;
    void* parent_ = nullptr;
};

} // namespace Vexlo::Audio::AUHost
