// The values the audio thread lets go of wait for the release thread, also
// when it has not run for so long that the ring is full.

#include <gtest/gtest.h>

#include "TestSupport/AllocationCounter.h"
#include "Vexlo/Audio/DSP/RetiredValues.h"

namespace {

// A counted value that notes its destruction.
class CNotedItem : public Vexlo::Core::IRefCountItem<int> {
 public:
  static inline int destroyed = 0;
  void AddRef() override { ++count_; }
  void Release() override {
    if (--count_ == 0) {
      ++destroyed;
      delete this;
    }
  }
  int GetRefCount() const override { return count_; }
  int Get() const override { return 0; }
  int Get() override { return 0; }

 private:
  int count_ = 1;
};

TEST(RetiredValuesTest, AFullRingHoldsValuesBackUntilTheReleaseThreadMakesRoom) {
  CNotedItem::destroyed = 0;
  Vexlo::Audio::DSP::CRetiredValues retired;
  retired.Reserve(4);
  CNotedItem* items[6];
  for (auto*& item : items) item = new CNotedItem;
  AllocationCounter counter;
  counter.Begin();
  for (auto* item : items) retired.Retire(item);
  counter.End();
  // Nothing was destroyed (or freed) on the retiring thread.
  EXPECT_EQ(CNotedItem::destroyed, 0);
  EXPECT_EQ(counter.Deallocations(), 0);
  EXPECT_EQ(retired.GetCount(), 4);
  EXPECT_EQ(retired.GetHeldBackCount(), 2);

  EXPECT_EQ(retired.ReleaseAll(), 4);
  EXPECT_EQ(CNotedItem::destroyed, 4);
  // The next block moves what was held back, oldest first.
  retired.RetryHeldBack();
  EXPECT_EQ(retired.GetHeldBackCount(), 0);
  EXPECT_EQ(retired.ReleaseAll(), 2);
  EXPECT_EQ(CNotedItem::destroyed, 6);

  // A value someone else still holds is only let go of.
  auto* shared = new CNotedItem;
  shared->AddRef();
  retired.Retire(shared);
  EXPECT_EQ(retired.GetCount(), 0);
  EXPECT_EQ(shared->GetRefCount(), 1);
  shared->Release();
}

TEST(RetiredValuesTest, HeldBackValuesGoWhenTheRetirerGoes) {
  CNotedItem::destroyed = 0;
  {
    Vexlo::Audio::DSP::CRetiredValues retired;
    retired.Reserve(2);
    for (int i = 0; i < 3; ++i) retired.Retire(new CNotedItem);
    EXPECT_EQ(retired.GetHeldBackCount(), 1);
  }
  EXPECT_EQ(CNotedItem::destroyed, 3);
}

}  // namespace
