// Light widgets without an adapter: painting on 32-bit bitmaps, the state
// rule, repaint requests climbing the tree, and the tree itself, with a
// plain input manager standing for the adapter's.

#include <gtest/gtest.h>

#include <cstdlib>

#include "LightTestWidgets.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/ViewFunctions.h"

using namespace Vexlo::GUI;
using GUITest::CCanvas;
using GUITest::CCount;
using GUITest::CFillLightWidget;
using GUITest::CPlainMouseEvent;
using GUITest::CRecordingHost;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Rects = std::vector<C2DRectangle>;


namespace {

// Focus and capture as the adapter keeps them, without a native view.
class CPlainInputManager : public IInputManager {
 public:
  // The new focus is stored before either handler runs, so a handler that asks GetFocus already
  // gets the new widget. The loser is told before the gainer. The result is the former holder,
  // which may be null or the same widget.
  ILightWidget* SetFocus(ILightWidget* widget) override {
    ILightWidget* previous = focus;
    focus = widget;
    const Private::CDummyEvent empty;
    // Setting the focus to the widget that has it sends no loss, but the gain below is sent again.
    if (previous != nullptr && previous != widget)
      previous->GetLightKeyboardTarget()->OnFocusLost(empty);
    if (widget != nullptr)
      widget->GetLightKeyboardTarget()->OnFocusGained(empty);
    return previous;
  }
  ILightWidget* GetFocus() override { return focus; }
  // The capture passes without a call to either widget; the caller gets the former holder back.
  ILightWidget* SetCapture(ILightWidget* widget) override {
    ILightWidget* previous = capture;
    capture = widget;
    return previous;
  }
  ILightWidget* GetCapture() override { return capture; }
  bool HasCapture(ILightWidget* widget) override { return widget == capture; }
  // Clears the pointers without calling a focus handler, since the widget may be in the middle of
  // its destruction when it is forgotten.
  void ForgetWidget(ILightWidget* widget) override {
    if (focus == widget)
      focus = nullptr;
    if (capture == widget)
      capture = nullptr;
  }
  ILightWidget* focus = nullptr;
  ILightWidget* capture = nullptr;
};

class LightTree : public ::testing::Test {
 protected:
  void SetUp() override { root.SetHost(&host, &manager); }
  void TearDown() override { root.SetHost(nullptr, nullptr); }
  // Swaps the host's record with an empty list, so an expectation sees just the requests made
  // since the last call.
  Rects TakeRepaints() {
    Rects repaints;
    repaints.swap(host.repaints);
    return repaints;
  }

  // Declared before root, so the host and the manager are still alive when root and the children
  // it owns are destroyed.
  CRecordingHost host;
  CPlainInputManager manager;
  // At the origin, so that the frame of a direct child is also its rectangle in the host's
  // coordinates.
  CFillLightWidget root{0xFFFFFF, C2DRectangle(0, 0, 100, 100)};
};

}  // namespace

