// Cells, options and groups on the examples of their behaviour: bounds,
// fixed sizes, notifications, flex, fractions, reflow, hidden children,
// alignment and insertion.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LayoutTestCells.h"

using namespace Vexlo::Layout;
using LayoutTest::CBoxCell;
using LayoutTest::CCount;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;

namespace {

// Add hands its new cells to the group, which owns them; tests only look at them through the
// returned pointers.
struct CRowFixture {
  // A group of a requested width that it keeps (auto width off).
  CRowFixture(int width, int height, int hMargin, int spacing, int type, bool autoHeight = true)
      : group(C2DSize(width, height), hMargin, 0, spacing, type) {
    group.SetAutoSize(false, autoHeight);
  }
  // A flex of 0 and a width fraction of -1 are unset: the cell keeps its natural size.
  CBoxCell* Add(int width, int height, float flex = 0.0f, float widthFraction = -1.0f) {
    auto* cell = new CBoxCell(width, height);
    CLayoutOptions options;
    options.SetFlex(flex);
    options.SetWidth(widthFraction);
    group.AddCell(cell, options, 1);
    return cell;
  }
  void Run() {
    group.SetLayoutEnabled(true);
    group.Layout(C2DPoint());
  }
  CGroupLayoutCell group;
};

}  // namespace

TEST(LayoutCell, BoundsAndFixedSizesApplyInTheirOrder) {
  CBoxCell cell(0, 0);
  cell.SetMinimumSize(C2DSize(100, -1));
  cell.SetMaximumSize(C2DSize(50, -1));
  // The maximum is applied before the minimum, so the minimum wins: 70 is cut to 50, then raised
  // to 100.
  cell.SetSize(C2DSize(70, 20));
  EXPECT_EQ(cell.GetSize().width, 100);
  EXPECT_EQ(cell.GetSize().height, 20);

  CBoxCell fixed(0, 0);
  fixed.SetFixedWidth(C2DSize(30, 0));
  fixed.SetMinimumSize(C2DSize(40, -1));
  EXPECT_EQ(fixed.GetSize().width, 30);
  // The minimum set above only acts here: the fixed width replaces 10 by 30, then the minimum
  // raises it to 40.
  fixed.SetSize(C2DSize(10, 5));
  EXPECT_EQ(fixed.GetSize().width, 40);
  EXPECT_EQ(fixed.GetSize().height, 5);
  // An equal fixed width only sets the flag: no change is told.
  CCount sizeChanges;
  fixed.GetSizeChangedEvent().AddListener(&sizeChanges);
  fixed.SetFixedHeight(C2DSize(0, 5));
  EXPECT_EQ(sizeChanges.count, 0);
  // The listener is declared after the cell and destroyed before it, so it must leave first.
  fixed.GetSizeChangedEvent().RemoveListenerAll(&sizeChanges);
}

TEST(LayoutCell, OptionsNotifyRealChangesAndSuspendedCellsTellOnceAtTheEnd) {
  CLayoutOptions options;
  CCount changes;
  options.GetChangedEvent().AddListener(&changes);
  // The first call counts, as it sets an unset position. The repeat and the default width and
  // alignment change nothing; the flex is the second change.
  options.SetHPosition(0);
  options.SetHPosition(0);
  options.SetWidth(-1.0f);
  options.SetHAlign(Vexlo::Core::Align::kHCenter);
  options.SetFlex(1.0f);
  EXPECT_EQ(changes.count, 2);
  EXPECT_TRUE(options.IsHPositionSet());
  options.GetChangedEvent().RemoveListenerAll(&changes);

  CBoxCell cell(0, 0);
  CCount sized, moved;
  cell.GetSizeChangedEvent().AddListener(&sized);
  cell.GetPositionChangedEvent().AddListener(&moved);
  // The return value is the state before the call. The size ends at a new value and is told once;
  // the position is back at its start and is not told.
  EXPECT_TRUE(cell.EnableNotifications(false));
  EXPECT_FALSE(cell.EnableNotifications(false));
  cell.SetSize(C2DSize(10, 10));
  cell.SetSize(C2DSize(20, 10));
  cell.SetPosition(C2DPoint(5, 5));
  cell.SetPosition(C2DPoint(0, 0));
  EXPECT_FALSE(cell.EnableNotifications(true));
  EXPECT_EQ(sized.count, 1);
  EXPECT_EQ(moved.count, 0);
  cell.GetSizeChangedEvent().RemoveListenerAll(&sized);
  cell.GetPositionChangedEvent().RemoveListenerAll(&moved);
}

