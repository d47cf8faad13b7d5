// How widgets live: their stored properties before a view exists, creation
// without a parent, destruction by us and by the host, and a message box's
// nested loop.

#include "TestSupport/GUITestSupport.h"
#include "TestWidgets.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetAdapter.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11Utilities.h"

using namespace Vexlo::GUI;
using GUITest::CColorWidget;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;

using GUITest::CCount;

// The counters are declared after the widget and so die before it. They are taken off its events
// at the end, so that no listener pointer outlives its counter.
TEST(WidgetPropertiesTest, WithoutAViewTheStoredCopiesAnswerAndUnchangedSettersNotifyNothing) {
  CColorWidget widget(0x123456);
  CCount opacity, shown, enabled;
  widget.GetOpacityChangedEvent().AddListener(opacity);
  widget.GetVisibilityChangedEvent().AddListener(shown);
  widget.GetEnabledChangedEvent().AddListener(enabled);

  // Opacity is clamped before it is compared: 1.5 becomes 1.0, the value already held, so nobody
  // is told; -1.0 becomes 0.0, a real change, and the count goes to 1.
  widget.SetOpacity(1.5f);
  EXPECT_EQ(widget.GetOpacity(), 1.0f);
  EXPECT_EQ(opacity.count, 0);
  widget.SetOpacity(-1.0f);
  EXPECT_EQ(widget.GetOpacity(), 0.0f);
  EXPECT_EQ(opacity.count, 1);
  widget.Show(true);
  widget.Enable(true);
  EXPECT_EQ(shown.count + enabled.count, 0);
  widget.Show(false);
  EXPECT_EQ(shown.count, 1);

  // Move adds to the stored position: x 5 plus 1 gives the 6 expected below.
  widget.SetPosition(C2DPoint(5, 6));
  widget.Move(C2DPoint(1, 1));
  widget.SetSize(C2DSize(30, 40));
  EXPECT_EQ(widget.GetPosition().x, 6);
  EXPECT_EQ(widget.GetSize().height, 40);
  EXPECT_EQ(widget.fill.GetSize().width, 30);  // the drawable follows before a view exists
  // Still true after the Show(false) above: without a view, this answer does not follow the last
  // Show call.
  EXPECT_TRUE(widget.IsShown());
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_EQ(widget.GetClientRect().size.width, 30);
  // A widget without children still returns an iterator, one that is done at once. The caller owns
  // it and deletes it.
  CWidgetIterator* children = widget.GetChildren();
  children->First();
  EXPECT_TRUE(children->IsDone());
  delete children;

  widget.GetOpacityChangedEvent().RemoveListenerAll(&opacity);
  widget.GetVisibilityChangedEvent().RemoveListenerAll(&shown);
  widget.GetEnabledChangedEvent().RemoveListenerAll(&enabled);
}

TEST(WidgetPropertiesTest, CursorsAreSharedByCloneAndStandardKindsComeFromTheCursorFont) {
  CCursor* hand = CCursor::CreateStandard(kCursorHand);
  ASSERT_NE(hand, nullptr);
  CCursor* clone = hand->Clone();
  EXPECT_EQ(clone->GetNativeCursor(), hand->GetNativeCursor());
  // The count covers every CCursor on the same native cursor: two with the clone, one after the
  // first is deleted, so the order of deletion is free.
  EXPECT_EQ(hand->GetShareCount(), 2);
  delete hand;
  EXPECT_EQ(clone->GetShareCount(), 1);
  delete clone;
  // Several kinds share one cursor, and a number beyond the known kinds, such as 99, gets the same
  // cursor as kind 8.
  EXPECT_EQ(GetStandardCursor(5), GetStandardCursor(6));
  EXPECT_EQ(GetStandardCursor(3), GetStandardCursor(0));
  EXPECT_EQ(GetStandardCursor(8), GetStandardCursor(99));
  EXPECT_EQ(CCursor::CreateFromFile("/tmp/any.cur"), nullptr);
  EXPECT_EQ(GetSystemColor(2), static_cast<int>(GetSystemColorValue(kSystemColorWindowBackground)));
  EXPECT_EQ(GetSystemColor(7), 0);
}

// The mend: a widget created without a parent frees its view at once and
// reports no destruction of a view that was never shown.
TEST(WidgetLifeTest, CreationWithoutAParentFreesTheViewAndSendsNothing) {
  CColorWidget widget(0x00FF00);
  CCount destroyed;
  widget.GetDestroyedEvent().AddListener(destroyed);
  EXPECT_FALSE(widget.CreateInNativeView(nullptr));
  // The address of an int is a non-null handle that belongs to no view, so creation has to refuse
  // it without reading a view from that memory.
  int stale = 0;
  EXPECT_FALSE(widget.CreateInNativeView(&stale));  // no view behind that handle
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_EQ(destroyed.count, 0);
  widget.GetDestroyedEvent().RemoveListenerAll(&destroyed);
}

