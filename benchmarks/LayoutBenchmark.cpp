// The relayout after one cell's size changes in a tree of 500 cells,
// against the full layout of that tree. The tree is a column of 25 rows of
// 20 cells each; the rows keep their own size (automatic size off), as the
// widget cells of a skin do, so a change stops at its row, which
// re-arranges its 20 cells in place.

#include <benchmark/benchmark.h>

#include <memory>

#include "Vexlo/Layout/GroupLayoutCell.h"

using namespace Vexlo::Layout;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 20;

class CLeaf : public CLayoutCell {
public:
  void RemoveAllCells() override {}
  void UpdateSize() override {
    if (!IsDirty())
      return;
    SetSize(C2DSize(30, 20));
    ClearDirty();
  }
  void Arrange(const C2DPoint& position, const C2DPoint& relativePosition) override {
    SetArrangedPosition(position);
    SetPosition(relativePosition);
  }
};

struct CTree {
  CTree() : root(C2DSize(), 2, 2, 4, kLayoutColumn) {
    const CLayoutOptions plain;
    CLayoutOptions flexible;
    flexible.SetFlex(1.0f);
    for (int r = 0; r < kRows; ++r) {
      auto* row = new CGroupLayoutCell(C2DSize(kColumns * 34, 24), 2, 2, 4, kLayoutRow);
      row->SetAutoSize(false, false);
      for (int c = 0; c < kColumns; ++c) {
        auto* leaf = new CLeaf();
        row->AddCell(leaf, c % 4 == 0 ? flexible : plain, 1);
        if (r == kRows / 2 && c == kColumns / 2)
          changed = leaf;
      }
      root.AddCell(row, plain, 1);
    }
  }
  CGroupLayoutCell root;
  CLeaf* changed = nullptr;
};

void BM_FullLayoutOf500Cells(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<CTree>();
    state.ResumeTiming();
    tree->root.SetLayoutEnabled(true);
    tree->root.Layout(C2DPoint());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FullLayoutOf500Cells);

void BM_RelayoutAfterOneCellsSizeChange(benchmark::State& state) {
  CTree tree;
  tree.root.SetLayoutEnabled(true);
  tree.root.Layout(C2DPoint());
  int width = 30;
  for (auto _ : state) {
    width = width == 30 ? 31 : 30;
    tree.changed->SetFixedWidth(C2DSize(width, 0));
  }
}
BENCHMARK(BM_RelayoutAfterOneCellsSizeChange);

}  // namespace
