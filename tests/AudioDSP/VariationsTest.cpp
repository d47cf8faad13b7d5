/*
 * Follows input changes from the end values of a block to the start values of the next. A test
 * writes and flags a change in the end set, BeginBlock turns it into a step per sample, and Apply
 * brings both sets level and clears flags and variations. Further tests check which replaced items
 * wait for the release thread, and that a run of blocks does not allocate, free or lock. The
 * adapter tests bind a window to the same variations and check that it shows its own range.
 */
#include "Vexlo/Audio/DSP/FilterPropertiesVariations.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsAdapter.h"

#include "TestSupport/AllocationCounter.h"
#include "AudioDSP/FilterPropertiesTestFilter.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/OwnedPtr.h"
#include "Vexlo/Math/Constants.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace Vexlo::Audio::DSP;
using FilterPropertiesTesting::CTestFilter;
using CStringItem = Vexlo::Core::RefCountItem<const char*, Vexlo::Core::CCharString>;

class VariationsTest : public testing::Test {
 protected:
  // The filter has 20 parameters, 2 strings and 3 curves, which bounds the indexes the tests may
  // use.
  VariationsTest() : filter_(20, 2, 3, 1, 1) {
    variations_.Initialize(filter_, 1);
    // Distinct, non-zero parameter values, in force in both sets.
    for (int i = 0; i < 20; ++i) SetParam(i, 0.5);
    // Until Apply runs, 0.5 stands in the end set alone. Running one block here lets each test
    // start with equal sets and no flags.
    variations_.BeginBlock(64);
    variations_.Apply();
  }

  // Value and flag are set separately, since a change is announced by its flag.
  void SetParam(int index, double value) {
    CFilterProperties& end = variations_.GetEndValues();
    end.GetParamsValues().SetValue(index, value);
    end.GetDirtyFlags(kInputParams).GetItem(index).SetDirty();
  }

  // Flags an input without touching its value. That is enough for strings and curves, whose step
  // depends on the sample count alone.
  void MarkChanged(int32_t kind, int index) {
    variations_.GetEndValues().GetDirtyFlags(kind).GetItem(index).SetDirty();
  }

  int Entries(int32_t kind) const { return variations_.GetVariations(kind).GetCount(); }
  // Reads the first entry without a check, so assert Entries(kind) first: a kind without changes
  // has none.
  double Variation(int32_t kind, int index) const {
    return variations_.GetVariations(kind).GetItem(0).GetValue(index);
  }

  CTestFilter filter_;
  CFilterPropertiesVariations variations_;
};

TEST_F(VariationsTest, RampGivesThePerSampleStepOfChangedParametersOnly) {
  SetParam(3, 1.0);
  variations_.BeginBlock(100);

  ASSERT_EQ(Entries(kInputParams), 1);
  const auto& entry = variations_.GetVariations(kInputParams).GetItem(0);
  ASSERT_EQ(entry.GetCount(), 20);
  // (1.0 - 0.5) / 100 = 0.005. The entry still spans all 20 parameters, with zero for those that
  // did not move.
  EXPECT_DOUBLE_EQ(entry.GetValue(3), 0.005);
  for (int i = 0; i < 20; ++i)
    if (i != 3) {
      EXPECT_EQ(entry.GetValue(i), 0.0) << i;
    }
  for (int32_t kind = kInputStrings; kind < kInputKindCount; ++kind) EXPECT_EQ(Entries(kind), 0);

  // BeginBlock computes the steps but moves no values; the old value stays in the start set until
  // Apply.
  EXPECT_DOUBLE_EQ(variations_.GetStartValues().GetParamsValues().GetValue(3), 0.5);
  EXPECT_DOUBLE_EQ(variations_.GetEndValues().GetParamsValues().GetValue(3), 1.0);
}

TEST_F(VariationsTest, OtherKindsGiveOneOverTheSampleCountForChangedEntries) {
  MarkChanged(kInputCurves, 1);
  variations_.BeginBlock(50);
  EXPECT_EQ(Entries(kInputParams), 0);
  ASSERT_EQ(Entries(kInputCurves), 1);
  // A string or curve has no difference to divide, so the step is the share of the block one
  // sample covers: 1 / 50 = 0.02.
  EXPECT_DOUBLE_EQ(Variation(kInputCurves, 1), 1.0 / 50);
  EXPECT_EQ(Variation(kInputCurves, 0), 0.0);
  EXPECT_EQ(Variation(kInputCurves, 2), 0.0);
  EXPECT_EQ(Entries(kInputStrings), 0);
  // The count itself is one past the last kind, and asking for it gives an empty list.
  EXPECT_EQ(Entries(kInputKindCount), 0);
}