// The cases sit on both sides of the two rounding limits. 0.00196 * 255 is 0.4998 and rounds to 0,
// while 0.002 * 255 is 0.51 and rounds to 1; 0.998 * 255 is 254.49 and gives 254, while 0.999 *
// 255 is 254.745 and gives 255. Alpha 0 shows nothing and 255 paints straight to the target, so
// just the values between need a buffer.
TEST(LightWidgetPaint, OpacityGivesAlphaFromTheRoundedProductAndOnlyFullAlphaPaintsDirectly) {
  const struct {
    float opacity;
    int expectedGreen;  // red child over white: green falls with the alpha
    bool buffered;
  } cases[] = {
      {0.0f, 255, false}, {0.00196f, 255, false}, {0.002f, 254, true},
      {0.998f, 1, true},  {0.999f, 0, false},     {1.0f, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    CFillLightWidget root(0xFFFFFF, C2DRectangle(0, 0, 20, 20));
    auto* child = new CFillLightWidget(0xFF0000, C2DRectangle(5, 5, 10, 10));
    root.AddChild(child, true);
    child->SetOpacity(c.opacity);
    CCanvas canvas(20, 20);
    canvas.Paint(*root.GetRecursiveGraphics());
    EXPECT_EQ(canvas.Rgb(2, 2), 0xFFFFFFu);
    // One step of slack for rounding in the compositing. Green alone thus cannot tell alpha 0 from
    // 1, or 254 from 255; the buffer check below does that.
    EXPECT_NEAR(static_cast<int>((canvas.Rgb(8, 8) >> 8) & 0xFF), c.expectedGreen, 1);
    EXPECT_EQ(child->HasBuffer(), c.buffered);
    // Invisible or not, it is still there for the mouse.
    EXPECT_TRUE(child->HitTest(C2DPoint(1, 1)));
    EXPECT_TRUE(root.GetRecursiveGraphics()->HitTest(C2DPoint(8, 8)));
  }
}

TEST(LightWidgetPaint, TranslucentAndTransparentChildrenCompositeWithTheirAlphaOnA32BitBuffer) {
  CFillLightWidget root(0x0000FF, C2DRectangle(0, 0, 20, 20), true);
  auto* half = new CFillLightWidget(0xFF0000, C2DRectangle(0, 0, 10, 20));
  root.AddChild(half, true);
  half->SetOpacity(0.5f);
  // The canvas starts green because neither fill has any green, so a green value above 0 would
  // mean the canvas shows through.
  CCanvas canvas(20, 20, 0x00FF00);
  // This rounds to alpha 255, so the root is painted at full strength.
  root.SetOpacity(0.999f);
  canvas.Paint(*root.GetRecursiveGraphics());
  // Half red over the blue root; the transparent root still paints its blue.
  const uint32_t mixed = canvas.Rgb(5, 5);
  // 0.5 * 255 is 127.5, so red gets about 128 and the blue beneath keeps about 127.
  EXPECT_NEAR(static_cast<int>(mixed >> 16), 128, 2);
  EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2);
  EXPECT_EQ(canvas.Rgb(15, 5), 0x0000FFu);
  EXPECT_EQ(canvas.Alpha(15, 5), 255);

  // Always buffered repaints its buffer only after an invalidation below it.
  root.SetAlwaysBuffered(true);
  canvas.Paint(*root.GetRecursiveGraphics());
  // Counted after the first paint with the setting on, which may still have to fill the buffer.
  // The second paint has to come from that buffer without reaching the child's fill.
  const int drawsAfterFirst = half->fill.draws;
  canvas.Paint(*root.GetRecursiveGraphics());
  EXPECT_EQ(half->fill.draws, drawsAfterFirst);
  EXPECT_TRUE(root.HasBuffer());
  root.SetAlwaysBuffered(false);
  // At this opacity the root has no other need for a buffer, so it goes as soon as the setting is
  // turned off.
  EXPECT_FALSE(root.HasBuffer());
}

TEST(LightWidgetPaint, ChildrenOutsideTheRegionAreNotDrawnAndHiddenOnesNever) {
  CFillLightWidget root(0xFFFFFF, C2DRectangle(0, 0, 100, 100));
  auto* left = new CFillLightWidget(0xFF0000, C2DRectangle(0, 0, 20, 20));
  auto* right = new CFillLightWidget(0x00FF00, C2DRectangle(60, 60, 20, 20));
  auto* hidden = new CFillLightWidget(0x0000FF, C2DRectangle(5, 5, 10, 10));
  root.AddChild(left, true);
  root.AddChild(right, true);
  root.AddChild(hidden, true);
  hidden->Show(false);
  CCanvas canvas(100, 100);
  // The region spans 10 to 30 both ways. It meets left, which ends at 20, in a 10 by 10 square.
  // Right starts at 60 and misses it. Hidden would meet it, but is not shown.
  Vexlo::Graphics::CSimple2DRegion region(C2DRectangle(10, 10, 20, 20));
  canvas.Paint(*root.GetRecursiveGraphics(), &region);
  EXPECT_EQ(left->fill.draws, 1);
  EXPECT_EQ(left->fill.lastRegion, C2DRectangle(10, 10, 10, 10));  // in its own coordinates
  EXPECT_EQ(right->fill.draws, 0);
  EXPECT_EQ(hidden->fill.draws, 0);
  // The region clips the painting too.
  EXPECT_EQ(canvas.Rgb(15, 15), 0xFF0000u);
  // Inside the white root but past the region's end at 30, so the canvas keeps its black.
  EXPECT_EQ(canvas.Rgb(35, 35), 0x000000u);

  // Moved and grown into the region, a child is painted at its new place.
  right->SetPosition(C2DPoint(22, 22));
  // Right now spans 22 to 26 across and 22 to 52 down. Column 24 lies in it; column 27 would be
  // green if the old width of 20 were still used.
  right->fill.SetSize(C2DSize(4, 30));
  canvas.Paint(*root.GetRecursiveGraphics(), &region);
  EXPECT_EQ(right->fill.draws, 1);
  EXPECT_EQ(canvas.Rgb(24, 29), 0x00FF00u);
  EXPECT_EQ(canvas.Rgb(27, 29), 0xFFFFFFu);
}