TEST(WidgetLifeTest, DestroyNotifiesOnceAndLeavesTheStoredProperties) {
  CHostWindow host(200, 100);
  CColorWidget widget(0x00FF00);
  widget.SetSize(C2DSize(120, 80));
  widget.SetPosition(C2DPoint(10, 5));
  ASSERT_TRUE(widget.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
  CCount destroyed;
  widget.GetDestroyedEvent().AddListener(destroyed);
  EXPECT_EQ(widget.GetPosition().x, 10);
  widget.Destroy();
  // The second call finds no view and sends nothing, which keeps the count at 1.
  widget.Destroy();
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_EQ(widget.GetSize().width, 120);
  widget.GetDestroyedEvent().RemoveListenerAll(&destroyed);
}

// Bad input: the host destroys its window under a live widget.
TEST(WidgetLifeTest, AHostWindowDestroyedUnderALiveWidgetEndsItsViewOnce) {
  CHostWindow host(400, 300);
  CColorWidget widget(0x00FF00), child(0x0000FF);
  widget.SetSize(C2DSize(400, 300));
  ASSERT_TRUE(widget.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
  child.SetSize(C2DSize(10, 10));
  ASSERT_TRUE(child.Create(static_cast<IWidget&>(widget)));
  IWidget* hostWidget = widget.GetParent();
  ASSERT_NE(hostWidget, nullptr);
  CCount destroyed, childDestroyed, hostDestroyed;
  widget.GetDestroyedEvent().AddListener(destroyed);
  child.GetDestroyedEvent().AddListener(childDestroyed);
  hostWidget->GetDestroyedEvent().AddListener(hostDestroyed);
  // Taken while the host's adapter still exists, so that its end shows as exactly one less.
  const int adapters = GetAdapterCount();
  ASSERT_TRUE(PumpUntil([&] { return widget.TopLevel() != nullptr && widget.TopLevel()->GetPaintCount() > 0; }));

  host.Destroy();
  ASSERT_TRUE(PumpUntil([&] { return destroyed.count > 0 && hostDestroyed.count > 0; }));
  // The wait above stops at the first notification. Settling gives a second one time to arrive,
  // without which the checks for exactly 1 could pass too early.
  GUITest::Settle();
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(childDestroyed.count, 1);
  EXPECT_EQ(hostDestroyed.count, 1);
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_EQ(GetAdapterCount(), adapters - 1);  // the host's adapter went with its window
  EXPECT_FALSE(CX11Display::Get().IsLost());
  // The widget still works on its stored copies and can be shown again.
  widget.InvalidateRect(widget.GetClientRect());
  widget.SetPosition(C2DPoint(3, 3));
  // Declared after the widget, this host ends before it at the end of the scope, so the widget
  // again outlives the window it was created in.
  CHostWindow second(100, 100);
  EXPECT_TRUE(widget.CreateInNativeView(GetViewOfXWindow(second.GetWindow())));
  // Only the two widgets declared here drop their listeners; hostWidget may no longer be used, as
  // it went with the host's window.
  widget.GetDestroyedEvent().RemoveListenerAll(&destroyed);
  child.GetDestroyedEvent().RemoveListenerAll(&childDestroyed);
}

TEST(MessageBoxTest, TheResponderAnswersFirstAndATimeOutAnswersMinusOne) {
  GUITest::CTestResponder responder(10000);
  CMessageBoxDescription description;
  description.message = "Replace the preset?";
  description.title = "Presets";
  description.buttons[0] = "Replace";
  description.buttons[1] = "Keep";
  description.buttons[2] = "Cancel";
  description.buttonCount = 3;
  // The set answer comes back unchanged as the result, and the request is recorded by its kind.
  responder.AnswerWith(2);
  EXPECT_EQ(ShowMessageBox(description), 2);
  ASSERT_EQ(responder.GetRequests().size(), 1u);
  EXPECT_EQ(responder.GetRequests()[0], EModalKind::kMessageBox);

  responder.LetShow();
  description.timeoutSeconds = 1;
  const int64_t start = CX11RunLoop::Now();
  EXPECT_EQ(ShowMessageBox(description), -1);
  // Now() counts in nanoseconds, so dividing by 1000000 gives milliseconds.
  const int64_t elapsedMs = (CX11RunLoop::Now() - start) / 1000000;
  EXPECT_GE(elapsedMs, 990);
  // The limit lies below the responder's 10000 ms, which proves that the box's own time-out of one
  // second ended it and not the responder's deadline.
  EXPECT_LT(elapsedMs, 8000);
}

TEST(MessageBoxTest, ATestDeadlineEndsABoxWithoutTimeOutAndTimersFireMeanwhile) {
  // The description sets no time-out, so these 300 ms are what ends the box, again with -1.
  GUITest::CTestResponder responder(300);
  CMessageBoxDescription description;
  description.message = "No buttons";
  auto loop = CX11RunLoop::GetCurrent();
  CCount tick;
  loop->ScheduleTimer(&tick, 10);
  EXPECT_EQ(ShowMessageBox(description), -1);
  loop->UnscheduleTimer(&tick);
  // A 10 ms timer could fire about 30 times in 300 ms. Asking for more than 3 proves that the
  // nested loop serves timers and leaves room for a slow machine.
  EXPECT_GT(tick.count, 3);
}
