// The light-widget adapter in a real window of the private X server: XTest
// presses, drags and moves as a person would, and the light widgets' own
// handlers record what the routing gave them, in their own coordinates.

#include "TestSupport/GUITestSupport.h"

#include <algorithm>
#include <memory>

#include "LightTestWidgets.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/ViewFunctions.h"

using namespace Vexlo::GUI;
using GUITest::CColorWidget;
using GUITest::CFillLightWidget;
using GUITest::CHostWindow;
using GUITest::CPlainMouseEvent;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Calls = std::vector<std::string>;

namespace {

// The adapter sits at (20, 20) of the host window; A and B are neighbours,
// A has a child.
class LightAdapterFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    root.SetSize(C2DSize(400, 300));
    ASSERT_TRUE(root.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
    light = new CFillLightWidget(0xFFFFFF, C2DRectangle(0, 0, 360, 260));
    a = new CFillLightWidget(0xFF0000, C2DRectangle(50, 50, 60, 60));
    b = new CFillLightWidget(0x00FF00, C2DRectangle(110, 50, 60, 60));
    aChild = new CFillLightWidget(0x0000FF, C2DRectangle(40, 40, 20, 20));
    light->AddChild(a, true);
    light->AddChild(b, true);
    a->AddChild(aChild, true);
    adapter = std::make_unique<CLightWidgetAdapter>(light, true);
    adapter->SetPosition(C2DPoint(20, 20));
    ASSERT_TRUE(adapter->Create(static_cast<IWidget&>(root)));
    ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(80, 80) == 0xFF0000u; }));
  }

  // Host-window coordinates of a point of the light root.
  void MoveTo(int x, int y) { host.MovePointer(20 + x, 20 + y); }
  Calls Expect(CFillLightWidget& w, size_t count, std::initializer_list<const char*> ignored = {"FocusGained"}) {
    auto kept = [&] {
      Calls calls;
      for (const std::string& call : w.Calls())
        if (std::none_of(ignored.begin(), ignored.end(), [&](const char* prefix) { return call.rfind(prefix, 0) == 0; }))
          calls.push_back(call);
      return calls;
    };
    EXPECT_TRUE(PumpUntil([&] { return kept().size() >= count; })) << ::testing::PrintToString(w.Calls());
    GUITest::Settle();
    Calls calls = kept();
    w.TakeCalls();
    return calls;
  }
  void Hover(CFillLightWidget& w, int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(PumpUntil([&] { return adapter->GetMouseOverWidget() == &w; }));
    GUITest::Settle();
    for (CFillLightWidget* each : {light, a, b, aChild})
      each->TakeCalls();
  }

  CHostWindow host{400, 300};
  CColorWidget root{0x000080};
  CFillLightWidget* light = nullptr;
  CFillLightWidget* a = nullptr;
  CFillLightWidget* b = nullptr;
  CFillLightWidget* aChild = nullptr;
  std::unique_ptr<CLightWidgetAdapter> adapter;
};

}  // namespace

TEST_F(LightAdapterFixture, APressDraggedOutAndReleasedOutsideStaysWithItsWidgetAndEndsInAClick) {
  Hover(*a, 60, 60);
  host.Press(1);
  MoveTo(160, 60);   // over B: the capture keeps the drags
  host.MovePointer(5, 5);  // outside the adapter
  host.Release(1);
  EXPECT_EQ(Expect(*a, 6), (Calls{"Down 10,10", "Drag 110,10", "Leave", "Drag -65,-65", "Up -65,-65", "Click"}));
  EXPECT_TRUE(b->Calls().empty());
  EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
  EXPECT_EQ(adapter->GetInputManager().GetFocus(), a);

  // Without a capture, a release goes to the widget under the pointer, and
  // no click follows.
  light->SetMouseInputEnabled(false);
  adapter->GetMouseTarget().OnLeftButtonDown(CPlainMouseEvent(C2DPoint(5, 5)));
  EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
  adapter->GetMouseTarget().OnLeftButtonUp(CPlainMouseEvent(C2DPoint(125, 55)));
  EXPECT_EQ(b->TakeCalls(), (Calls{"Up 15,5"}));
}

