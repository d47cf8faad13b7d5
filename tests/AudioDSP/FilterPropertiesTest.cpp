/*
 * Checks the set that holds a filter's input values, the adapter that shows a window of it, and
 * the plain parameter vectors. Most tests size a set from a CTestFilter, then store values or
 * string items, mark entries as changed and resize, share or release the entries. What they watch
 * is ownership as much as value: each reference-counted item must keep exactly the references that
 * the sets and the test hold. Values and change flags are separate state, so a test that needs a
 * change reported has to mark it itself.
 */
#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/DSP/FilterPropertiesAdapter.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"

#include "AudioDSP/FilterPropertiesTestFilter.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Vexlo::Audio::DSP;
using FilterPropertiesTesting::CTestFilter;
using CStringItem = Vexlo::Core::RefCountItem<const char*, Vexlo::Core::CCharString>;

// An item the test holds a reference of, so that it can watch the count.
struct CHeldString {
  // The new item comes with one reference, and the holder owns it. A count of 1 therefore means
  // that only the test is left, and 2 that one set holds the item as well.
  explicit CHeldString(const char* text) : item(new CStringItem(text)) {}
  // Gives up the test's reference without deleting the item, because a set declared before the
  // holder is destroyed after it and may still refer to the item.
  ~CHeldString() { item->Release(); }
  int References() const { return item->GetRefCount(); }
  TStringItem* item;
};

// Storing a value does not set its flag, so tests call this next to SetValue when the entry should
// count as changed.
void MarkChanged(CFilterProperties& properties, int32_t kind, int32_t index) {
  properties.GetDirtyFlags(kind).GetItem(index).SetDirty();
}

TEST(FilterPropertiesTest, LoadDefaultsFillsEveryKindWithOwnedCopiesMarkedChanged) {
  const CTestFilter filter(3, 2, 2, 1, 1);
  CFilterProperties properties;
  properties.LoadDefaults(filter);

  const auto& params = properties.GetParamsValues();
  ASSERT_EQ(params.GetCount(), 3);
  // Parameter 2 of the test filter defaults to 2 / 10.
  EXPECT_DOUBLE_EQ(params.GetValue(2), 0.2);
  // The count is asserted, not just expected: the reads below take a reference to slot 1, which
  // has to exist.
  ASSERT_EQ(properties.GetStringValues().GetCount(), 2);
  EXPECT_STREQ(properties.GetStringValues().GetValue(1).Get(), "s1");
  ASSERT_EQ(properties.GetCurveValues().GetCount(), 2);
  EXPECT_DOUBLE_EQ(properties.GetCurveValues().GetValue(1).Get().GetValue(0.0), 2.0);
  // Equal values would not show a copy, since a set pointing at the filter's own default would
  // give them too. Different addresses show that the set does not depend on the filter's object.
  EXPECT_NE(&properties.GetCurveValues().GetValue(1).Get(),
            &filter.GetInputCurveInfos().GetItem(1).GetDefaultValue());
  ASSERT_EQ(properties.GetSurfaceValues().GetCount(), 1);
  EXPECT_DOUBLE_EQ(properties.GetSurfaceValues().GetValue(0).Get().GetValue(3.0, 4.0), 1.0);
  ASSERT_EQ(properties.GetCustomPropertyValues().GetCount(), 1);
  EXPECT_NE(&properties.GetCustomPropertyValues().GetValue(0).Get(),
            &filter.GetInputCustomPropertyInfos().GetItem(0).GetDefaultValue());

  // The set holds the only reference of every item it made.
  EXPECT_EQ(properties.GetStringValues().GetValue(0).GetRefCount(), 1);
  EXPECT_EQ(properties.GetCurveValues().GetValue(0).GetRefCount(), 1);
  EXPECT_EQ(properties.GetSurfaceValues().GetValue(0).GetRefCount(), 1);
  EXPECT_EQ(properties.GetCustomPropertyValues().GetValue(0).GetRefCount(), 1);

  // The filter has at least one input of each kind, so the inner loop checks something in every
  // round.
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) {
    const auto& flags = properties.GetDirtyFlags(kind);
    for (int i = 0; i < flags.GetCount(); ++i) EXPECT_TRUE(flags.GetItem(i).IsDirty()) << kind;
  }
}