TEST_F(VariationsTest, EmptyBlockGivesAZeroStep) {
  SetParam(0, 3.0);
  MarkChanged(kInputStrings, 0);
  // With no samples there is nothing to divide by. The changed kinds still get their entry, but
  // its step is 0 instead of infinity.
  variations_.BeginBlock(0);
  ASSERT_EQ(Entries(kInputParams), 1);
  EXPECT_EQ(Variation(kInputParams, 0), 0.0);
  ASSERT_EQ(Entries(kInputStrings), 1);
  EXPECT_EQ(Variation(kInputStrings, 0), 0.0);
}

TEST_F(VariationsTest, ApplyMakesTheEndValuesTheStartValuesAndClearsEverything) {
  SetParam(7, -2.0);
  CFilterProperties& end = variations_.GetEndValues();
  // Adopt takes over the reference the new item is born with, so the test does not release it.
  // This is why the count below is 2, one for each set.
  end.GetStringValues().Adopt(1, new CStringItem("new"));
  MarkChanged(kInputStrings, 1);
  TStringItem& item = end.GetStringValues().GetValue(1);
  variations_.BeginBlock(32);
  variations_.Apply();

  const CFilterPropertiesVariations& applied = variations_;
  for (const IConstFilterProperties* set : {&applied.GetStartValues(), &applied.GetEndValues()}) {
    EXPECT_DOUBLE_EQ(set->GetParamsValues().GetValue(7), -2.0);
    EXPECT_EQ(&set->GetStringValues().GetValue(1), &item) << "shared, not copied";
    for (int32_t kind = 0; kind < kInputKindCount; ++kind) EXPECT_FALSE(HasChanges(*set, kind));
  }
  EXPECT_EQ(item.GetRefCount(), 2);
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) EXPECT_EQ(Entries(kind), 0);

  // The next change starts from the new values.
  SetParam(7, -1.0);
  variations_.BeginBlock(10);
  // (-1.0 - -2.0) / 10 = 0.1; a start value left at 0.5 would give -0.15.
  EXPECT_DOUBLE_EQ(Variation(kInputParams, 7), 0.1);
}

TEST_F(VariationsTest, ReplacedItemDiesOnceNeitherSetHoldsIt) {
  CFilterProperties& end = variations_.GetEndValues();
  end.GetStringValues().Adopt(0, new CStringItem("old"));
  MarkChanged(kInputStrings, 0);
  // Apply works from the flags, so no BeginBlock is needed when the steps are of no interest.
  variations_.Apply();
  TStringItem& old = variations_.GetStartValues().GetStringValues().GetValue(0);
  // Keeps the item alive after both sets have dropped it, so that its count can still be read.
  old.AddRef();

  variations_.GetEndValues().GetStringValues().Adopt(0, new CStringItem("new"));
  MarkChanged(kInputStrings, 0);
  variations_.Apply();
  EXPECT_EQ(old.GetRefCount(), 1) << "only the test's own reference is left";
  EXPECT_STREQ(variations_.GetStartValues().GetStringValues().GetValue(0).Get(), "new");
  old.Release();
}

TEST(VariationsSetUpTest, ResetFromFilterHandsOverDefaultsThroughTheStartSet) {
  const CTestFilter filter(2, 1, 0, 0, 0);
  CFilterPropertiesVariations variations;
  variations.ResetFromFilter(filter, 2);
  EXPECT_DOUBLE_EQ(variations.GetStartValues().GetParamsValues().GetValue(1), 0.1);
  EXPECT_DOUBLE_EQ(variations.GetEndValues().GetParamsValues().GetValue(1), 0.1);
  EXPECT_STREQ(variations.GetEndValues().GetStringValues().GetValue(0).Get(), "s0");
  // The defaults are flagged in the start set and not in the end set. The first block therefore
  // reports them as changed values without ramping towards them.
  EXPECT_TRUE(HasChanges(variations.GetStartValues(), kInputParams));
  EXPECT_FALSE(HasChanges(variations.GetEndValues(), kInputParams));
  EXPECT_FALSE(HasChanges(variations.GetEndValues(), kInputStrings));
  variations.BeginBlock(16);
  EXPECT_EQ(variations.GetVariations(kInputParams).GetCount(), 0);
}

