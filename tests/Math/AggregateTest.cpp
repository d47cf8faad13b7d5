/*
 * Checks the functions that hold a list of child functions: the composition, which feeds a value
 * through its children, and the sum, difference, product and division, which fold the children's
 * values. Children are either owned or borrowed, and the tests follow this through replacing,
 * resizing, cloning and reading. A constant that counts its destructions shows what was deleted,
 * and the shared instances are used again after each test. Reads go through an XML document or a
 * map stream that a test can edit after writing.
 */
#include "Vexlo/Math/Aggregate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Math/MapDataStream.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/MathFactories.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

using namespace Vexlo::Math;
using Vexlo::Serialization::CreateTypeContentName;
using Vexlo::Serialization::CTypeSerializer;
using Vexlo::Serialization::CXmlDataObject;

namespace {

// A constant function that counts its destructions (its clones are plain
// constant functions).
class CountedConstant : public CConstantFunction {
 public:
  CountedConstant(double value, int* destroyed) : CConstantFunction(value), m_destroyed(destroyed) {}
  ~CountedConstant() override { ++*m_destroyed; }

 private:
  // Borrowed: the counter must outlive the object, so tests declare it first.
  int* m_destroyed;
};

// The name comes as an array to be released with delete[]; the string copies it before that
// happens.
std::string ContentName(const char* typeId) {
  const std::unique_ptr<char[]> name(CreateTypeContentName(typeId));
  return name.get();
}

// The aggregate is created with an ownership flag of 1, so it takes over the children and callers
// pass new objects or clones. The list position is the child's index, also for null.
template <class A>
std::unique_ptr<A> WithChildren(std::initializer_list<const IFunction*> children) {
  auto aggregate = std::make_unique<A>(static_cast<int>(children.size()), 1);
  int i = 0;
  for (const IFunction* child : children) aggregate->SetChild(i++, child);
  return aggregate;
}

class AggregateTest : public ::testing::Test {
 protected:
  // Reading creates children by their class id, which needs the registered factories.
  void SetUp() override { ASSERT_TRUE(AreMathFactoriesRegistered()); }
  // Shared instances outlive every aggregate that borrowed them.
  void TearDown() override {
    EXPECT_EQ(GetIdentityFunction().GetValue(4), 4);
    EXPECT_EQ(GetSquareFunction().GetValue(3), 9);
  }
};

// 3 becomes 9, then -9; in the other order -3, then 9. The constant ignores the 100, and its 2
// passes the null on to the square. An empty chain returns its argument.
TEST_F(AggregateTest, ChainAppliesChildrenInOrderAndSkipsNulls) {
  auto squareThenNegate = WithChildren<CFunctionsComposition>({GetSquareFunction().Clone(), GetNegateFunction().Clone()});
  auto negateThenSquare = WithChildren<CFunctionsComposition>({GetNegateFunction().Clone(), GetSquareFunction().Clone()});
  auto withNull = WithChildren<CFunctionsComposition>({new CConstantFunction(2), nullptr, GetSquareFunction().Clone()});
  EXPECT_EQ(squareThenNegate->GetValue(3), -9);
  EXPECT_EQ(negateThenSquare->GetValue(3), 9);
  EXPECT_EQ(withNull->GetValue(100), 4);
  EXPECT_EQ(CFunctionsComposition().GetValue(7.5), 7.5);
}

// In a difference the first slot is the start value and counts as 0 when null, hence 0 - 3 - 2 =
// -5; a later null is skipped. Division by zero follows floating-point rules, and a product
// without children is 0, not 1.
TEST_F(AggregateTest, OperationsFoldFromLeftToRight) {
  const auto c = [](double value) { return new CConstantFunction(value); };
  EXPECT_EQ(WithChildren<CFunctionsDifference>({c(10), c(3), c(2)})->GetValue(0), 5);
  EXPECT_EQ(WithChildren<CFunctionsDifference>({nullptr, c(3), c(2)})->GetValue(0), -5);
  EXPECT_EQ(WithChildren<CFunctionsDifference>({c(10), nullptr, c(2)})->GetValue(0), 8);
  EXPECT_EQ(WithChildren<CFunctionsSum>({c(1), GetIdentityFunction().Clone(), c(2)})->GetValue(4), 7);
  EXPECT_EQ(WithChildren<CFunctionsProduct>({c(2), GetIdentityFunction().Clone()})->GetValue(4), 8);
  EXPECT_EQ(WithChildren<CFunctionsDivision>({c(12), c(3), c(2)})->GetValue(0), 2);
  EXPECT_EQ(WithChildren<CFunctionsDivision>({c(1), c(0)})->GetValue(0), INFINITY);
  EXPECT_TRUE(std::isnan(WithChildren<CFunctionsDivision>({c(0), c(0)})->GetValue(0)));
  EXPECT_EQ(CFunctionsProduct().GetValue(5), 0);
  EXPECT_EQ(CFunctionsSum(3, 1).GetValue(5), 0) << "only null children";
}

TEST_F(AggregateTest, SetCountAndSetChildDestroyOnlyOwnedChildren) {
  int destroyed = 0;
  {
    CFunctionsSum owned(2, 1);
    owned.SetChild(0, new CountedConstant(1, &destroyed));
    owned.SetChild(1, new CountedConstant(2, &destroyed));
    owned.SetChild(1, owned.GetChild(1));  // the same object stays
    EXPECT_EQ(destroyed, 0);
    // Only the replaced constant 2 goes; shrinking then drops the 5, and the count of 0 the last
    // one.
    owned.SetChild(1, new CountedConstant(5, &destroyed));
    EXPECT_EQ(destroyed, 1);
    owned.SetCount(1);
    EXPECT_EQ(destroyed, 2);
    owned.SetCount(4);  // back up over storage that held a child
    EXPECT_EQ(owned.GetCount(), 4);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(owned.GetChild(i), nullptr);
    EXPECT_EQ(owned.GetValue(0), 1);
    owned.SetCount(0);
    EXPECT_EQ(destroyed, 3);
  }
  CountedConstant borrowed(3, &destroyed);
  {
    // With a flag of 0, neither shrinking nor the destructor may delete the child. It is set again
    // at the end so that the destructor meets one.
    CFunctionsSum sum(1, 0);
    sum.SetChild(0, &borrowed);
    sum.SetCount(3);
    sum.SetCount(0);
    sum.SetCount(1);
    sum.SetChild(0, &borrowed);
  }
  // borrowed is still alive here, so the count must be unchanged.
  EXPECT_EQ(destroyed, 3);
}

TEST_F(AggregateTest, CloneIsDeepAndOwnsItsChildren) {
  CFunctionsComposition borrowing(3, 0);
  borrowing.SetChild(0, &GetSquareFunction());
  borrowing.SetChild(2, &GetNegateFunction());
  std::unique_ptr<IFunction> clone(borrowing.Clone());
  // The cast relies on the clone having the same class, which the type id below confirms. The
  // empty slot 1 is kept, and -(2 * 2) is -4.
  const auto& copy = static_cast<const CFunctionsComposition&>(*clone);
  EXPECT_EQ(copy.GetOwned(), 1);
  EXPECT_EQ(copy.GetCount(), 3);
  EXPECT_NE(copy.GetChild(0), &GetSquareFunction());
  EXPECT_EQ(copy.GetChild(1), nullptr);
  EXPECT_STREQ(clone->GetTypeId(), CFunctionsComposition::kClassId);
  EXPECT_EQ(clone->GetValue(2), -4);
}

TEST_F(AggregateTest, FactoryOperationReadFromXmlOwnsTheChildren) {
  auto stored = WithChildren<CFunctionsDifference>({new CConstantFunction(10), nullptr, GetSquareFunction().Clone()});
  CXmlDataObject document("Root");
  ASSERT_TRUE(document.WriteObject("curve", CTypeSerializer(stored.get())));

  std::unique_ptr<IFunction> read(
      static_cast<IFunction*>(Vexlo::Runtime::CreateObject(CFunctionsDifference::kClassId, IFunction::kInterfaceId)));
  ASSERT_TRUE(read);
  // The reader may put another object into slot; the check below makes sure it read into the
  // existing one, which read owns.
  const IFunction* slot = read.get();
  Vexlo::Serialization::TRuntimeDeSerializer<IFunction> reader(&slot);
  ASSERT_TRUE(document.ReadObject("curve", reader));
  ASSERT_EQ(slot, read.get());
  const auto& operation = static_cast<const CFunctionsDifference&>(*read);
  EXPECT_EQ(operation.GetOwned(), 1);
  EXPECT_EQ(operation.GetCount(), 3);
  EXPECT_EQ(operation.GetChild(1), nullptr);
  EXPECT_EQ(read->GetValue(3), 1);  // 10 - 3 * 3
}

TEST_F(AggregateTest, ReadsOnFullAndIncrementalStreams) {
  // Stored: 10, 3, 2 as constant functions; the target holds 1, 4 (owned).
  auto stored = WithChildren<CFunctionsDifference>({new CConstantFunction(10), new CConstantFunction(3),
                                                   new CConstantFunction(2)});
  // The target is worth 1 - 4 = -3 before the read. A full read that fails leaves it empty; an
  // incremental one keeps what the stream does not carry and still succeeds. A child stored as
  // null keeps the target's 4 in its place.
  struct Case {
    const char* what;
    bool incremental;
    std::function<void(MapDataStream&)> edit;  // of the stored "functions"
    bool result;
    int count;
    double value;
  } cases[] = {
      {"full", false, [](MapDataStream&) {}, true, 3, 5},
      {"full without the list", false, [](MapDataStream& s) { s.Remove("functions"); }, false, 0, 0},
      {"full with an unregistered child", false,
       [](MapDataStream& s) { s.Child("functions").Child("item2").WriteString("type", "{00000000-0000-0000-0000-000000000000}"); },
       false, 0, 0},
      {"full with a child stored as null", false,
       [](MapDataStream& s) { s.Child("functions").WriteObject("item1", CTypeSerializer(nullptr)); }, true, 3, 4},  // 10 - 4 - 2
      {"incremental without the list", true, [](MapDataStream& s) { s.Remove("functions"); }, true, 2, -3},
      {"incremental with an unregistered child", true,
       [](MapDataStream& s) { s.Child("functions").Child("item0").WriteString("type", "{00000000-0000-0000-0000-000000000000}"); },
       true, 3, -4},  // the child keeps its place: 1 - 3 - 2
      {"incremental content change only", true,
       [&](MapDataStream& s) {
         MapDataStream& list = s.Child("functions");
         // Without item0 the 1 stays. item1 keeps only its content, which turns the 4 into 3 in
         // place, and the lowered count keeps the list at two.
         list.Remove("item0");
         list.Child("item1").Remove("type");
         list.Child("item1").Remove("isNull");
         list.WriteInt("itemCount", 2);
         list.Remove("item2");
       },
       true, 2, -2},  // 1 - 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapDataStream stream(c.incremental);
    // Written anew for each case, because the edit changes the stream.
    ASSERT_TRUE(stored->Serialize(stream));
    c.edit(stream);
    auto target = WithChildren<CFunctionsDifference>({new CConstantFunction(1), new CConstantFunction(4)});
    EXPECT_EQ(target->DeSerialize(stream), c.result);
    EXPECT_EQ(target->GetCount(), c.count);
    EXPECT_EQ(target->GetValue(0), c.value);
  }
}

TEST_F(AggregateTest, BorrowedChildrenAreNeverChangedOrDestroyed) {
  int destroyed = 0;
  CountedConstant shared(3, &destroyed);
  // The stored list: item0 is null, item1 is a new constant 7.
  MapDataStream full;
  {
    CFunctionsSum stored(2, 0);
    const CConstantFunction seven(7);
    stored.SetChild(1, &seven);
    ASSERT_TRUE(stored.Serialize(full));
  }
  MapDataStream incremental(true);
  // Carries only the content of item0. The clone of shared is a plain CConstantFunction, so the
  // content has that class's name.
  incremental.Child("functions").Child("item0").Child(ContentName(CConstantFunction::kClassId)).WriteDouble("value", 9);

  {
    CFunctionsSum sum(2, 0);
    sum.SetChild(0, &shared);
    sum.SetChild(1, &GetIdentityFunction());
    EXPECT_TRUE(sum.DeSerialize(full));
    EXPECT_EQ(sum.GetOwned(), 1);
    EXPECT_NE(sum.GetChild(0), &shared) << "a kept borrowed child becomes an own copy";
    // The copied 3 plus the 7 read for item1.
    EXPECT_EQ(sum.GetValue(0), 10);
  }
  {
    CFunctionsSum sum(2, 0);
    sum.SetChild(0, &shared);
    sum.SetChild(1, &GetIdentityFunction());
    // Without a count the list counts as not read, but the children it
    // carries are updated in place, on the aggregate's own copies.
    EXPECT_TRUE(sum.DeSerialize(incremental));
    EXPECT_EQ(sum.GetOwned(), 1);
    EXPECT_EQ(sum.GetValue(0), 9);
    EXPECT_EQ(shared.GetValue(0), 3);
  }
  // Deleting clones does not count, so 0 means that shared itself was not deleted.
  EXPECT_EQ(destroyed, 0);
}

}  // namespace