TEST(FilterPropertiesTest, LoadDefaultsOfFilterWithoutInputsLeavesEverythingEmpty) {
  CFilterProperties properties;
  properties.LoadDefaults(CTestFilter(0, 0, 0, 0, 0));
  EXPECT_EQ(properties.GetParamsValues().GetCount(), 0);
  EXPECT_EQ(properties.GetStringValues().GetCount(), 0);
  EXPECT_EQ(properties.GetCurveValues().GetCount(), 0);
  EXPECT_EQ(properties.GetSurfaceValues().GetCount(), 0);
  EXPECT_EQ(properties.GetCustomPropertyValues().GetCount(), 0);
  for (int32_t kind = 0; kind < kInputKindCount; ++kind)
    EXPECT_EQ(properties.GetDirtyFlags(kind).GetCount(), 0);
}

TEST(FilterPropertiesTest, LoadDefaultsAgainReleasesThePreviousItems) {
  const CTestFilter filter(0, 1, 0, 0, 0);
  CFilterProperties properties;
  properties.LoadDefaults(filter);
  TStringItem& first = properties.GetStringValues().GetValue(0);
  // The extra reference keeps the first item alive through the second load. Its count can then
  // still be read, and its address cannot be reused for the new item, which would spoil the
  // comparison of pointers below.
  first.AddRef();
  properties.LoadDefaults(filter);
  // Two references before the reload, the set's and the test's; only the test's is left.
  EXPECT_EQ(first.GetRefCount(), 1);
  EXPECT_NE(&properties.GetStringValues().GetValue(0), &first);
  first.Release();
}

// Takes a set from four parameters and three strings down to two and one, then back up, to see
// what survives and what must be forgotten.
TEST(FilterPropertiesTest, ResizingKeepsEntriesAndNeverBringsBackOldOnes) {
  CFilterProperties properties;
  properties.SetSize(CTestFilter(4, 3, 0, 0, 0));
  properties.GetParamsValues().SetValue(1, 7.0);
  properties.GetParamsValues().SetValue(3, 9.0);
  MarkChanged(properties, kInputParams, 1);
  MarkChanged(properties, kInputParams, 3);
  CHeldString kept("kept"), dropped("dropped");
  properties.GetStringValues().SetValue(0, *kept.item);
  properties.GetStringValues().SetValue(2, *dropped.item);
  // One reference is the holder's and one the set's.
  EXPECT_EQ(dropped.References(), 2);

  // Parameters 0 and 1 and string 0 stay; parameters 2 and 3 and strings 1 and 2 are cut off.
  properties.SetSize(CTestFilter(2, 1, 0, 0, 0));
  EXPECT_DOUBLE_EQ(properties.GetParamsValues().GetValue(1), 7.0);
  EXPECT_TRUE(properties.GetDirtyFlags(kInputParams).GetItem(1).IsDirty());
  EXPECT_EQ(dropped.References(), 1) << "a slot cut off must let its item go";
  EXPECT_EQ(kept.References(), 2);

  // Growing back within the kept storage: new entries start clean.
  properties.SetSize(CTestFilter(4, 3, 0, 0, 0));
  // Parameter 3 was 9.0 and marked before the cut. Either of them showing up again would mean that
  // the old storage was exposed without being reset.
  EXPECT_FALSE(properties.GetDirtyFlags(kInputParams).GetItem(3).IsDirty());
  EXPECT_DOUBLE_EQ(properties.GetParamsValues().GetValue(3), 0.0);
  // GetSlot returns a pointer and so can show an empty slot, while GetValue hands out a reference
  // and needs a filled one.
  EXPECT_EQ(properties.GetStringValues().GetSlot(2), nullptr);
  EXPECT_EQ(properties.GetStringValues().GetSlot(0), kept.item);
}