TEST(GroupLayout, FlexSharesFreeSpaceWithTheRemainderCarriedAndStacksShareEachChildsOwn) {
  // The margins leave 80 and the cells take 40 of it. Flex 1 to 2 shares the rest as 13.33,
  // rounded to 13, and 27 with the carried remainder.
  CRowFixture row(100, 0, 10, 0, kLayoutRow);
  CBoxCell* first = row.Add(20, 10, 1.0f);
  CBoxCell* second = row.Add(20, 10, 2.0f);
  row.Run();
  EXPECT_EQ(row.group.GetContentSize().width, 100);
  EXPECT_EQ(first->GetSize().width, 33);
  EXPECT_EQ(second->GetSize().width, 47);
  EXPECT_EQ(first->At().x, 10);
  EXPECT_EQ(second->At().x, 43);
  EXPECT_EQ(second->GetPosition().x, 33);  // inside the content box

  // Each child grows into its own free space by its flex over the largest flex: the first takes
  // half of 80 by 40, the second all of it.
  CRowFixture stack(100, 50, 0, 0, kLayoutStack, false);
  CBoxCell* half = stack.Add(20, 10, 1.0f);
  CBoxCell* all = stack.Add(20, 10, 2.0f);
  stack.Run();
  EXPECT_EQ(half->GetSize().width, 60);
  EXPECT_EQ(half->GetSize().height, 30);
  EXPECT_EQ(all->GetSize().width, 100);
  EXPECT_EQ(all->GetSize().height, 50);
}

TEST(GroupLayout, FractionsTruncateAndReflowSharesFlexWithinEachLine) {
  CRowFixture row(101, 0, 0, 0, kLayoutRow);
  CBoxCell* half = row.Add(10, 10, 0.0f, 0.5f);
  row.Run();
  EXPECT_EQ(half->GetSize().width, 50);

  CRowFixture wrapped(100, 0, 0, 0, kLayoutRow);
  wrapped.group.SetReflow(true);
  std::vector<CBoxCell*> cells;
  for (int i = 0; i < 4; ++i)
    cells.push_back(wrapped.Add(30, 10, 1.0f));
  wrapped.Run();
  // Three cells of 30 fit in 100 and the fourth wraps. The free 10 is shared as 3.33, rounded to
  // 3, then 3.67 to 4, then 3; the last cell takes all 70 of its line.
  const int widths[] = {33, 34, 33, 100};
  const C2DPoint places[] = {C2DPoint(0, 0), C2DPoint(33, 0), C2DPoint(67, 0), C2DPoint(0, 10)};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->GetSize().width, widths[i]);
    EXPECT_EQ(cells[i]->At().x, places[i].x);
    EXPECT_EQ(cells[i]->At().y, places[i].y);
  }
  EXPECT_EQ(wrapped.group.GetSize().height, 20);
}

