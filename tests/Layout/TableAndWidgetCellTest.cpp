// Tables on the examples of their columns, rows and flex, and the widget
// cells, which give their rectangle to a widget (a native widget that is
// never created, or a light widget) without a display.

#include <gtest/gtest.h>

#include "LayoutTestCells.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Layout/TableLayoutCell.h"

using namespace Vexlo::Layout;
using LayoutTest::CBoxCell;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;

namespace {

const CLayoutOptions kPlain;

// The cell goes into the table's current row, which AddRow sets to the new row, and belongs to the
// table. Left alignment makes its x the start of its column; vertically it stays centred.
CBoxCell* AddBox(CTableLayoutCell& table, int width, int height, float flex = 0.0f) {
  auto* cell = new CBoxCell(width, height);
  CLayoutOptions options;
  options.SetFlex(flex);
  options.SetHAlign(Vexlo::Core::Align::kLeft);
  table.AddCell(cell, options, 1);
  return cell;
}

void LayOut(CLayoutCell& root) {
  root.SetLayoutEnabled(true);
  root.Layout(C2DPoint());
}

}  // namespace

TEST(TableLayout, ColumnsTakeTheirWidestDisplayedCellAndHiddenCellsTakeNoColumn) {
  CTableLayoutCell table(0, 0, 5, 5, 10, 3);
  // A height fraction of -1 leaves the row to the height of its cells.
  table.AddRow(-1.0f, -1, 0.0f);
  CBoxCell* a = AddBox(table, 30, 10);
  CBoxCell* b = AddBox(table, 20, 15);
  table.AddRow(-1.0f, -1, 0.0f);
  CBoxCell* c = AddBox(table, 40, 12);
  LayOut(table);
  EXPECT_EQ(table.GetColumnWidth(0), 40);
  EXPECT_EQ(table.GetColumnWidth(1), 20);
  // Column 0 is as wide as c, 40, and row 0 as high as b, 15. Spacing is 10 between columns and 3
  // between rows, the margin 5 on each side.
  EXPECT_EQ(table.GetContentSize().width, 40 + 20 + 10 + 2 * 5);
  EXPECT_EQ(table.GetContentSize().height, 15 + 12 + 3 + 2 * 5);
  EXPECT_EQ(b->At().x, 5 + 40 + 10);
  EXPECT_EQ(c->At().y, 5 + 15 + 3);
  // Vertically from the top of its row: centred in the 15 of row 0.
  EXPECT_EQ(a->GetPosition().y, 2);

  a->SetDisplay(false);
  // b is now the first displayed cell of its row and moves to column 0, which c keeps at 40;
  // column 1 has no cell left.
  EXPECT_EQ(b->At().x, 5);
  EXPECT_EQ(table.GetColumnWidth(0), 40);
  EXPECT_EQ(table.GetColumnWidth(1), 0);
}

TEST(TableLayout, FractionRowsAndFlexShareTheTablesFreeSpace) {
  CTableLayoutCell table(200, 200, 0, 10, 0, 0);
  table.SetAutoSize(false, false);
  table.AddRow(0.5f, -1, 0.0f);
  CBoxCell* first = AddBox(table, 20, 10, 1.0f);
  CBoxCell* second = AddBox(table, 40, 10, 1.0f);
  LayOut(table);
  // The fraction applies to the height inside the margins: (200 - 2 * 10) / 2.
  EXPECT_EQ(table.GetRowHeight(0), 90);
  // 140 pixels of free width, half to each.
  EXPECT_EQ(first->GetSize().width, 20 + 70);
  EXPECT_EQ(second->GetSize().width, 40 + 70);

  CTableLayoutCell narrow(90, 0, 0, 0, 0, 0);
  narrow.SetAutoSize(false, true);
  narrow.AddRow(-1.0f, -1, 0.0f);
  CBoxCell* left = AddBox(narrow, 20, 10, 1.0f);
  CBoxCell* right = AddBox(narrow, 40, 10, 1.0f);
  LayOut(narrow);
  // Free are 90 - 60 = 30, so each column grows by 15.
  EXPECT_EQ(left->GetSize().width, 35);
  EXPECT_EQ(right->GetSize().width, 55);
  EXPECT_EQ(right->At().x, 35);
}

