/*
 * Exercises wrappers that present one component of a structure, such as a width, although the
 * owner hands out and takes back the structure whole. A read calls the owner's getter and then the
 * component's getter; a write fetches the structure, replaces one component and passes the whole
 * to SetSize. CCell logs what arrives there and raises sizeChanged when the size differs, so the
 * tests can compare the log with the listener counts. The cell is declared before the wrappers
 * that point at it and so outlives them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/DataModel/SubStructureWrapper.h"
#include "WrapperTestOwner.h"

namespace Vexlo::DataModel {
namespace {

using Core::C2DPoint;
using Core::C2DSize;
using Objects::CParamInfo;
using Objects::IConstParamInfo;
using Testing::CCountingEvent;
using Testing::CCountingListener;

// A cell-like owner: offers its size and position only whole, through
// virtual members of its interface, and records every size it is given.
class ICell {
public:
  virtual ~ICell() = default;
  virtual C2DSize GetSize() const = 0;
  virtual void SetSize(const C2DSize& size) = 0;
  virtual C2DPoint GetPosition() const = 0;
};

class CCell : public ICell {
public:
  C2DSize GetSize() const override { return size; }
  // The size is logged before the comparison, so a write that changes nothing still appears in
  // written but raises no event. The field is set before Notify, so a listener that reads the cell
  // sees the new size.
  void SetSize(const C2DSize& value) override {
    written.push_back(value);
    if (value.IsEqualTo(size))
      return;
    size = value;
    sizeChanged.Notify();
  }
  C2DPoint GetPosition() const override { return position; }

  C2DSize size{40, 30};
  C2DPoint position{3, -7};
  std::vector<C2DSize> written;
  CCountingEvent sizeChanged;
};

using CConstPointWrapper = TConstCaptureValueSubStructWrapper<ICell, IConstParamInfo, CParamInfo, C2DPoint, int>;
using CSizeWrapper = TCaptureValueSubStructWrapper<ICell, IConstParamInfo, CParamInfo, C2DSize, int, int>;

// The caller owns the result. With a null changed, the wrapper has no owner event to follow and
// announces its writes itself.
CSizeWrapper* NewWidth(CCell& cell, Core::IEventProvider* changed) {
  return new CSizeWrapper(&cell, &ICell::GetSize, &ICell::SetSize, &C2DSize::GetWidth, &C2DSize::SetWidth, nullptr,
                          nullptr, changed);
}

TEST(SubStructureWrapper, ReadsOneCoordinateOfTheOwnersStructure) {
  CCell cell;
  // A pointer to the interface's virtual member still dispatches to CCell's override.
  CConstPointWrapper x(&cell, &ICell::GetPosition, &C2DPoint::GetX);
  CConstPointWrapper y(&cell, &ICell::GetPosition, &C2DPoint::GetY);
  EXPECT_EQ(3.0, x.GetValue());
  EXPECT_EQ(-7.0, y.GetValue());
  // The wrapper holds no copy of the point, so a change made behind its back shows at the next
  // read.
  cell.position = C2DPoint(-1, 9);
  EXPECT_EQ(-1.0, x.GetValue());
}

TEST(SubStructureWrapper, WritesReplaceOneComponentAndGiveTheWholeStructureBack) {
  CCell cell;
  std::unique_ptr<CSizeWrapper> width(NewWidth(cell, nullptr));
  // 12.9 is cut to 12 and -0.5 to 0, both toward zero, while the height of 30 survives because it
  // comes from the size just read.
  width->SetValue(12.9);
  width->SetValue(-0.5);
  width->SetValue(0.0);  // unchanged: still given back
  ASSERT_EQ(3u, cell.written.size());
  EXPECT_TRUE(cell.written[0].IsEqualTo(C2DSize(12, 30)));
  EXPECT_TRUE(cell.written[1].IsEqualTo(C2DSize(0, 30)));
  EXPECT_TRUE(cell.written[2].IsEqualTo(C2DSize(0, 30)));
}

TEST(SubStructureWrapper, NotifiesPerWriteWithoutTheOwnersEventAndOnlyThroughItOtherwise) {
  CCell cell;
  std::unique_ptr<CSizeWrapper> unheard(NewWidth(cell, nullptr));
  std::unique_ptr<CSizeWrapper> width(NewWidth(cell, &cell.sizeChanged));
  CSizeWrapper height(&cell, &ICell::GetSize, &ICell::SetSize, &C2DSize::GetHeight, &C2DSize::SetHeight, nullptr,
                      nullptr, &cell.sizeChanged);
  CCountingListener unheardCount, widthCount, heightCount;
  unheard->GetValueChangedEvent().AddListener(&unheardCount);
  width->GetValueChangedEvent().AddListener(&widthCount);
  height.GetValueChangedEvent().AddListener(&heightCount);

  // The width is 40 already, so SetSize raises nothing. The wrapper without an event still counts
  // both writes, while the one tied to sizeChanged stays at 0.
  unheard->SetValue(40.0);
  unheard->SetValue(40.0);
  EXPECT_EQ(2, unheardCount.count);
  EXPECT_EQ(0, widthCount.count);  // the owner saw no change

  height.SetValue(10.0);  // either dimension tells both
  EXPECT_EQ(1, widthCount.count);
  // A count of 2 here would mean that the wrapper had added its own notification to the owner's.
  EXPECT_EQ(1, heightCount.count);
  EXPECT_EQ(10.0, height.GetValue());
  EXPECT_EQ(40.0, width->GetValue());
}

TEST(SubStructureWrapper, DisconnectedOrIncompleteWrappersTouchNothingButStillNotify) {
  CCell cell;
  std::unique_ptr<CSizeWrapper> width(NewWidth(cell, &cell.sizeChanged));
  width->GetInfo().SetMaxValue(100.0);
  // Differs from the cell's width of 40, so a read of 5 after Disconnect cannot have come from the
  // cell.
  width->GetInfo().SetDefaultValue(5.0);
  CCountingListener heard;
  width->GetValueChangedEvent().AddListener(&heard);
  width->Disconnect();
  EXPECT_EQ(0, cell.sizeChanged.GetRegisteredCount());
  EXPECT_EQ(5.0, width->GetValue());
  // No owner event can follow this write, so the wrapper notifies its listeners directly.
  width->SetValue(20.0);
  EXPECT_TRUE(cell.written.empty());
  EXPECT_EQ(1, heard.count);

  // The position's x is 3, so reading 0 shows that the owner's value was not used.
  CConstPointWrapper noComponent(&cell, &ICell::GetPosition, nullptr);
  EXPECT_EQ(0.0, noComponent.GetValue());
  CSizeWrapper noSetter(&cell, &ICell::GetSize, nullptr, &C2DSize::GetWidth, &C2DSize::SetWidth);
  CCountingListener written;
  noSetter.GetValueChangedEvent().AddListener(&written);
  noSetter.SetValue(1.0);
  EXPECT_TRUE(cell.written.empty());
  EXPECT_EQ(1, written.count);
}

TEST(SubStructureWrapper, KeepsItsOwnGestureWithoutCaptureCalls) {
  CCell cell;
  std::unique_ptr<CSizeWrapper> width(NewWidth(cell, nullptr));
  CCountingListener begun;
  width->GetCaptureBeginEvent().AddListener(&begun);
  // The second begin raises no second event, and a single EndCapture ends the gesture: begins are
  // not counted.
  width->BeginCapture();
  width->BeginCapture();
  EXPECT_TRUE(width->IsCaptured());
  EXPECT_EQ(1, begun.count);
  width->EndCapture();
  EXPECT_FALSE(width->IsCaptured());
}

}  // namespace
}  // namespace Vexlo::DataModel