TEST_F(LightAdapterFixture, MovingFromOneWidgetToTheNextLeavesOneAndEntersTheOtherWithoutAMove) {
  Hover(*a, 60, 60);
  MoveTo(120, 60);
  EXPECT_EQ(Expect(*b, 1), (Calls{"Enter 10,10"}));
  EXPECT_EQ(a->TakeCalls(), (Calls{"Leave"}));
  MoveTo(125, 62);
  EXPECT_EQ(Expect(*b, 1), (Calls{"Move 15,12"}));
  EXPECT_EQ(b->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateHover);
  EXPECT_EQ(a->GetStateValue()->GetValue(), IWidgetBase::kWidgetStateNormal);
}

TEST_F(LightAdapterFixture, TheHitTestTakesEdgesLaterSiblingsAndEnabledChildrenOfDisabledParents) {
  auto* later = new CFillLightWidget(0xFFFF00, C2DRectangle(100, 100, 20, 20));  // over A's corner
  auto* disabled = new CFillLightWidget(0x808080, C2DRectangle(200, 120, 100, 100));
  auto* enabledChild = new CFillLightWidget(0x404040, C2DRectangle(10, 10, 20, 20));
  auto* hidden = new CFillLightWidget(0x101010, C2DRectangle(300, 10, 40, 40));
  auto* deaf = new CFillLightWidget(0x202020, C2DRectangle(300, 60, 40, 40));
  light->AddChild(later, true);
  light->AddChild(disabled, true);
  disabled->AddChild(enabledChild, true);
  disabled->Enable(false);
  light->AddChild(hidden, true);
  hidden->Show(false);
  light->AddChild(deaf, true);
  deaf->SetMouseInputEnabled(false);
  const struct {
    C2DPoint point;
    ILightWidget* expected;
  } cases[] = {
      {C2DPoint(50, 50), a},          {C2DPoint(109, 60), a},     {C2DPoint(110, 60), b},
      {C2DPoint(60, 110), light},     {C2DPoint(105, 105), later}, {C2DPoint(95, 95), aChild},
      {C2DPoint(215, 135), enabledChild}, {C2DPoint(250, 180), light}, {C2DPoint(310, 20), light},
      {C2DPoint(310, 70), light},     {C2DPoint(400, 5), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(CLightWidgetAdapter::HitTestLightWidget(*light, c.point), c.expected);
  }
  EXPECT_TRUE(adapter->IsInside(C2DPoint(50, 50)));
  EXPECT_FALSE(adapter->IsInside(C2DPoint(400, 5)));
  adapter->SetMouseInputEnabled(false);
  EXPECT_FALSE(adapter->IsInside(C2DPoint(50, 50)));
  EXPECT_FALSE(light->IsMouseInputEnabled());
}

TEST_F(LightAdapterFixture, TheWheelGoesToTheFocusWidgetOnlyAndLosingTheKeyboardEndsFocusAndCapture) {
  host.Click(1, 80, 80);
  EXPECT_EQ(Expect(*a, 3, {"FocusGained", "Enter", "Move"}), (Calls{"Down 10,10", "Up 10,10", "Click"}));
  Hover(*b, 120, 60);
  host.Click(4, 140, 80);
  EXPECT_EQ(Expect(*a, 1, {"FocusGained", "Enter", "Leave", "Move"}), (Calls{"Wheel 1"}));
  const Calls underPointer = b->TakeCalls();
  EXPECT_TRUE(std::none_of(underPointer.begin(), underPointer.end(),
                           [](const std::string& call) { return call.rfind("Wheel", 0) == 0; }));

  // The keyboard goes to the host's window: the light focus and capture go.
  adapter->GetInputManager().SetCapture(b);
  XSetInputFocus(host.GetDisplay(), host.GetWindow(), RevertToParent, CurrentTime);
  XSync(host.GetDisplay(), False);
  ASSERT_TRUE(PumpUntil([&] { return adapter->GetInputManager().GetFocus() == nullptr; }));
  EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
  EXPECT_EQ(a->TakeCalls(), (Calls{"FocusLost"}));

  adapter->GetMouseTarget().OnMouseWheel(GUITest::CPlainWheelEvent(-1));
  EXPECT_TRUE(a->Calls().empty());
  EXPECT_TRUE(b->Calls().empty());
}

TEST_F(LightAdapterFixture, AWidgetDestroyedWhileFocusedCapturedAndHoveredMidDragIsForgottenWithItsSubtree) {
  Hover(*aChild, 95, 95);
  host.Press(1);
  MoveTo(96, 96);
  Expect(*aChild, 2);
  ASSERT_EQ(adapter->GetInputManager().GetCapture(), aChild);
  ASSERT_EQ(adapter->GetInputManager().GetFocus(), aChild);
  delete a;
  EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
  EXPECT_EQ(adapter->GetInputManager().GetFocus(), nullptr);
  EXPECT_EQ(adapter->GetMouseOverWidget(), nullptr);
  // The rest of the gesture reaches nobody that is gone.
  MoveTo(120, 60);
  host.Release(1);
  EXPECT_EQ(Expect(*b, 1), (Calls{"Up 10,10"}));
  MoveTo(125, 65);
  EXPECT_EQ(Expect(*b, 1), (Calls{"Enter 15,15"}));
  // What was there is painted again from the root.
  EXPECT_TRUE(PumpUntil([&] { return host.GetPixel(80, 80) == 0xFFFFFFu; }));

  // Emptying the adapter tells the focus widget, and keeps nothing of what
  // it removed.
  CFillLightWidget kept(0x808080, C2DRectangle(200, 150, 20, 20));
  light->AddChild(&kept, false);
  host.Click(1, 225, 175);
  EXPECT_EQ(Expect(kept, 3, {"FocusGained", "Enter", "Move"}), (Calls{"Down 5,5", "Up 5,5", "Click"}));
  ASSERT_EQ(adapter->GetInputManager().GetFocus(), &kept);
  adapter->RemoveAllLightWidgets();
  b = nullptr;
  EXPECT_EQ(kept.TakeCalls(), (Calls{"FocusLost"}));
  EXPECT_EQ(kept.GetParent(), nullptr);
  EXPECT_EQ(adapter->GetInputManager().GetFocus(), nullptr);
  EXPECT_EQ(adapter->GetMouseOverWidget(), nullptr);
  std::unique_ptr<LightWidgetIterator> children(light->GetChildren());
  children->First();
  EXPECT_TRUE(children->IsDone());
}

TEST_F(LightAdapterFixture, TheAdapterFollowsItsRootsSizeAndEnablingAndPaintsWhatChanges) {
  EXPECT_EQ(adapter->GetSize().width, 360);
  light->fill.SetSize(C2DSize(300, 200));
  EXPECT_EQ(adapter->GetSize().width, 300);
  EXPECT_EQ(adapter->GetSize().height, 200);
  light->Enable(false);
  EXPECT_FALSE(adapter->IsEnabled());
  light->Enable(true);
  EXPECT_TRUE(adapter->IsEnabled());

  a->SetOpacity(0.5f);
  EXPECT_TRUE(PumpUntil([&] { return host.GetPixel(75, 75) != 0xFF0000u; }));
  const uint32_t mixed = host.GetPixel(75, 75);
  EXPECT_NEAR(static_cast<int>(mixed >> 8 & 0xFF), 127, 2);  // half red over white
  b->Show(false);
  EXPECT_TRUE(PumpUntil([&] { return host.GetPixel(160, 100) == 0xFFFFFFu; }));
}

TEST_F(LightAdapterFixture, ANativeWidgetMadeInALightWidgetSitsInTheHostAtItsAbsolutePosition) {
  // aChild lies at (90, 90) of the light root, so at (110, 110) of the host
  // window; the native widget's own (5, 5) puts it at (115, 115) there.
  CColorWidget native(0x00FFFF);
  native.SetPosition(C2DPoint(5, 5));
  native.SetSize(C2DSize(10, 10));
  ASSERT_TRUE(native.Create(static_cast<ILightWidget&>(*aChild)));
  EXPECT_EQ(native.GetParentPosition().x, 95);
  EXPECT_EQ(native.GetParentPosition().y, 95);
  EXPECT_TRUE(PumpUntil([&] { return host.GetPixel(115, 115) == 0x00FFFFu && host.GetPixel(124, 124) == 0x00FFFFu; }));
  EXPECT_EQ(host.GetPixel(113, 113), 0x0000FFu);
  EXPECT_EQ(host.GetPixel(125, 125), 0x0000FFu);
  if (const std::string shots = GUITest::ScreenshotFolder(); !shots.empty()) {
    EXPECT_TRUE(host.SaveScreenshot(shots + "/native-in-light-widget.png"));
  }
  native.Destroy();

  // A light widget outside any adapter has no host to hold a view.
  CFillLightWidget loose(0x808080, C2DRectangle(0, 0, 10, 10));
  CColorWidget orphan(0x00FFFF);
  EXPECT_FALSE(orphan.Create(static_cast<ILightWidget&>(loose)));
  EXPECT_EQ(orphan.GetNativeView(), nullptr);
}

// A root far taller than the window, as a scrolled page is: what shows of it
// is painted in place wherever it is scrolled to, and a later small repaint
// lands where its widget is.
TEST(LightAdapterScrolledTest, ATallRootShowsItsVisiblePartInPlaceAfterEachScrollAndRepaint) {
  CHostWindow host{400, 300};
  ASSERT_TRUE(host.IsValid());
  CColorWidget root{0x000080};
  root.SetSize(C2DSize(400, 300));
  ASSERT_TRUE(root.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
  auto* light = new CFillLightWidget(0xFFFFFF, C2DRectangle(0, 0, 360, 2000));
  auto* a = new CFillLightWidget(0xFF0000, C2DRectangle(50, 1050, 60, 60));
  auto* b = new CFillLightWidget(0x00FF00, C2DRectangle(150, 1500, 60, 60));
  light->AddChild(a, true);
  light->AddChild(b, true);
  CLightWidgetAdapter adapter(light, true);
  adapter.SetPosition(C2DPoint(20, -1000));
  ASSERT_TRUE(adapter.Create(static_cast<IWidget&>(root)));

  // a's (50, 1050) is at (70, 50) of the window.
  ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(75, 55) == 0xFF0000u; }));
  EXPECT_EQ(host.GetPixel(69, 55), 0xFFFFFFu);
  EXPECT_EQ(host.GetPixel(129, 109), 0xFF0000u);
  EXPECT_EQ(host.GetPixel(130, 110), 0xFFFFFFu);
  EXPECT_EQ(host.GetPixel(10, 10), 0x000080u);

  // Scrolled on: b's (150, 1500) comes to (170, 50), a is gone.
  adapter.SetPosition(C2DPoint(20, -1450));
  ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(175, 55) == 0x00FF00u; }));
  EXPECT_EQ(host.GetPixel(75, 55), 0xFFFFFFu);
  EXPECT_EQ(host.GetPixel(229, 109), 0x00FF00u);
  EXPECT_EQ(host.GetPixel(230, 110), 0xFFFFFFu);

  // A repaint of b's rectangle alone.
  b->Show(false);
  ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(175, 55) == 0xFFFFFFu; }));
  EXPECT_EQ(host.GetPixel(229, 109), 0xFFFFFFu);
  EXPECT_EQ(host.GetPixel(10, 10), 0x000080u);
  b->Show(true);
  ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(175, 55) == 0x00FF00u; }));
  EXPECT_EQ(host.GetPixel(169, 55), 0xFFFFFFu);
  if (const std::string shots = GUITest::ScreenshotFolder(); !shots.empty()) {
    EXPECT_TRUE(host.SaveScreenshot(shots + "/tall-light-root-scrolled.png"));
  }
}