TEST_F(LightTree, StateRuleHoverWinsOverFocusAndDisabledOverAll) {
  auto* w = new CFillLightWidget(0xFF0000, C2DRectangle(10, 10, 20, 20));
  root.AddChild(w, true);
  CCount stateChanges;
  w->GetStateValue()->GetValueChangedEvent().AddListener(&stateChanges);
  const CPlainMouseEvent at(C2DPoint(1, 1));
  EXPECT_EQ(w->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateNormal);
  w->SetFocus(true);
  EXPECT_EQ(w->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateFocused);
  w->GetLightMouseTarget()->OnMouseEnter(at);
  EXPECT_EQ(w->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateHover);
  w->Enable(false);
  EXPECT_EQ(w->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateDisabled);
  // The leave is noted although the state does not show it: once enabled again, the widget is
  // Focused and not Hover.
  w->GetLightMouseTarget()->OnMouseLeave(at);
  EXPECT_EQ(w->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateDisabled);
  w->Enable(true);
  EXPECT_EQ(w->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateFocused);
  w->SetFocus(false);
  EXPECT_EQ(w->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateNormal);
  // The five are Focused, Hover, Disabled, Focused and Normal. The leave while disabled adds none.
  EXPECT_EQ(stateChanges.count, 5);
  // The leave reached the widget's own handler even while it was disabled, and Enable itself
  // called no handler.
  EXPECT_EQ(w->TakeCalls(), (std::vector<std::string>{"FocusGained", "Enter 1,1", "Leave", "FocusLost"}));

  // Focus on enter takes the focus only inside the key window; a host that
  // is in no window is not.
  w->SetFocusOnMouseEnter(true);
  w->GetLightMouseTarget()->OnMouseEnter(at);
  EXPECT_FALSE(w->HasFocus());
  // Turning it on while the pointer is over takes the focus at once.
  w->SetFocusOnMouseEnter(false);
  // No leave has followed the last enter, so the pointer still counts as over the widget.
  w->SetFocusOnMouseEnter(true);
  EXPECT_TRUE(w->HasFocus());
  // The widget belongs to root and outlives this function, but the counter does not, so it is
  // taken off the event here.
  w->GetStateValue()->GetValueChangedEvent().RemoveListenerAll(&stateChanges);
}