TEST(FilterPropertiesTest, ReleaseValuesNullsReferencesAndKeepsParamsAndFlags) {
  CFilterProperties properties;
  // The filter is a temporary that is gone after this statement, so everything read later has to
  // live in the set.
  properties.LoadDefaults(CTestFilter(1, 1, 1, 1, 1));
  CHeldString held("held");
  // Replaces the default item with one whose count the test can read, to see the release happen.
  properties.GetStringValues().SetValue(0, *held.item);
  properties.ReleaseValues();
  EXPECT_EQ(held.References(), 1);
  EXPECT_EQ(properties.GetStringValues().GetSlot(0), nullptr);
  EXPECT_EQ(properties.GetCurveValues().GetSlot(0), nullptr);
  EXPECT_EQ(properties.GetSurfaceValues().GetSlot(0), nullptr);
  EXPECT_EQ(properties.GetCustomPropertyValues().GetSlot(0), nullptr);
  // The slot itself remains: releasing empties the entries but does not change the size.
  EXPECT_EQ(properties.GetStringValues().GetCount(), 1);
  EXPECT_DOUBLE_EQ(properties.GetParamsValues().GetValue(0), 0.0);
  // The flags that LoadDefaults set outlive the values; they go only with ClearDirtyFlags below.
  EXPECT_TRUE(HasChanges(properties, kInputStrings));

  properties.ClearDirtyFlags();
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) EXPECT_FALSE(HasChanges(properties, kind));
}

TEST(FilterPropertiesTest, SharingAnItemBetweenSetsKeepsItAliveWhileEitherHoldsIt) {
  CFilterProperties a, b;
  a.SetSize(CTestFilter(0, 1, 0, 0, 0));
  b.SetSize(CTestFilter(0, 1, 0, 0, 0));
  // Adopt takes over the reference the new item is born with, so the count stays 1 here and
  // becomes 2 when the other set copies the entry.
  a.GetStringValues().Adopt(0, new CStringItem("shared"));
  b.CopyEntryFrom(a, kInputStrings, 0);
  TStringItem& shared = b.GetStringValues().GetValue(0);
  EXPECT_EQ(shared.GetRefCount(), 2);
  b.CopyEntryFrom(b, kInputStrings, 0);  // onto itself: retained before released
  EXPECT_EQ(shared.GetRefCount(), 2);
  // Leaves b with the last reference, so the text can still be read through it.
  a.ReleaseValues();
  EXPECT_STREQ(b.GetStringValues().GetValue(0).Get(), "shared");
}

TEST(FilterPropertiesTest, HasChangesLooksAtOneKind) {
  CFilterProperties properties;
  properties.SetSize(CTestFilter(5, 2, 0, 0, 0));
  EXPECT_FALSE(HasChanges(properties, kInputParams));
  // Marks the last of the five flags, which a scan that stopped early would miss.
  MarkChanged(properties, kInputParams, 4);
  EXPECT_TRUE(HasChanges(properties, kInputParams));
  EXPECT_FALSE(HasChanges(properties, kInputStrings));
  EXPECT_FALSE(HasChanges(properties, kInputCurves)) << "no flags at all";
  // Kinds outside the valid range count as unchanged; they must not index the flag sets.
  EXPECT_FALSE(HasChanges(properties, 5));
  EXPECT_FALSE(HasChanges(properties, -1));
}

TEST(FilterPropertiesAdapterTest, WindowShowsOneParameterWithItsFlag) {
  CFilterProperties source;
  source.SetSize(CTestFilter(20, 3, 0, 0, 0));
  // Value 100 + i gives away the source index, so a window that starts at the wrong place shows a
  // wrong number.
  for (int i = 0; i < 20; ++i) source.GetParamsValues().SetValue(i, 100.0 + i);
  MarkChanged(source, kInputParams, 15);

  CFilterPropertiesAdapter adapter(source);
  EXPECT_EQ(adapter.GetParamsValues().GetCount(), 20);
  // Inside the window indices start again at 0: entry 0 is now source entry 15, with value 115 and
  // its flag.
  adapter.SetRange(kInputParams, 15, 1);
  ASSERT_EQ(adapter.GetParamsValues().GetCount(), 1);
  EXPECT_DOUBLE_EQ(adapter.GetParamsValues().GetValue(0), 115.0);
  ASSERT_EQ(adapter.GetDirtyFlags(kInputParams).GetCount(), 1);
  EXPECT_TRUE(adapter.GetDirtyFlags(kInputParams).GetItem(0).IsDirty());
  EXPECT_TRUE(HasChanges(adapter, kInputParams));
  // One entry further down, the window sees a value that was written but never marked. The flag of
  // entry 15 is still set in the source but lies outside.
  adapter.SetRange(kInputParams, 14, 1);
  EXPECT_FALSE(HasChanges(adapter, kInputParams));
  EXPECT_EQ(adapter.GetStringValues().GetCount(), 3) << "other kinds keep their windows";

  // A count of -1 opens the whole kind again and the start index is ignored: entry 0 reads 100,
  // not 107.
  adapter.SetRange(kInputParams, 7, -1);
  EXPECT_EQ(adapter.GetParamsValues().GetCount(), 20);
  EXPECT_DOUBLE_EQ(adapter.GetParamsValues().GetValue(0), 100.0);
  EXPECT_EQ(adapter.GetDirtyFlags(kInputParams).GetCount(), 20);
}

