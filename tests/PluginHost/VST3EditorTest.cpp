// The editor adapter of a hosted VST 3 plug-in, without a display: size,
// resizing, frame interfaces and the run loop the editor registers with.

#include <gtest/gtest.h>

#include "Platform/VST3/VST3View.h"
#include "TestSupport/FunctionCommand.h"
#include "VST3TestSupport.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

using namespace VST3HostTesting;
using namespace Platform::VST3;
using VSTHostTesting::Listener;

namespace {

// These tests drive the editor adapter through a plug-in whose recorded calls stand in for a real
// window. A test configures a plug-in with a view, opens the editor with a made-up parent, and
// then plays the plug-in's part by calling the frame that the record holds. Sizes travel from the
// view's rectangle or a resizeView call to the editor, which raises its size event. Timers
// registered through the frame's run loop tick on the current X11 run loop and end with the
// editor.
VST3TestConfig WithView()
{
    VST3TestConfig config;
    config.view = true;
    // Left, top, right and bottom: the size is the difference, 410 - 10 = 400 by 320 - 20 = 300,
    // so the offset must not leak into it.
    config.viewRect = {10, 20, 410, 320};
    return config;
}

TEST(VST3EditorTest, OpensAtThePluginsSizeAndFollowsItsResizes)
{
    auto adapter = CreateSplit(WithView());
    ASSERT_TRUE(adapter);
    auto* editor = adapter->GetEditor();
    ASSERT_NE(editor, nullptr);
    // Before Open the size is zero, although the view already has a rectangle.
    EXPECT_EQ(editor->GetSize().GetWidth(), 0);
    Listener resized(editor->GetSizeChangedEvent());
    void* parent = reinterpret_cast<void*>(uintptr_t{0x4200017});
    ASSERT_TRUE(editor->Open(parent));
    EXPECT_EQ(Record().parent, parent);
    EXPECT_EQ(editor->GetSize().GetWidth(), 400);
    EXPECT_EQ(editor->GetSize().GetHeight(), 300);
    EXPECT_EQ(resized.Count(), 1);

    IPlugFrame* frame = Record().frame;
    ASSERT_NE(frame, nullptr);
    ViewRect bigger{0, 0, 800, 600};
    EXPECT_EQ(frame->resizeView(Record().view, &bigger), kResultOk);
    // The same size again is accepted but raises no event, so the count below is 2: one from Open
    // and one from the first resize.
    EXPECT_EQ(frame->resizeView(Record().view, &bigger), kResultOk);
    EXPECT_EQ(editor->GetSize().GetWidth(), 800);
    EXPECT_EQ(editor->GetSize().GetHeight(), 600);
    EXPECT_EQ(resized.Count(), 2);
    // Another view, or no rectangle, changes nothing.
    ViewRect other{0, 0, 10, 10};
    EXPECT_EQ(frame->resizeView(nullptr, &other), kInvalidArgument);
    EXPECT_EQ(frame->resizeView(Record().view, nullptr), kInvalidArgument);
    EXPECT_EQ(editor->GetSize().GetWidth(), 800);

    editor->Close();
    EXPECT_EQ(Record().removes, 1);
    EXPECT_EQ(editor->GetSize().GetWidth(), 0);
    // A second Close must not call removed on the view again.
    editor->Close();
    EXPECT_EQ(Record().removes, 1);
}

TEST(VST3EditorTest, TheFrameAnswersItsFacesOnly)
{
    auto adapter = CreateSplit(WithView());
    ASSERT_TRUE(adapter);
    // Open has not been called here, so the frame has to reach the view while the adapter is being
    // created.
    IPlugFrame* frame = Record().frame;
    ASSERT_NE(frame, nullptr);
    void* object = nullptr;
    EXPECT_EQ(frame->queryInterface(IComponentHandler::iid.Get(), &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(frame->queryInterface(IPlugFrame::iid.Get(), &object), kResultOk);
    // A successful query hands out a reference, which is given back at once.
    static_cast<FUnknown*>(object)->release();
    ASSERT_EQ(frame->queryInterface(Linux::IRunLoop::iid.Get(), &object), kResultOk);
    static_cast<FUnknown*>(object)->release();
}

// A timer handler of a plug-in's editor.
class CountingTimer final : public Linux::ITimerHandler
{
public:
    tresult queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 addRef() override { return ++references; }
    // Only counts and never deletes, because the timer lives on the test's stack. The count starts
    // at 1 for the test itself, so a registration shows as 2.
    uint32 release() override { return --references; }
    void onTimer() override { ++ticks; }
    int references = 1;
    int ticks = 0;
};

TEST(VST3EditorTest, EditorTimersRunOnTheGUIThreadsLoopUntilTheEditorCloses)
{
    auto adapter = CreateSplit(WithView());
    ASSERT_TRUE(adapter);
    auto* editor = adapter->GetEditor();
    ASSERT_TRUE(editor->Open(reinterpret_cast<void*>(uintptr_t{0x4200017})));
    Linux::IRunLoop* loop = nullptr;
    ASSERT_EQ(Record().frame->queryInterface(Linux::IRunLoop::iid.Get(), reinterpret_cast<void**>(&loop)), kResultOk);
    CountingTimer timer;
    ASSERT_EQ(loop->registerTimer(&timer, 10), kResultOk);
    EXPECT_EQ(timer.references, 2);
    auto runLoop = Vexlo::GUI::CX11RunLoop::GetCurrent();
    // Ticks arrive only while this loop runs. The limit makes a timer that never fires fail the
    // test instead of hanging it.
    EXPECT_TRUE(runLoop->RunUntil([&] { return timer.ticks >= 2; }, 2000));
    EXPECT_EQ(loop->unregisterTimer(&timer), kResultOk);
    EXPECT_EQ(timer.references, 1);

    // Registered again and deliberately not unregistered. The timer is declared after the adapter
    // and so destroyed before it, which means Close must have dropped it by then.
    ASSERT_EQ(loop->registerTimer(&timer, 10), kResultOk);
    // An editor that forgets its timers loses them when it closes.
    editor->Close();
    EXPECT_EQ(timer.references, 1);
    const int ticks = timer.ticks;
    // The condition is never true, so the loop runs out its limit of 40, long enough for a
    // surviving timer with interval 10 to show.
    runLoop->RunUntil([] { return false; }, 40);
    EXPECT_EQ(timer.ticks, ticks);
    loop->release();
}

TEST(VST3EditorTest, APluginWithoutAViewHasNoEditor)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->GetEditor(), nullptr);
}

} // namespace
