/*
 * Hosts a plug-in's editor view: it attaches the view to a parent window, follows its size and
 * serves its descriptors and timers from the GUI run loop. Each registration is a command which
 * the loop executes and which calls the plug-in's handler. Open takes the loop before attaching,
 * and Close lets the view leave before it ends what is still registered. Ended registrations pass
 * through a retired list, because a handler may unregister itself while it runs.
 */
#include "Vexlo/Audio/VST3Host/VST3EditorAdapter.h"

#include <algorithm>
#include <climits>

#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

// One descriptor or timer a plug-in registered; holds a reference to its
// handler while registered.
class CVST3EditorAdapter::CRegistration : public Core::ICommand
{
public:
    CRegistration(CVST3EditorAdapter& owner, FUnknown* handler, bool timer, int fd)
        : owner_(owner), handler_(handler), timer_(timer), fd_(fd)
    {
        // Keeps the handler alive for as long as the loop may call it, even if the plug-in drops
        // its own reference.
        handler_->addRef();
    }
    ~CRegistration() override
    {
        if (handler_)
            handler_->release();
    }

    void Execute() override
    {
        // Counts nested runs too: a handler may cause another registration to execute before it
        // returns.
        ++owner_.running_;
        if (timer_)
            static_cast<Linux::ITimerHandler*>(handler_)->onTimer();
        else
            static_cast<Linux::IEventHandler*>(handler_)->onFDIsSet(fd_);
        // Freeing may destroy this very registration, so nothing of it may be touched afterwards.
        if (--owner_.running_ == 0)
            owner_.FreeRetired();
    }

    FUnknown* GetHandler() const { return handler_; }
    bool IsTimer() const { return timer_; }
    int GetDescriptor() const { return fd_; }

private:
    CVST3EditorAdapter& owner_;
    // Held as the common base; timer_ tells Execute which interface to cast it back to.
    FUnknown* handler_;
    bool timer_;
    int fd_;
};

CVST3EditorAdapter::CVST3EditorAdapter(IPlugView* view)
{
    if (view) {
        // TVST3Ptr takes over a reference without adding one, so ours is added first.
        view->addRef();
        view_ = TVST3Ptr<IPlugView>(view);
        view_->setFrame(static_cast<IPlugFrame*>(this));
    }
}

CVST3EditorAdapter::~CVST3EditorAdapter()
{
    Detach();
    FreeRetired();
}

bool CVST3EditorAdapter::SupportsOurPlatform(IPlugView* view)
{
    return view && view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) == kResultOk;
}

tresult CVST3EditorAdapter::queryInterface(const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    void* face = nullptr;
    if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid))
        face = static_cast<IPlugFrame*>(this);
    else if (Linux::IRunLoop::iid.Matches(iid))
        face = static_cast<Linux::IRunLoop*>(this);
    *object = face;
    if (!face)
        return kNoInterface;
    AddReference();
    return kResultOk;
}

tresult CVST3EditorAdapter::resizeView(IPlugView* view, ViewRect* newSize)
{
    // A null view is refused by itself, since it would equal view_ after Detach.
    if (!view || view != view_.Get() || !newSize)
        return kInvalidArgument;
    // Only the extent counts, not the position: left 10, right 410, top 20, bottom 320 give 400 by
    // 300.
    SetSize(Core::C2DSize(newSize->right - newSize->left, newSize->bottom - newSize->top));
    return kResultOk;
}

bool CVST3EditorAdapter::Open(void* parentView)
{
    // Also false for a missing view, so an Open after Detach ends here.
    if (!SupportsOurPlatform(view_.Get()))
        return false;
    Close();
    parent_ = parentView;
    open_ = true;
    // Our GUI thread's loop serves what the editor registers from now on.
    loop_ = GUI::CX11RunLoop::GetCurrent();
    ReadViewSize();
    const tresult attached = view_->attached(parentView, kPlatformTypeX11EmbedWindowID);
    // Many editors know their size only once they are attached.
    ReadViewSize();
    return attached == kResultOk;
}