TEST(FilterPropertiesAdapterTest, WindowFollowsItemsAndRebinds) {
  CFilterProperties first, second;
  first.SetSize(CTestFilter(0, 3, 0, 0, 0));
  second.SetSize(CTestFilter(2, 0, 0, 0, 0));
  CHeldString text("third");
  first.GetStringValues().SetValue(2, *text.item);

  CFilterPropertiesAdapter adapter(first);
  adapter.SetRange(kInputStrings, 2, 1);
  EXPECT_STREQ(adapter.GetStringValues().GetValue(0).Get(), "third");
  // kInputKindCount is one past the last kind, and asking for its flags gives an empty vector.
  EXPECT_EQ(adapter.GetDirtyFlags(kInputKindCount).GetCount(), 0);

  // Counts now come from the second set, which has no strings, although the window was placed on
  // string 2 of the first.
  adapter.Bind(second);
  EXPECT_EQ(adapter.GetStringValues().GetCount(), 0);
  EXPECT_EQ(adapter.GetParamsValues().GetCount(), 2);
}

TEST(ParamsValuesTest, FixedVectorToleratesAnyIndex) {
  const double initial[] = {1.0, 2.0, 3.0};
  CParamsValues values(3, initial);
  // Below the range, just past the end and far beyond it: writes are dropped and reads give 0.
  for (int index : {-1, 3, 1000}) {
    values.SetValue(index, 9.0);
    EXPECT_DOUBLE_EQ(values.GetValue(index), 0.0) << index;
  }
  // The last real entry is untouched by the write to index 3 right behind it.
  EXPECT_DOUBLE_EQ(values.GetValue(2), 3.0);
  EXPECT_DOUBLE_EQ(CParamsValues(2).GetValue(1), 0.0);

  const CParamsValues copy(values);
  // Changes the original after copying; the copy must still read 1.0 because it has storage of its
  // own.
  values.SetValue(0, 5.0);
  EXPECT_DOUBLE_EQ(copy.GetValue(0), 1.0);
  // The cast selects the constructor that takes any value vector through its interface; without it
  // the copy constructor would be used again.
  const CParamsValues fromVector(static_cast<const Vexlo::Containers::IConstValueVector<double>&>(copy));
  EXPECT_EQ(fromVector.GetCount(), 3);
  EXPECT_DOUBLE_EQ(fromVector.GetValue(1), 2.0);
}

TEST(ParamsValuesTest, DynamicVectorAssignmentReusesItsStorage) {
  const double initial[] = {1.0, 2.0, 3.0};
  CDynamicParamsValues target(3);
  // The capacity is read, not assumed to equal the count; what matters is that the assignments
  // below leave it unchanged.
  const int32_t capacity = target.GetCapacity();
  target = CDynamicParamsValues(3, initial);
  EXPECT_EQ(target.GetCapacity(), capacity);
  EXPECT_DOUBLE_EQ(target.GetValue(2), 3.0);
  target = CDynamicParamsValues(1, initial);
  EXPECT_EQ(target.GetCount(), 1);
  EXPECT_EQ(target.GetCapacity(), capacity) << "shrinking keeps the room";
  // Entry 2 held 3.0 before the vector shrank to one entry, and that old value is still within the
  // kept room.
  target.SetCount(3);
  EXPECT_DOUBLE_EQ(target.GetValue(2), 0.0) << "regrown entries start at zero";
}

}  // namespace