// The blocks of a run, from the defaults of ResetFromFilter on: each moves a
// parameter, every fourth also swaps a string and a curve between two items
// made beforehand, as the framework's writer does with the capture
// factories' items (which the factories keep holding). The first swaps let go
// of the defaults, which only the sets hold: they must wait for the release
// thread instead of dying on the audio thread.
TEST(VariationsRealTimeTest, RunOfBlocksNeitherAllocatesNorFreesEvenTheDefaults) {
  using CSharedText = Vexlo::Core::MTRefCountItem<const char*, Vexlo::Core::CCharString>;
  using CSharedCurve = Vexlo::Core::MTRefCountItem<const Vexlo::Math::IFunction&,
                                                   Vexlo::Core::OwnedPtr<const Vexlo::Math::IFunction>>;
  // Zero variation sets is a valid set-up too, and the same guarantees have to hold for it.
  for (int32_t variationSets : {0, 1, 2}) {
    const CTestFilter filter(8, 2, 2, 1, 1);
    CFilterPropertiesVariations variations;
    variations.Initialize(filter, variationSets);
    variations.ResetFromFilter(filter, variationSets);
    // Made before counting begins, so their allocations stay out of the result. The test keeps the
    // first reference of each, so swapping them never drops a last one.
    TStringItem* texts[2] = {new CSharedText("a"), new CSharedText("b")};
    TCurveItem* curves[2] = {new CSharedCurve(new Vexlo::Math::CConstantFunction(1.0)),
                             new CSharedCurve(new Vexlo::Math::CConstantFunction(2.0))};
    CFilterPropertiesVariationsAdapter adapter;

    AllocationCounter counter;
    counter.Begin();
    for (int block = 0; block < 200; ++block) {
      CFilterProperties& end = variations.GetEndValues();
      end.GetParamsValues().SetValue(block % 8, block * 0.25);
      end.GetDirtyFlags(kInputParams).GetItem(block % 8).SetDirty();
      if (block % 4 == 0) {
        // block / 4 counts the swaps: block 0 puts in "a", block 4 "b", and the last swap, at
        // block 196, is number 49 and leaves "b".
        end.GetStringValues().SetValue(1, *texts[(block / 4) % 2]);
        end.GetDirtyFlags(kInputStrings).GetItem(1).SetDirty();
        end.GetCurveValues().SetValue(0, *curves[(block / 4) % 2]);
        end.GetDirtyFlags(kInputCurves).GetItem(0).SetDirty();
      }
      variations.BeginBlock(128);
      // Binding and choosing ranges happen in every block, so they fall under the same ban on
      // allocations and locks.
      adapter.Bind(variations);
      adapter.SetRange(kInputParams, block % 8, 1);
      adapter.SetRange(kInputStrings, 1, 1);
      variations.Apply();
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0) << variationSets;
    EXPECT_EQ(counter.Deallocations(), 0) << variationSets;
    EXPECT_EQ(counter.Locks(), 0) << variationSets;
    EXPECT_STREQ(variations.GetStartValues().GetStringValues().GetValue(1).Get(), "b");

    // Both sets' default string 1 and curve 0 wait; the release thread
    // destroys them there.
    int32_t released = 0;
    std::thread releaser([&] {
      AllocationCounter releasing;
      releasing.Begin();
      released = variations.ReleaseRetiredValues();
      releasing.End();
      EXPECT_GT(releasing.Deallocations(), 0);
    });
    // The join comes before released is read, since the other thread writes it.
    releaser.join();
    // Two sets, each giving up one default string and one default curve, make 4. String 0 is never
    // swapped and stays.
    EXPECT_EQ(released, 4) << variationSets;
    EXPECT_EQ(texts[0]->GetRefCount(), 1) << "the sets let go of what they replaced";

    variations.ReleaseValues();
    for (TStringItem* text : texts) text->Release();
    for (TCurveItem* curve : curves) curve->Release();
  }
}

// An item someone else still holds is let go of at once; one only the sets
// hold waits for the release thread, or for the destruction of the sets.
TEST(VariationsRealTimeTest, OnlyLastReferencesWaitForTheReleaseThread) {
  const CTestFilter filter(0, 1, 0, 0, 0);
  auto* variations = new CFilterPropertiesVariations;
  variations->ResetFromFilter(filter, 1);
  // Replaces string 0 in both sets: the end set drops its old item in Adopt, the start set in
  // Apply. Adopt uses up the caller's reference.
  const auto replace = [&](TStringItem* item) {
    variations->GetEndValues().GetStringValues().Adopt(0, item);
    variations->GetEndValues().GetDirtyFlags(kInputStrings).GetItem(0).SetDirty();
    variations->Apply();
  };
  TStringItem* held = new CStringItem("held");
  held->AddRef();  // the test's own, like a capture factory's
  replace(held);
  EXPECT_EQ(variations->ReleaseRetiredValues(), 2) << "both sets' defaults";
  // The test's own reference plus one for each set.
  EXPECT_EQ(held->GetRefCount(), 3);

  replace(new CStringItem("sole"));
  EXPECT_EQ(held->GetRefCount(), 1) << "not the last holder: let go at once";
  EXPECT_EQ(variations->ReleaseRetiredValues(), 0);

  replace(new CStringItem("next"));
  // Each set held "sole", yet it is retired once: the first set to let go is not the last holder,
  // the second is.
  EXPECT_EQ(variations->ReleaseRetiredValues(), 1) << "\"sole\" waited";
  replace(new CStringItem("last"));
  delete variations;  // "next" still waits: ASan reports it if it leaks
  held->Release();
}