TEST(GroupLayout, HiddenChildrenTakeNoSpaceInARowButStacksPlaceThemAndCentringUsesTheWholeSize) {
  CRowFixture row(101, 0, 0, 0, kLayoutRow);
  row.group.SetInternalHAlign(Vexlo::Core::Align::kHCenter);
  CBoxCell* a = row.Add(20, 10);
  CBoxCell* hidden = row.Add(50, 10);
  CBoxCell* c = row.Add(30, 10);
  hidden->SetDisplay(false);
  row.Run();
  EXPECT_EQ(row.group.GetContentSize().width, 50);
  // (101 - 50) / 2 truncates to 25. The hidden cell is not arranged and keeps its initial (0, 0).
  EXPECT_EQ(a->At().x, 25);
  EXPECT_EQ(c->At().x, 45);
  EXPECT_EQ(hidden->At().x, 0);
  EXPECT_EQ(hidden->At().y, 0);

  // Showing it again makes the row re-lay out.
  hidden->SetDisplay(true);
  // The cells now take 100, so the offset is 0 and c follows 20 + 50.
  EXPECT_EQ(c->At().x, 70);

  CRowFixture stack(100, 40, 0, 0, kLayoutStack, false);
  CBoxCell* placed = stack.Add(20, 10);
  placed->SetDisplay(false);
  stack.Run();
  EXPECT_EQ(placed->At().x, 40);
  EXPECT_EQ(placed->At().y, 15);
}

TEST(GroupLayout, InsertionAtTheFrontKeepsTheOrderOfConsecutiveAdds) {
  CGroupLayoutCell group(C2DSize(), 0, 0, 0, kLayoutRow);
  CBoxCell a(10, 10), b(10, 10), c(10, 10);
  const CLayoutOptions plain;
  group.AddCell(&a, plain, 0);
  // Null means the front. An add moves the point to the new cell, so b goes before a and c after
  // b.
  group.SetInsertionPoint(nullptr);
  EXPECT_EQ(group.GetInsertionPoint(), nullptr);
  group.AddCell(&b, plain, 0);
  group.AddCell(&c, plain, 0);
  std::vector<ILayoutCell*> order;
  for (const CLayoutChild& child : group.GetChildren())
    order.push_back(child.cell);
  EXPECT_EQ(order, (std::vector<ILayoutCell*>{&b, &c, &a}));
  EXPECT_EQ(group.GetInsertionPoint(), &c);
  EXPECT_EQ(group.AddCell(nullptr, plain, 0), nullptr);

  // Emptying a group empties the groups below it, owned or not.
  CGroupLayoutCell inner(C2DSize(), 0, 0, 0, kLayoutColumn);
  inner.AddCell(new CBoxCell(5, 5), plain, 1);
  group.AddCell(&inner, plain, 0);
  // The stack cells are destroyed before group, so this also leaves it no pointers to them.
  group.RemoveAllCells();
  EXPECT_TRUE(inner.GetChildren().empty());
  EXPECT_TRUE(group.GetChildren().empty());
}

TEST(GroupLayout, AChildsOptionChangeReLaysOutItsGroupAndAChangedSizeClimbs) {
  CGroupLayoutCell outer(C2DSize(), 0, 0, 0, kLayoutColumn);
  auto* inner = new CGroupLayoutCell(C2DSize(), 0, 0, 5, kLayoutRow);
  auto* a = new CBoxCell(10, 10);
  auto* b = new CBoxCell(10, 10);
  const CLayoutOptions plain;
  outer.AddCell(inner, plain, 1);
  // The result for a is overwritten at once; bOptions ends up as the options the group holds for
  // b.
  ILayoutOptions* bOptions = inner->AddCell(a, plain, 1);
  bOptions = inner->AddCell(b, plain, 1);
  outer.SetLayoutEnabled(true);
  outer.Layout(C2DPoint(100, 100));
  EXPECT_EQ(b->At().x, 115);
  EXPECT_EQ(outer.GetSize().width, 25);

  // A set position counts from the row's start and replaces the place after a; the row grows to 30
  // + 10, and outer follows without another Layout.
  bOptions->SetHPosition(30);
  EXPECT_EQ(b->At().x, 130);
  EXPECT_EQ(outer.GetSize().width, 40);

  a->SetFixedSize(C2DSize(20, 30));
  EXPECT_EQ(outer.GetSize().height, 30);
  EXPECT_EQ(a->At().y, 100);
}
