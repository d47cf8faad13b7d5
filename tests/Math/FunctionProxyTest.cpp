/*
 * Checks how the one-argument and two-argument proxies hold, replace, clone, store and read back
 * the function they forward to. A proxy takes a target and a flag: 1 hands the target over to the
 * proxy, 0 only lends it, and without a target the proxy uses a shared Identity or Average
 * instance that it never owns. Reading depends on the kind of stream: a full stream without a
 * usable target resets the proxy to the default, while an incremental one keeps the current
 * target. The tests build such streams by hand and follow ownership through addresses and a
 * destruction counter.
 */
#include "Vexlo/Math/FunctionProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Math/MapDataStream.h"
#include "TestSupport/FunctionObjectStorage.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "Vexlo/Serialization/TypeSerializer.h"

namespace {

using Vexlo::Math::CBinaryFunctionProxy;
using Vexlo::Math::CConstantBinaryFunction;
using Vexlo::Math::CConstantFunction;
using Vexlo::Math::CFunctionProxy;
using Vexlo::Math::GetAverageBinaryFunction;
using Vexlo::Math::GetIdentityFunction;
using Vexlo::Math::IBinaryFunction;
using Vexlo::Math::IFunction;

// Stands for a stored class that cannot be created. The fallback tests need it to stay
// unregistered.
constexpr const char* kUnregisteredId = "{00000000-0000-0000-0000-000000000000}";

// Counts destructions, to see that owned targets go exactly once.
class CountedConstantFunction : public CConstantFunction {
 public:
  CountedConstantFunction(double value, int* destroyed) : CConstantFunction(value), m_destroyed(destroyed) {}
  ~CountedConstantFunction() override { ++*m_destroyed; }

