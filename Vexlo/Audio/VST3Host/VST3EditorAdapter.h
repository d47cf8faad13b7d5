#pragma once
// The editor of a hosted VST 3 plug-in: its view, embedded in an X11 window
// we give it ("X11EmbedWindowID", the window id passed as the parent
// pointer), and at the same time the view's frame. The frame also offers the
// Linux run loop, so that the editor's descriptors and timers are served by
// the run loop of the GUI thread that opened it. GUI thread only.
//
// Reference-counted: the plug-in adapter holds one reference, the view may
// hold more through its frame.

#include <memory>
#include <vector>

#include "Platform/VST3/VST3View.h"
#include "Vexlo/Audio/Plugin/IPluginEditor.h"
#include "Vexlo/Audio/VST3Host/VST3FUnknown.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {
class CX11RunLoop;
}

namespace Vexlo::Audio::VST3Host {

class CVST3EditorAdapter : public Platform::VST3::IPlugFrame,
                           public Platform::VST3::Linux::IRunLoop,
                           public Plugin::IPluginEditor,
                           public VST3FUnknown
{
public:
    // Takes a reference to the view and makes itself its frame.
    explicit CVST3EditorAdapter(Platform::VST3::IPlugView* view);

    Platform::VST3::tresult queryInterface(const Platform::VST3::TUID iid, void** object) override;
    Platform::VST3::uint32 addRef() override { return AddReference(); }
    Platform::VST3::uint32 release() override { return ReleaseReference(); }
    // For our own view: the size becomes the rectangle's.
    Platform::VST3::tresult resizeView(Platform::VST3::IPlugView* view, Platform::VST3::ViewRect* newSize) override;

    Platform::VST3::tresult registerEventHandler(Platform::VST3::Linux::IEventHandler* handler,
                                                 Platform::VST3::Linux::FileDescriptor fd) override;
    Platform::VST3::tresult unregisterEventHandler(Platform::VST3::Linux::IEventHandler* handler) override;
    Platform::VST3::tresult registerTimer(Platform::VST3::Linux::ITimerHandler* handler,
                                          Platform::VST3::Linux::TimerInterval milliseconds) override;
    Platform::VST3::tresult unregisterTimer(Platform::VST3::Linux::ITimerHandler* handler) override;

    Core::C2DSize GetSize() const override { return size_; }
    Core::IEventProvider& GetSizeChangedEvent() const override { return sizeChanged_; }
    // True when the view attached to the parent window.
    bool Open(void* parentView) override;
    void Close() override;
    void Idle() override {}

    // Before the plug-in is terminated: closes, forgets the view, ends every
    // run-loop registration.
    void Detach();
    bool IsOpen() const { return open_; }
    Platform::VST3::IPlugView* GetView() const { return view_.Get(); }

    // Whether the view embeds in an X11 window.
    static bool SupportsOurPlatform(Platform::VST3::IPlugView* view);

private:
    class CRegistration;

    ~CVST3EditorAdapter() override;
    void SetSize(const Core::C2DSize& size);
    void ReadViewSize();
    GUI::CX11RunLoop* RunLoop();
    void Unregister(Platform::VST3::FUnknown* handler, bool timer);
    void UnregisterAll();
    void FreeRetired();

    TVST3Ptr<Platform::VST3::IPlugView> view_;
    mutable Core::CEventProvider sizeChanged_;
    Core::C2DSize size_{0, 0};
    void* parent_ = nullptr;
    bool open_ = false;
    std::shared_ptr<GUI::CX11RunLoop> loop_;
    std::vector<std::unique_ptr<CRegistration>> registrations_;
    // Registrations ended while one of them runs are freed once it returns.
    std::vector<std::unique_ptr<CRegistration>> retired_;
    int running_ = 0;
};

} // namespace Vexlo::Audio::VST3Host
