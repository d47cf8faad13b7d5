// A user interface inside a host's window: a second X connection plays the
// host, our widgets composite into one X child window, and the pixels on the
// server are what the widgets' drawables painted.

#include "TestSupport/GUITestSupport.h"

#include <cairo.h>

#include "TestWidgets.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetAdapter.h"

using namespace Vexlo::GUI;
using GUITest::CColorWidget;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using GUITest::Settle;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;

namespace {

// Puts a red root widget of 400 by 300 into a host's window, adds coloured children and compares
// what reaches the server with what was asked for. Painting happens while the tests pump and not
// inside the calls that cause it, so pixels, paint counts and window geometry are read only after
// PaintAll or Settle. The host is declared before the root, so the root is destroyed first, while
// its parent window still exists; widgets local to a test body go before both.
class CompositingFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use host and root
    // without checking them again.
    ASSERT_TRUE(host.IsValid());
    root.SetSize(C2DSize(400, 300));
    ASSERT_TRUE(root.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
  }

  // The frame is in the parent's coordinates. A failed assertion leaves only this helper: the test
  // counts as failed, but its body runs on.
  void Add(CColorWidget& child, const C2DRectangle& frame, CWidget& parent) {
    child.SetPosition(frame.origin);
    child.SetSize(frame.size);
    ASSERT_TRUE(child.Create(static_cast<IWidget&>(parent)));
  }

  // Pumps until everything invalidated is painted and on the server.
  void PaintAll() {
    // Before the first paint, missing damage proves nothing, so a paint count above zero is asked
    // for as well. On later calls the count is already there and the damage alone decides.
    ASSERT_TRUE(PumpUntil([&] { return root.TopLevel() != nullptr && !root.TopLevel()->HasDamage() &&
                                       root.TopLevel()->GetPaintCount() > 0; }));
    Settle();
  }

  CHostWindow host{400, 300};
  CColorWidget root{0xFF0000};
};

// Compares the three colour channels one by one and ignores the top byte. With tolerance 1,
// 0x7F0080 is near 0x800080, while 0x7E0080 is not, as its red is 2 off.
bool Near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance)
      return false;
  }
  return true;
}

}  // namespace

TEST_F(CompositingFixture, ColourDrawablesShowAtTheirPlacesAndHalfOpacityBlends) {
  CColorWidget green(0x00FF00), blue(0x0000FF), hidden(0xFFFFFF);
  Add(green, C2DRectangle(20, 20, 100, 80), root);
  Add(blue, C2DRectangle(150, 20, 100, 80), root);
  blue.SetOpacity(0.5f);
  Add(hidden, C2DRectangle(300, 200, 50, 50), root);
  hidden.Show(false);
  PaintAll();

  EXPECT_EQ(host.GetPixel(50, 50), 0x00FF00u);
  EXPECT_EQ(host.GetPixel(20, 20), 0x00FF00u);
  // The frame starts at (20, 20) and is 100 by 80, so (119, 99) is its last pixel and (120, 100)
  // already shows the root.
  EXPECT_EQ(host.GetPixel(119, 99), 0x00FF00u);
  EXPECT_EQ(host.GetPixel(120, 100), 0xFF0000u);
  EXPECT_EQ(host.GetPixel(399, 299), 0xFF0000u);
  EXPECT_EQ(host.GetPixel(320, 220), 0xFF0000u);  // hidden child draws nothing
  const uint32_t blended = host.GetPixel(200, 60);
  // Half of 0xFF is 127.5, which may round to 0x7F or 0x80; the tolerance of 1 accepts both.
  EXPECT_TRUE(Near(blended, 0x800080, 1)) << std::hex << blended;
  EXPECT_TRUE(blue.IsTransparent());
  EXPECT_FALSE(IsViewOpaque(blue.GetNativeView()));
  EXPECT_FALSE(IsViewOpaque(root.GetNativeView()) == false && root.IsTransparent());

  // Moving a child repaints both places.
  green.SetPosition(C2DPoint(20, 150));
  PaintAll();
  // Green now covers y from 150 to 229: (50, 50) must be red again, and (50, 180) lies inside the
  // new place.
  EXPECT_EQ(host.GetPixel(50, 50), 0xFF0000u);
  EXPECT_EQ(host.GetPixel(50, 180), 0x00FF00u);
}

TEST_F(CompositingFixture, ThousandInvalidationsBetweenPumpsPaintOnceAndOnlyTheDamage) {
  CColorWidget child(0x00FF00);
  Add(child, C2DRectangle(100, 100, 200, 100), root);
  PaintAll();
  CX11TopLevel* topLevel = root.TopLevel();
  // The counters are read after the first full paint, so the checks below see only what the
  // invalidations add.
  const int paints = topLevel->GetPaintCount();
  const int rootDraws = root.fill.draws;
  const int childDraws = child.fill.draws;

  for (int i = 0; i < 1000; ++i)
    child.InvalidateRect(C2DRectangle(10, 10, 20, 20));
  // No condition is awaited here: a wait that ended at the first paint could miss a second one.
  GUITest::Settle();
  EXPECT_EQ(topLevel->GetPaintCount(), paints + 1);
  // The paint bounds are in the top-level's coordinates: the child's place 100 plus the
  // rectangle's 10 gives 110.
  EXPECT_EQ(topLevel->GetLastPaintBounds().origin.x, 110);
  EXPECT_EQ(topLevel->GetLastPaintBounds().origin.y, 110);
  EXPECT_EQ(topLevel->GetLastPaintBounds().size.width, 20);
  EXPECT_EQ(topLevel->GetLastPaintBounds().size.height, 20);
  EXPECT_EQ(child.fill.draws, childDraws + 1);
  // A drawable gets its region in its own widget's coordinates, so the same damage is at 10 for
  // the child and at 110 for the root.
  EXPECT_EQ(child.fill.lastRegion.origin.x, 10);
  EXPECT_EQ(child.fill.lastRegion.size.width, 20);
  // The root is drawn under the damage too, clipped to it.
  EXPECT_EQ(root.fill.draws, rootDraws + 1);
  EXPECT_EQ(root.fill.lastRegion.origin.x, 110);
  EXPECT_EQ(root.fill.lastRegion.size.height, 20);
  // Nothing was invalidated since: the next pump paints nothing.
  GUITest::Settle();
  EXPECT_EQ(topLevel->GetPaintCount(), paints + 1);
}