 private:
  // Points to a counter in the test, which must outlive the object. The tests therefore declare
  // the counter before the proxy, whose destructor may still add to it at the end of the scope.
  int* m_destroyed;
};

// The returned name is an array the caller has to free, hence unique_ptr<char[]>. The string is
// copied out before the array goes.
std::string ContentName(const char* typeId) {
  const std::unique_ptr<char[]> name(Vexlo::Serialization::CreateTypeContentName(typeId));
  return name.get();
}

// A stored target of class typeId whose content is one "value".
void StoreTarget(MapDataStream& stream, const char* typeId, double value) {
  // Child creates the nested stream on first use and gives it the same kind, full or incremental,
  // as its parent.
  MapDataStream& member = stream.Child("value");
  member.WriteBool("isNull", false);
  member.WriteString("type", typeId);
  member.Child(ContentName(typeId)).WriteDouble("value", value);
}

// Compares addresses, not just values, since the default must be the shared instance itself and
// not a copy of it.
TEST(FunctionProxyTest, WithoutTargetForwardsToTheSharedDefaults) {
  const CFunctionProxy proxy;
  EXPECT_EQ(proxy.GetHolder().Get(), &GetIdentityFunction());
  EXPECT_FALSE(proxy.GetHolder().IsOwned());
  EXPECT_EQ(proxy.GetValue(-3.5), -3.5);

  // The flag 1 must have no effect without a target. If the proxy took it over for the default,
  // its destructor would delete the shared Average instance. The value is (1 + 4) * 0.5 = 2.5.
  const CBinaryFunctionProxy binary(nullptr, 1);  // nothing to own
  EXPECT_EQ(binary.GetHolder().Get(), &GetAverageBinaryFunction());
  EXPECT_FALSE(binary.GetHolder().IsOwned());
  EXPECT_EQ(binary.GetValue(1.0, 4.0), 2.5);
}

TEST(FunctionProxyTest, ForwardsArgumentsInOrder) {
  // Difference shows the order of the arguments: 5 - 2 is 3, while swapped arguments would give
  // -3. Average would hide the swap.
  const CBinaryFunctionProxy difference(&Vexlo::Math::GetDifferenceBinaryFunction(), 0);
  EXPECT_EQ(difference.GetValue(5.0, 2.0), 3.0);
  const CFunctionProxy square(&Vexlo::Math::GetSquareFunction(), 0);
  EXPECT_EQ(square.GetValue(-3.0), 9.0);
}

TEST(FunctionProxyTest, SetTargetReplacesAndDestroysAnOwnedTargetOnce) {
  int destroyed = 0;
  CFunctionProxy proxy(new CountedConstantFunction(1.0, &destroyed), 1);
  const IFunction* same = proxy.GetHolder().Get();
  // Destroying the old target before looking at the new one would leave the proxy with a dangling
  // pointer here, as both are the same object.
  proxy.SetTarget(same, 1);  // the same object again: kept
  EXPECT_EQ(destroyed, 0);
  // The owned target has to go now and not only with the proxy, so the count is checked while the
  // proxy still lives.
  proxy.SetTarget(nullptr, 0);  // back to the default
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(proxy.GetHolder().Get(), &GetIdentityFunction());
  EXPECT_EQ(proxy.GetValue(2.0), 2.0);
}

TEST(FunctionProxyTest, CloneOwnsACloneOfABorrowedTarget) {
  const CConstantFunction outside(6.0);
  {
    // The inner block ends both the proxy and its clone before outside is used again. Neither may
    // delete it, as it lives on the stack.
    const CFunctionProxy borrowing(&outside, 0);
    std::unique_ptr<IFunction> clone(borrowing.Clone());
    const auto& cloneHolder = static_cast<const CFunctionProxy&>(*clone).GetHolder();
    // A clone takes a copy even of a target its source only borrowed, so it does not depend on how
    // long that object lives.
    EXPECT_TRUE(cloneHolder.IsOwned());
    EXPECT_NE(cloneHolder.Get(), &outside);
    EXPECT_EQ(clone->GetValue(0.0), 6.0);
  }
  EXPECT_EQ(outside.GetValue(0.0), 6.0);
  {
    // Clones of proxies on shared instances go away without touching them.
    std::unique_ptr<IFunction> unary(CFunctionProxy().Clone());
    std::unique_ptr<IBinaryFunction> binary(CBinaryFunctionProxy().Clone());
    // The shared default is cloned like any other target, so the clone holds a different address
    // than the shared instance.
    EXPECT_NE(static_cast<const CFunctionProxy&>(*unary).GetHolder().Get(), &GetIdentityFunction());
    EXPECT_NE(static_cast<const CBinaryFunctionProxy&>(*binary).GetHolder().Get(),
              &GetAverageBinaryFunction());
  }
  EXPECT_EQ(GetIdentityFunction().GetValue(1.5), 1.5);
  EXPECT_EQ(GetAverageBinaryFunction().GetValue(1.0, 2.0), 1.5);
}

TEST(FunctionProxyTest, TargetIsStoredWithItsClassAndReadBack) {
  const CFunctionProxy sine(&Vexlo::Math::GetSinFunction(), 0);
  MapDataStream stream;
  EXPECT_TRUE(sine.Serialize(stream));
  // The proxy writes one entry, "value", and everything about the target lies inside it.
  EXPECT_EQ(stream.ValueCount(), 1);
  MapDataStream& member = stream.Child("value");
  EXPECT_FALSE(member.Get<bool>("isNull"));
  EXPECT_EQ(member.Get<std::string>("type"), Vexlo::Math::GetSinFunction().GetTypeId());
  // A sine has no state of its own, so its content has no entries and the class identifier alone
  // describes it.
  EXPECT_EQ(member.Child(ContentName(member.Get<std::string>("type").c_str())).ValueCount(), 0);

  const CBinaryFunctionProxy surface(new CConstantBinaryFunction(-4.0), 1);
  const std::unique_ptr<IBinaryFunction> read = FunctionObjectStorage::RoundTrip<IBinaryFunction>(surface);
  ASSERT_NE(read, nullptr);
  const auto& holder = static_cast<const CBinaryFunctionProxy&>(*read).GetHolder();
  // Nothing else holds the target made while reading, so the proxy has to own it or it would leak.
  EXPECT_TRUE(holder.IsOwned());
  EXPECT_STREQ(holder->GetTypeId(), CConstantBinaryFunction::kClassId);
  EXPECT_EQ(read->GetValue(1.0, 2.0), -4.0);
}

TEST(FunctionProxyTest, FullStreamWithoutUsableTargetFallsBackToTheDefault) {
  struct Case {
    const char* name;
    // A plain function pointer is enough here because the lambdas below capture nothing.
    void (*build)(MapDataStream&);
    bool expected;
  } const cases[] = {
      {"no value", [](MapDataStream&) {}, false},
      {"unregistered class", [](MapDataStream& s) { StoreTarget(s, kUnregisteredId, 1.0); }, false},
      {"content missing",
       [](MapDataStream& s) {
         // Builds a complete target first and then takes out the content, so that this is the only
         // thing missing.
         StoreTarget(s, CConstantFunction::kClassId, 1.0);
         s.Child("value").Remove(ContentName(CConstantFunction::kClassId));
       },
       false},
      // A proxy is never without target: null also means the default.
      {"stored as null", [](MapDataStream& s) { s.Child("value").WriteBool("isNull", true); }, true},
  };
  // Each case starts with an owned target of value 3, which makes the fallback visible. The old
  // target must be destroyed and replaced by Identity even where DeSerialize returns false.
  for (const Case& c : cases) {
    int destroyed = 0;
    CFunctionProxy proxy(new CountedConstantFunction(3.0, &destroyed), 1);
    MapDataStream stream;
    c.build(stream);
    EXPECT_EQ(proxy.DeSerialize(stream), c.expected) << c.name;
    EXPECT_EQ(proxy.GetHolder().Get(), &GetIdentityFunction()) << c.name;
    EXPECT_FALSE(proxy.GetHolder().IsOwned()) << c.name;
    EXPECT_EQ(destroyed, 1) << c.name;
  }
  CBinaryFunctionProxy binary(new CConstantBinaryFunction(3.0), 1);
  EXPECT_FALSE(binary.DeSerialize(MapDataStream()));
  EXPECT_EQ(binary.GetHolder().Get(), &GetAverageBinaryFunction());
}

TEST(FunctionProxyTest, StoredTargetOfTheSameClassIsReadInPlace) {
  CFunctionProxy proxy(new CConstantFunction(1.0), 1);
  // An unchanged address proves that the existing object took the new value 8. A new object of the
  // same class would give the same value but fail the comparison.
  const IFunction* before = proxy.GetHolder().Get();
  MapDataStream stream;
  StoreTarget(stream, CConstantFunction::kClassId, 8.0);
  EXPECT_TRUE(proxy.DeSerialize(stream));
  EXPECT_EQ(proxy.GetHolder().Get(), before);
  EXPECT_EQ(proxy.GetValue(0.0), 8.0);
}

TEST(FunctionProxyTest, IncrementalContentChangesAPrivateCloneOfABorrowedTarget) {
  const CConstantFunction borrowed(2.0);
  CFunctionProxy proxy(&borrowed, 0);
  MapDataStream stream(true);
  // Only the content is written, with neither "isNull" nor "type". The new value therefore applies
  // to the class the proxy already holds, and it must not reach the borrowed object, which keeps
  // 2.
  stream.Child("value").Child(ContentName(CConstantFunction::kClassId)).WriteDouble("value", 7.0);
  EXPECT_TRUE(proxy.DeSerialize(stream));
  EXPECT_EQ(proxy.GetValue(0.0), 7.0);
  EXPECT_TRUE(proxy.GetHolder().IsOwned());
  EXPECT_NE(proxy.GetHolder().Get(), &borrowed);
  EXPECT_EQ(borrowed.GetValue(0.0), 2.0);
}

TEST(FunctionProxyTest, IncrementalStreamKeepsTheTargetItCannotReplace) {
  int destroyed = 0;
  CFunctionProxy proxy(new CountedConstantFunction(3.0, &destroyed), 1);
  const IFunction* before = proxy.GetHolder().Get();
  // The first round reads an empty stream, the second a full description of a class that cannot be
  // created. Both count as success and leave the same object in place, unlike in a full stream.
  for (bool withUnregisteredClass : {false, true}) {
    MapDataStream stream(true);
    if (withUnregisteredClass)
      StoreTarget(stream, kUnregisteredId, 1.0);
    EXPECT_TRUE(proxy.DeSerialize(stream));
    EXPECT_EQ(proxy.GetHolder().Get(), before);
    EXPECT_EQ(proxy.GetValue(0.0), 3.0);
  }
  EXPECT_EQ(destroyed, 0);
}

}  // namespace