void CVST3EditorAdapter::Close()
{
    // Called while the registrations still stand, so that the view can end its own in the usual
    // way.
    if (open_ && view_)
        view_->removed();
    open_ = false;
    parent_ = nullptr;
    // An editor that forgot its registrations must not be called after it
    // went.
    UnregisterAll();
    // Back to zero, so reopening at the same size as before still notifies the listeners.
    SetSize(Core::C2DSize(0, 0));
}

void CVST3EditorAdapter::Detach()
{
    Close();
    // The view must let go of its frame before our reference to it is dropped.
    if (view_)
        view_->setFrame(nullptr);
    view_.Reset();
    // Catches what the view registered since Close; it must precede the loop's reset, as
    // Unregister reaches the loop only through loop_.
    UnregisterAll();
    loop_.reset();
}

void CVST3EditorAdapter::ReadViewSize()
{
    ViewRect rect{0, 0, 0, 0};
    if (view_ && view_->getSize(&rect) == kResultOk)
        SetSize(Core::C2DSize(rect.right - rect.left, rect.bottom - rect.top));
}

void CVST3EditorAdapter::SetSize(const Core::C2DSize& size)
{
    // Open reads the size twice; an unchanged second reading stays silent here.
    if (!size.IsDifferentFrom(size_))
        return;
    size_ = size;
    sizeChanged_.Notify();
}

GUI::CX11RunLoop* CVST3EditorAdapter::RunLoop()
{
    // A view may register before Open has run, for instance from within setFrame.
    if (!loop_)
        loop_ = GUI::CX11RunLoop::GetCurrent();
    return loop_.get();
}

tresult CVST3EditorAdapter::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    auto registration = std::make_unique<CRegistration>(*this, handler, false, fd);
    // The loop gets a bare pointer; registrations_ owns the object and keeps its address stable.
    RunLoop()->AddDescriptor(fd, registration.get());
    registrations_.push_back(std::move(registration));
    return kResultOk;
}

tresult CVST3EditorAdapter::unregisterEventHandler(Linux::IEventHandler* handler)
{
    if (!handler)
        return kInvalidArgument;
    Unregister(handler, false);
    return kResultOk;
}

tresult CVST3EditorAdapter::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler)
        return kInvalidArgument;
    auto registration = std::make_unique<CRegistration>(*this, handler, true, -1);
    // An interval of 0 becomes 1 ms, and one beyond INT_MAX is cut to it before the narrowing
    // cast.
    const int period = static_cast<int>(std::clamp<Linux::TimerInterval>(milliseconds, 1, INT_MAX));
    RunLoop()->ScheduleTimer(registration.get(), period);
    registrations_.push_back(std::move(registration));
    return kResultOk;
}

tresult CVST3EditorAdapter::unregisterTimer(Linux::ITimerHandler* handler)
{
    if (!handler)
        return kInvalidArgument;
    Unregister(handler, true);
    return kResultOk;
}

// Ends every registration of this handler and kind, so a handler watching two descriptors loses
// both at once.
void CVST3EditorAdapter::Unregister(FUnknown* handler, bool timer)
{
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        if ((*it)->GetHandler() == handler && (*it)->IsTimer() == timer) {
            if (loop_) {
                if (timer)
                    loop_->UnscheduleTimer(it->get());
                else
                    loop_->RemoveDescriptor((*it)->GetDescriptor());
            }
            // Moved rather than destroyed, since the call may come from this registration's own
            // Execute.
            retired_.push_back(std::move(*it));
            it = registrations_.erase(it);
        } else {
            ++it;
        }
    }
    if (running_ == 0)
        FreeRetired();
}

void CVST3EditorAdapter::UnregisterAll()
{
    while (!registrations_.empty()) {
        CRegistration& last = *registrations_.back();
        // Removes at least the last entry each time, so the loop comes to an end.
        Unregister(last.GetHandler(), last.IsTimer());
    }
}

void CVST3EditorAdapter::FreeRetired()
{
    retired_.clear();
}

} // namespace Vexlo::Audio::VST3Host