class VariationsAdapterTest : public VariationsTest {
 protected:
  CFilterPropertiesVariationsAdapter adapter_;
};

// Each case moves one parameter from 0.5 to 2.5 over 10 samples, a step of 0.2, and looks at it
// through one window. A count of -1 stands for the whole vector.
TEST_F(VariationsAdapterTest, WindowKeepsAnEntryOnlyWhenItsOwnInputsMove) {
  struct Case {
    int moved;
    int offset;
    int count;
    int entries;
  };
  const Case cases[] = {
      {2, 15, 1, 0},   // another input of the parent moves
      {15, 15, 1, 1},  // the window's own input moves
      {16, 15, 2, 1},  // the last input of a wider window
      {2, 0, -1, 1},   // the whole vector
  };
  for (const Case& c : cases) {
    SetParam(c.moved, 2.5);
    variations_.BeginBlock(10);
    adapter_.Bind(variations_);
    adapter_.SetRange(kInputParams, c.offset, c.count);
    const auto& entries = adapter_.GetVariations(kInputParams);
    ASSERT_EQ(entries.GetCount(), c.entries) << c.moved << " in " << c.offset;
    if (c.entries == 1) {
      const int shown = c.count == -1 ? 20 : c.count;
      ASSERT_EQ(entries.GetItem(0).GetCount(), shown);
      // Indexes inside a window start at its offset: parameter 16 seen from offset 15 is at 1.
      const int at = c.count == -1 ? c.moved : c.moved - c.offset;
      EXPECT_DOUBLE_EQ(entries.GetItem(0).GetValue(at), (2.5 - 0.5) / 10);
    }
    EXPECT_EQ(adapter_.GetStartValues().GetParamsValues().GetCount(), c.count == -1 ? 20 : c.count);
    variations_.Apply();
    // Takes the parameter back to 0.5 through a block of its own, so that the next case starts
    // from the fixture's values with no flags left.
    SetParam(c.moved, 0.5);
    variations_.BeginBlock(10);
    variations_.Apply();
  }
}

TEST_F(VariationsAdapterTest, WindowShowsTheSourceValuesAndFlagsOfItsRange) {
  SetParam(15, 4.0);
  MarkChanged(kInputCurves, 2);
  variations_.BeginBlock(8);
  adapter_.Bind(variations_);
  adapter_.SetRange(kInputParams, 15, 1);
  adapter_.SetRange(kInputCurves, 2, 1);

  EXPECT_DOUBLE_EQ(adapter_.GetStartValues().GetParamsValues().GetValue(0), 0.5);
  EXPECT_DOUBLE_EQ(adapter_.GetEndValues().GetParamsValues().GetValue(0), 4.0);
  EXPECT_TRUE(HasChanges(adapter_.GetEndValues(), kInputParams));
  // The window holds curve 2 alone, so it appears at index 0, with the step of 1 / 8 for this
  // block.
  ASSERT_EQ(adapter_.GetVariations(kInputCurves).GetCount(), 1);
  EXPECT_DOUBLE_EQ(adapter_.GetVariations(kInputCurves).GetItem(0).GetValue(0), 1.0 / 8);
  // Moves the window to curves 0 and 1 without binding again. The changed curve 2 now lies
  // outside, so the entry goes away.
  adapter_.SetRange(kInputCurves, 0, 2);
  EXPECT_EQ(adapter_.GetVariations(kInputCurves).GetCount(), 0);
  EXPECT_EQ(adapter_.GetVariations(kInputStrings).GetCount(), 0);
  // A negative kind gives an empty list, like a kind without changes.
  EXPECT_EQ(adapter_.GetVariations(-1).GetCount(), 0);
}

TEST(VariationsAdapterUnboundTest, SetRangeBeforeBindChangesNothing) {
  // Without a source the adapter reports empty values and no variations, and a range set now has
  // nothing to narrow.
  CFilterPropertiesVariationsAdapter adapter;
  adapter.SetRange(kInputParams, 0, 1);
  EXPECT_EQ(adapter.GetVariations(kInputParams).GetCount(), 0);
  EXPECT_EQ(adapter.GetStartValues().GetParamsValues().GetCount(), 0);
}

}  // namespace
