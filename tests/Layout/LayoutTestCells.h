#pragma once
// A leaf cell with a natural size that remembers where it was arranged,
// and a listener that counts.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace LayoutTest {

class CCount : public Vexlo::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

class CBoxCell : public Vexlo::Layout::CLayoutCell {
 public:
  CBoxCell(int width, int height) : natural(width, height) {}
  void RemoveAllCells() override {}
  void UpdateSize() override {
    if (!IsDirty())
      return;
    SetSize(natural);
    ClearDirty();
  }
  void Arrange(const Vexlo::Core::C2DPoint& position, const Vexlo::Core::C2DPoint& relativePosition) override {
    SetArrangedPosition(position);
    SetPosition(relativePosition);
    ++arranged;
  }
  Vexlo::Core::C2DPoint At() const { return GetArrangedPosition(); }

  Vexlo::Core::C2DSize natural;
  int arranged = 0;
};

inline Vexlo::Layout::CLayoutOptions* Flex(Vexlo::Layout::CLayoutOptions& options, float flex) {
  options.SetFlex(flex);
  return &options;
}

}  // namespace LayoutTest