TEST(TableLayout, EmptyRowsPlaceNothingAndRemovingTheWidestRowLowersTheColumnCount) {
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  table.AddRow(-1.0f, -1, 0.0f);
  table.AddRow(-1.0f, -1, 0.0f);
  LayOut(table);
  EXPECT_EQ(table.GetContentSize().width, 0);
  EXPECT_EQ(table.GetColumnCount(), 0);

  ITableLayoutRow* wide = table.AddRow(-1.0f, -1, 0.0f);
  AddBox(table, 10, 10);
  AddBox(table, 10, 10);
  AddBox(table, 10, 10);
  table.AddRow(-1.0f, -1, 0.0f);
  AddBox(table, 10, 10);
  AddBox(table, 10, 10);
  EXPECT_EQ(table.GetColumnCount(), 3);
  // Of four rows three stay, two of them empty. The count drops to that of the next widest row,
  // and the width to 2 * 10 without another layout call.
  wide->Remove();
  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(table.GetRowCount(), 3);
  EXPECT_EQ(table.GetContentSize().width, 20);

  table.SetCurrentRow(nullptr);
  CBoxCell refused(1, 1);
  // The refused cell gets no parent and stays with the caller.
  EXPECT_EQ(table.AddCell(&refused, kPlain, 0), nullptr);  // no current row
  EXPECT_FALSE(refused.HasParent());
}

TEST(WidgetLayoutCell, WidgetsFollowTheirCellsDisplayOffsetAndNeverGetNegativeSizes) {
  // Declared before root, so the widget outlives the cell that points to it.
  Vexlo::GUI::CCustomWidget widget;
  widget.SetSize(C2DSize(50, 40));
  CGroupLayoutCell root(C2DSize(), 0, 0, 0, kLayoutStack);
  auto* cell = new Vexlo::GUI::CWidgetLayoutCell(&widget, 3, 4, 0, kLayoutColumn);
  CLayoutOptions options;
  options.SetHPosition(10);
  options.SetVPosition(10);
  root.AddCell(cell, options, 1);
  auto* inner = new CBoxCell(10, 10);
  // Without these options inner would be centred in the 50 by 40, hiding the margins of 3 and 4.
  CLayoutOptions topLeft;
  topLeft.SetHAlign(Vexlo::Core::Align::kLeft);
  topLeft.SetVAlign(Vexlo::Core::Align::kTop);
  cell->AddCell(inner, topLeft, 1);
  cell->SetOffset(Vexlo::Core::C2DVector(5, 0));
  LayOut(root);
  // The position 10 plus the offset 5; the width is the one the widget had before the cell was
  // made.
  EXPECT_EQ(widget.GetPosition().x, 15);
  EXPECT_EQ(widget.GetPosition().y, 10);
  EXPECT_EQ(widget.GetSize().width, 50);
  // From the widget's own (0, 0), plus the margins.
  EXPECT_EQ(inner->At().x, 3);
  EXPECT_EQ(inner->At().y, 4);

  cell->SetDisplay(false);
  EXPECT_FALSE(widget.IsVisible());
  cell->SetDisplay(true);
  EXPECT_TRUE(widget.IsVisible());
  root.SetDisplay(false);
  // Its own visibility is not enough: a hidden ancestor keeps the widget hidden.
  cell->SetVisible(true);
  EXPECT_FALSE(widget.IsVisible());
  root.SetDisplay(true);
  root.Layout(C2DPoint());
  EXPECT_TRUE(widget.IsVisible());

  // A light widget's drawable takes the cell's size, a negative one as 0.
  class CPlainLightWidget : public Vexlo::GUI::CLightWidget {
   public:
    // Connected here and not in the base class, since fill is constructed only after the base.
    CPlainLightWidget() {
      fill.SetSize(C2DSize(8, 8));
      ConnectGraphics();
    }
    // fill is gone before the base destructor runs, so it is disconnected here.
    ~CPlainLightWidget() override { DisconnectGraphics(); }
    Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &fill; }
    Vexlo::Graphics::CColorDrawer fill{Vexlo::Graphics::CColor(255, 0, 0), true};
  } light;
  Vexlo::GUI::CLightWidgetLayoutCell lightCell(&light, 0, 0, 0, kLayoutRow);
  EXPECT_EQ(lightCell.GetRequestedSize().width, 8);
  lightCell.SetRequestedSize(C2DSize(-3, 10));
  lightCell.Layout(C2DPoint(2, 3));
  EXPECT_EQ(light.GetSize().width, 0);
  EXPECT_EQ(light.GetSize().height, 10);
  EXPECT_EQ(light.GetPosition().x, 2);
  EXPECT_EQ(light.GetPosition().y, 3);
}