TEST_F(LightTree, RepaintsShrinkByOpaqueSiblingsAboveAndLookIntoTransparentOnes) {
  // The widget asking for the repaint covers 10 to 40 both ways. A sibling over 0 to 25 at full
  // height leaves 25 to 40, hence the width of 15; one that reaches down to 20 leaves 20 to 40. A
  // covered corner leaves an L shape, which one rectangle cannot hold, so the whole request stays.
  const struct {
    const char* name;
    // A negative width is a mark and not a frame: the sibling is then 60 by 60 and is added first,
    // so it lies beneath.
    C2DRectangle above;
    bool transparent;
    C2DRectangle inner;  // an opaque child of the sibling above, when non-empty
    Rects expected;
  } cases[] = {
      {"covered wholly", C2DRectangle(0, 0, 60, 60), false, {}, {}},
      {"left band cut", C2DRectangle(0, 0, 25, 100), false, {}, {C2DRectangle(25, 10, 15, 30)}},
      {"top band cut", C2DRectangle(0, 0, 100, 20), false, {}, {C2DRectangle(10, 20, 30, 20)}},
      {"corner only: not one rectangle", C2DRectangle(0, 0, 20, 20), false, {}, {C2DRectangle(10, 10, 30, 30)}},
      {"transparent sibling", C2DRectangle(0, 0, 60, 60), true, {}, {C2DRectangle(10, 10, 30, 30)}},
      {"opaque child of a transparent sibling", C2DRectangle(0, 0, 60, 60), true, C2DRectangle(5, 5, 50, 50), {}},
      {"below, not above", C2DRectangle(-1, -1, -1, -1), false, {}, {C2DRectangle(10, 10, 30, 30)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool below = c.above.size.width < 0;
    auto* sibling = new CFillLightWidget(0x00FF00, below ? C2DRectangle(0, 0, 60, 60) : c.above, c.transparent);
    if (below)
      root.AddChild(sibling, true);
    auto* w = new CFillLightWidget(0xFF0000, C2DRectangle(10, 10, 30, 30));
    root.AddChild(w, true);
    // A child added later lies above the earlier ones, so the order of these calls decides which
    // widget covers the other.
    if (!below)
      root.AddChild(sibling, true);
    if (c.inner.size.width > 0)
      sibling->AddChild(new CFillLightWidget(0x0000FF, c.inner), true);
    // Building the tree asks for repaints too; they are dropped so that the request below stands
    // alone.
    TakeRepaints();
    w->RequestRedraw();
    EXPECT_EQ(TakeRepaints(), c.expected);
    // Root serves every case, so a sibling left behind could cover the widget of the next one.
    root.RemoveAllChildren();
  }
}

// While the host has no view (a skin being built) nothing is cut from a
// repaint, but what the buffers hold still goes stale: a tree drawn into a
// buffer, then changed before the view opens, is drawn as it is now.
TEST_F(LightTree, WithoutAViewRepaintsAreNotCutAndBuffersStillGoStale) {
  // The host now answers that it is not created. With a view open, the cover would take the whole
  // rectangle and nothing would be asked for.
  host.viewOpen = false;
  auto* w = new CFillLightWidget(0xFF0000, C2DRectangle(10, 10, 30, 30));
  auto* cover = new CFillLightWidget(0x00FF00, C2DRectangle(0, 0, 60, 60));
  root.AddChild(w, true);
  root.AddChild(cover, true);
  TakeRepaints();
  w->RequestRedraw();
  EXPECT_EQ(TakeRepaints(), (Rects{C2DRectangle(10, 10, 30, 30)}));

  root.SetAlwaysBuffered(true);
  CCanvas canvas(100, 100);
  canvas.Paint(*root.GetRecursiveGraphics());
  EXPECT_EQ(canvas.Rgb(75, 75), 0xFFFFFFu);
  // The new place runs from 70 to 100, clear of the cover that ends at 60. If the move did not
  // mark root's buffer as stale, the next paint would bring back the white pixel.
  w->SetPosition(C2DPoint(70, 70));
  canvas.Paint(*root.GetRecursiveGraphics());
  EXPECT_EQ(canvas.Rgb(75, 75), 0xFF0000u);
  root.SetAlwaysBuffered(false);
  root.RemoveAllChildren();
}

TEST_F(LightTree, ShowRepaintsOldAndNewAreaAndTellsDescendantsAndMovesInPlaceAreSilent) {
  auto* w = new CFillLightWidget(0xFF0000, C2DRectangle(10, 10, 30, 30));
  auto* inner = new CFillLightWidget(0x00FF00, C2DRectangle(5, 5, 5, 5));
  root.AddChild(w, true);
  w->AddChild(inner, true);
  CCount visibility, innerShown, innerMoved;
  w->GetVisibilityChangedEvent().AddListener(&visibility);
  inner->GetShownChangedEvent().AddListener(&innerShown);
  inner->GetAbsolutePositionChangedEvent().AddListener(&innerMoved);
  TakeRepaints();

  w->Show(false);
  EXPECT_EQ(TakeRepaints(), (Rects{C2DRectangle(10, 10, 30, 30)}));
  // Show was called on the parent alone, but a widget below a hidden one does not count as shown.
  EXPECT_FALSE(inner->IsShown());
  // Hidden: its repaints reach nobody.
  inner->RequestRedraw();
  // Move takes an offset, so the left edge goes from 10 to 20. Nothing is repainted while hidden,
  // yet the inner widget is still told that its absolute position changed.
  w->Move(C2DPoint(10, 0));
  EXPECT_EQ(TakeRepaints(), Rects{});
  w->Show(true);
  EXPECT_EQ(TakeRepaints(), (Rects{C2DRectangle(20, 10, 30, 30)}));
  EXPECT_EQ(visibility.count, 2);
  EXPECT_EQ(innerShown.count, 2);
  EXPECT_EQ(innerMoved.count, 1);
  EXPECT_EQ(inner->GetAbsolutePosition().x, 25);

  // A zero offset, and then the position it already has: neither changes anything, so no repaint
  // and no event follows.
  w->Move(C2DPoint(0, 0));
  w->SetPosition(C2DPoint(20, 10));
  EXPECT_EQ(TakeRepaints(), Rects{});
  EXPECT_EQ(innerMoved.count, 1);
  w->SetPosition(C2DPoint(0, 0));
  // The old rectangle is asked for before the new one, as two requests and not as their union.
  EXPECT_EQ(TakeRepaints(), (Rects{C2DRectangle(20, 10, 30, 30), C2DRectangle(0, 0, 30, 30)}));

  // A drawable that grows repaints both its old and its new rectangle.
  w->fill.SetSize(C2DSize(40, 10));
  EXPECT_EQ(TakeRepaints(), (Rects{C2DRectangle(0, 0, 30, 30), C2DRectangle(0, 0, 40, 10)}));
  w->GetVisibilityChangedEvent().RemoveListenerAll(&visibility);
  inner->GetShownChangedEvent().RemoveListenerAll(&innerShown);
  inner->GetAbsolutePositionChangedEvent().RemoveListenerAll(&innerMoved);
}

TEST_F(LightTree, AddingAChildTwiceChangesOnlyItsOwnershipAndTheListWalksBothWays) {
  CFillLightWidget first(0xFF0000, C2DRectangle(0, 0, 10, 10));
  CFillLightWidget second(0x00FF00, C2DRectangle(20, 0, 10, 10));
  root.AddChild(&first, false);
  second.SetParent(&root, true);
  EXPECT_EQ(TakeRepaints(), (Rects{C2DRectangle(0, 0, 10, 10), C2DRectangle(20, 0, 10, 10)}));
  // The child is already in the list, so it gets no second entry and no repaint; just the
  // ownership flag changes.
  root.AddChild(&first, true);
  EXPECT_EQ(TakeRepaints(), Rects{});

  std::unique_ptr<LightWidgetIterator> children(root.GetChildren());
  children->First();
  EXPECT_EQ(&children->GetCurrent(), static_cast<ILightWidget*>(&first));
  children->Next();
  EXPECT_EQ(&children->GetCurrent(), static_cast<ILightWidget*>(&second));
  children->Next();
  EXPECT_TRUE(children->IsDone());
  children->Next();
  EXPECT_TRUE(children->IsDone());
  children->Last();
  EXPECT_EQ(&children->GetCurrent(), static_cast<ILightWidget*>(&second));
  children->Previous();
  // This steps from the first child off the front, which counts as done just as the end does.
  children->Previous();
  EXPECT_TRUE(children->IsDone());

  // Raised in place: it keeps its focus.
  first.SetFocus(true);
  // The last child in the list is the topmost, so raising this one moves it behind the other.
  // Taking it out and adding it again would cost it the focus, as the removal below shows.
  first.BringToFront();
  children->Last();
  EXPECT_EQ(&children->GetCurrent(), static_cast<ILightWidget*>(&first));
  EXPECT_TRUE(first.HasFocus());
  children.reset();

  // The answer is the ownership root had: true here, since the second AddChild handed the widget
  // over, and false below, once it is no longer a child.
  EXPECT_TRUE(root.RemoveChild(&first));
  EXPECT_EQ(first.GetParent(), nullptr);
  EXPECT_EQ(manager.focus, nullptr);
  EXPECT_FALSE(root.RemoveChild(&first));
  EXPECT_TRUE(root.RemoveChild(&second));
}

// The input manager and the parent never keep a widget that left the tree
// or was destroyed, nor any widget below it.
TEST_F(LightTree, DestroyedOrRemovedSubtreesLeaveTheParentAndTheInputManager) {
  auto* branch = new CFillLightWidget(0xFF0000, C2DRectangle(10, 10, 50, 50));
  auto* leaf = new CFillLightWidget(0x00FF00, C2DRectangle(5, 5, 10, 10));
  // Not owned by root, so that the test may delete it itself. The leaf belongs to the branch and
  // goes with it.
  root.AddChild(branch, false);
  branch->AddChild(leaf, true);
  leaf->SetFocus(true);
  manager.SetCapture(leaf);
  TakeRepaints();
  delete branch;
  EXPECT_EQ(manager.focus, nullptr);
  EXPECT_EQ(manager.capture, nullptr);
  std::unique_ptr<LightWidgetIterator> children(root.GetChildren());
  children->First();
  EXPECT_TRUE(children->IsDone());
  EXPECT_EQ(TakeRepaints(), (Rects{C2DRectangle(10, 10, 50, 50)}));

  // Removing a subtree, or all children, forgets what lies below.
  CFillLightWidget kept(0xFF0000, C2DRectangle(10, 10, 50, 50));
  auto* keptLeaf = new CFillLightWidget(0x00FF00, C2DRectangle(5, 5, 10, 10));
  root.AddChild(&kept, false);
  kept.AddChild(keptLeaf, true);
  keptLeaf->SetFocus(true);
  // False because root did not own the widget, not because the removal failed.
  EXPECT_FALSE(root.RemoveChild(&kept));
  EXPECT_EQ(manager.focus, nullptr);
  root.AddChild(&kept, false);
  manager.SetCapture(keptLeaf);
  root.RemoveAllChildren();
  EXPECT_EQ(manager.capture, nullptr);
  EXPECT_EQ(kept.GetParent(), nullptr);
  // Just the link to root is cut; the leaf stays with its own parent, which still owns it.
  EXPECT_EQ(keptLeaf->GetParent(), &kept);
}

TEST(SimpleLightWidgets, EmptyBitmapIsZeroAndTransparentAndOpaqueTextPaintsTheControlBackground) {
  LightWidgets::CBitmapLightWidget picture;
  EXPECT_EQ(picture.GetSize().width, 0);
  EXPECT_EQ(picture.GetSize().height, 0);
  EXPECT_TRUE(picture.IsTransparent());

  // The system colour has red in its lowest byte while the canvas is read as 0xRRGGBB, so red and
  // blue change places: 0x332211 becomes 0x112233.
  const uint32_t packedBackground = static_cast<uint32_t>(GetSystemColor(3));
  const uint32_t background =
      (packedBackground & 0xFF) << 16 | (packedBackground & 0xFF00) | (packedBackground >> 16 & 0xFF);
  for (const bool transparent : {false, true}) {
    LightWidgets::CTextLightWidget label(transparent);
    label.text.SetValue("x");
    const C2DSize size = label.GetSize();
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    EXPECT_EQ(label.IsTransparent(), transparent);
    CCanvas canvas(size.width, size.height, 0x123456);
    canvas.Paint(*label.GetRecursiveGraphics());
    EXPECT_EQ(canvas.Rgb(0, 0), transparent ? 0x123456u : background);
    // Compared in packed form, so without the swap made for the canvas.
    EXPECT_EQ(label.textDrawer.GetTextColor(), static_cast<uint32_t>(GetSystemColor(0)));
  }
}

TEST(SimpleLightWidgets, ADrawableNotOwnedOutlivesItsWidgetAndNoLongerReachesIt) {
  GUITest::CLightFill fill(0xFF0000, false);
  fill.SetSize(C2DSize(10, 10));
  CRecordingHost host;
  {
    LightWidgets::CGraphicsLightWidget widget(&fill, false);
    widget.SetHost(&host, nullptr);
    fill.SetSize(C2DSize(12, 12));
    // Growing from 10 to 12 asks for the old and the new rectangle. Setting the host had asked for
    // nothing.
    EXPECT_EQ(host.repaints.size(), 2u);
    widget.SetHost(nullptr, nullptr);
  }
  // The widget is gone by now; if the fill still held a link to it, this change would call into a
  // destroyed object.
  fill.SetSize(C2DSize(14, 14));
  CCanvas canvas(14, 14);
  canvas.Paint(fill);
  EXPECT_EQ(canvas.Rgb(13, 13), 0xFF0000u);
  // An owned one goes with its widget (the leak checker watches).
  LightWidgets::CGraphicsLightWidget owner(new GUITest::CLightFill(0x00FF00, false), true);
}