TEST_F(CompositingFixture, TheHostsWindowIsAdoptedAsTheParentWidgetAndIteratesItsChildren) {
  IWidget* parent = root.GetParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(GetWidgetOfView(GetViewOfXWindow(host.GetWindow())), parent);  // the same adapter again
  EXPECT_EQ(parent->GetSize().width, 400);
  // The caller owns the iterator that GetChildren returns and has to delete it.
  CWidgetIterator* children = parent->GetChildren();
  children->First();
  EXPECT_EQ(children->GetCurrentWidget(), static_cast<IWidget*>(&root));
  children->Next();
  EXPECT_TRUE(children->IsDone());
  delete children;

  CColorWidget a(0x00FF00), b(0x0000FF);
  Add(a, C2DRectangle(0, 0, 10, 10), root);
  Add(b, C2DRectangle(0, 0, 10, 10), root);
  CWidgetIterator* iterator = root.GetChildren();
  iterator->Last();
  // Children are iterated from the bottom up, so the one added last comes last.
  EXPECT_EQ(iterator->GetCurrentWidget(), static_cast<IWidget*>(&b));
  iterator->Previous();
  EXPECT_EQ(iterator->GetCurrentWidget(), static_cast<IWidget*>(&a));
  // Stepping back past the first child ends the iteration just as stepping past the last one does.
  iterator->Previous();
  EXPECT_TRUE(iterator->IsDone());
  delete iterator;
  // Placing a above b changes the order the iterator reads anew.
  a.PlaceAbove(b);
  // With a raised, the order is b, a, so a new iterator starts at b.
  iterator = root.GetChildren();
  iterator->First();
  EXPECT_EQ(iterator->GetCurrentWidget(), static_cast<IWidget*>(&b));
  delete iterator;
}

TEST_F(CompositingFixture, AnEmbeddingWindowFollowsItsViewForHostedEditors) {
  CColorWidget slot(0x00FF00);
  Add(slot, C2DRectangle(30, 40, 120, 90), root);
  const Window embedding = GetViewEmbeddingXWindow(slot.GetNativeView());
  ASSERT_NE(embedding, 0u);
  // Asking again must give the same window, not create a second one for the view.
  EXPECT_EQ(GetViewEmbeddingXWindow(slot.GetNativeView()), embedding);
  PaintAll();
  // Asks the server anew at each call, over the host's connection, so the values are those another
  // client sees.
  auto geometry = [&] {
    XWindowAttributes attributes{};
    XGetWindowAttributes(host.GetDisplay(), embedding, &attributes);
    return attributes;
  };
  EXPECT_EQ(geometry().x, 30);
  EXPECT_EQ(geometry().y, 40);
  EXPECT_EQ(geometry().width, 120);
  // IsViewable also requires every ancestor window to be mapped, not just this one.
  EXPECT_EQ(geometry().map_state, IsViewable);

  slot.SetPosition(C2DPoint(60, 70));
  slot.SetSize(C2DSize(100, 50));
  PaintAll();
  EXPECT_EQ(geometry().x, 60);
  EXPECT_EQ(geometry().height, 50);
  slot.Show(false);
  PaintAll();
  EXPECT_EQ(geometry().map_state, IsUnmapped);
}

// Top-levels of one size pass their pixel buffer on (pop-up menus come and
// go at one size); the next one shows nothing of the last.
TEST_F(CompositingFixture, ANewInterfaceOfTheSameSizeShowsNothingOfTheLast) {
  CColorWidget green(0x00FF00);
  Add(green, C2DRectangle(20, 20, 100, 80), root);
  PaintAll();
  ASSERT_EQ(host.GetPixel(50, 50), 0x00FF00u);
  // Kept only to compare addresses later; the pixels behind it must not be read once the root is
  // destroyed.
  const unsigned char* before = cairo_image_surface_get_data(root.TopLevel()->GetBackBuffer().GetSurface());
  green.Destroy();
  root.Destroy();

  CColorWidget next(0x0000FF);
  next.SetSize(C2DSize(400, 300));
  ASSERT_TRUE(next.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
  // PaintAll watches the root, which is destroyed by now, so the new top-level is awaited by hand.
  ASSERT_TRUE(PumpUntil([&] { return next.TopLevel() != nullptr && next.TopLevel()->GetPaintCount() > 0; }));
  Settle();
  // The same buffer address is expected only with shared memory; the colour checks below hold
  // either way.
  if (next.TopLevel()->GetBackBuffer().UsesShm()) {
    EXPECT_EQ(cairo_image_surface_get_data(next.TopLevel()->GetBackBuffer().GetSurface()), before);
  }
  // This pixel was green in the last interface, so blue on the server and in the back buffer shows
  // that nothing was left over.
  EXPECT_EQ(host.GetPixel(50, 50), 0x0000FFu);
  EXPECT_EQ(next.TopLevel()->GetBufferPixel(50, 50), 0x0000FFu);
}
