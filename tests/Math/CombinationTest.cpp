/*
 * Checks constants, functions and functions of two variables that are built from other such
 * objects. A combination evaluates two members and joins the results with a binary function; a
 * composition applies a function to the result of an inner member. Members are borrowed shared
 * instances or owned objects, and a read must not change a borrowed one, so it works on a clone or
 * falls back to a default. Streams are full or incremental, and a member may be absent, stored as
 * null or of an unregistered class, which the tests tell apart by result, value and ownership.
 */
#include "Vexlo/Math/Combination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Math/MapDataStream.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Composition.h"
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
using Vexlo::Serialization::ITypeSerializable;

namespace {

// Creates an object by class id and hands it to the caller. The cast is unchecked, so classId must
// name a class that implements I.
template <class I>
std::unique_ptr<I> Create(const char* classId) {
  return std::unique_ptr<I>(static_cast<I*>(Vexlo::Runtime::CreateObject(classId, I::kInterfaceId)));
}

// The returned array is released when name goes; the string copies it first.
std::string ContentName(const char* typeId) {
  const std::unique_ptr<char[]> name(CreateTypeContentName(typeId));
  return name.get();
}

// The shared instances must survive every object that borrowed them: each
// test ends by using them, so a wrongful delete shows up under ASan.
class CombinationTest : public ::testing::Test {
 protected:
  // Without the registered factories neither Create nor the reading of typed members could make
  // objects.
  void SetUp() override { ASSERT_TRUE(AreMathFactoriesRegistered()); }
  void TearDown() override {
    EXPECT_EQ(GetIdentityFunction().GetValue(4), 4);
    EXPECT_EQ(GetAverageBinaryFunction().GetValue(1, 3), 2);
    EXPECT_STREQ(GetAverageBinaryFunction().GetTypeId(), TBinaryFunction<&FunctionsLibrary::Average>::kClassId);
  }
};

TEST_F(CombinationTest, OperandsAreCombinedInOrder) {
  // 2 - 3: the first member is the left operand.
  const CConstantsCombination constants(new CConstant(2), new CConstant(3), GetDifferenceBinaryFunction().Clone(), 1);
  EXPECT_EQ(constants.GetValue(), -1);

  const CFunctionsCombination functions(GetSquareFunction().Clone(), GetIdentityFunction().Clone(),
                                        GetDifferenceBinaryFunction().Clone(), 1);
  EXPECT_EQ(functions.GetValue(3), 6);  // 3 * 3 - 3

  const CBinaryFunctionsCombination binary(GetXBinaryFunction().Clone(), GetYBinaryFunction().Clone(),
                                           GetPowerBinaryFunction().Clone(), 1);
  EXPECT_EQ(binary.GetValue(2, 5), 32);
}

TEST_F(CombinationTest, RoundTripThroughXmlKeepsClassesAndValues) {
  const CConstantsCombination stored(new CConstant(2), new CConstant(3), GetDifferenceBinaryFunction().Clone(), 1);
  CXmlDataObject document("Root");
  // stored is written without CTypeSerializer, so the object to read into must already have its
  // class; the members bring their own types.
  ASSERT_TRUE(document.WriteObject("member", stored));

  auto read = Create<IConstant>(CConstantsCombination::kClassId);
  ASSERT_TRUE(read);
  ASSERT_TRUE(document.ReadObject("member", *read));
  EXPECT_EQ(read->GetValue(), -1);
  const auto& combination = static_cast<const CConstantsCombination&>(*read);
  EXPECT_STREQ(combination.GetCombineFunction()->GetTypeId(), GetDifferenceBinaryFunction().GetTypeId());
  EXPECT_EQ(combination.GetOwned(), 1);
}

TEST_F(CombinationTest, FactoryObjectsAndTheirDefaults) {
  auto constants = Create<IConstant>(CConstantsCombination::kClassId);
  auto functions = Create<IFunction>(CFunctionsCombination::kClassId);
  auto binary = Create<IBinaryFunction>(CBinaryFunctionsCombination::kClassId);
  ASSERT_TRUE(constants && functions && binary);
  EXPECT_EQ(constants->GetValue(), 0);
  EXPECT_EQ(functions->GetValue(5), 5);        // average of x and x
  EXPECT_EQ(binary->GetValue(2, 6), 4);        // average of two averages
  // This factory object starts on the shared instance itself, not on a copy.
  EXPECT_EQ(static_cast<CFunctionsCombination&>(*functions).GetFunc1(), &GetIdentityFunction());

  // Clones own deep copies; nothing outside any of them is touched.
  std::unique_ptr<IFunction> clone(functions->Clone());
  functions.reset();
  EXPECT_EQ(clone->GetValue(7), 7);
  const auto& cloned = static_cast<CFunctionsCombination&>(*clone);
  EXPECT_EQ(cloned.GetOwned(), 1);
  EXPECT_NE(cloned.GetFunc1(), &GetIdentityFunction());
}

TEST_F(CombinationTest, FullStreamWithMissingMembersTakesDefaults) {
  // Stored: func1 = 3, func2 = 8 (x for functions, y for surfaces),
  // combined by the product; then one member is removed.
  const CConstantsCombination constants(new CConstant(3), new CConstant(8), GetProductBinaryFunction().Clone(), 1);
  const CFunctionsCombination functions(new CConstantFunction(3), GetIdentityFunction().Clone(),
                                        GetProductBinaryFunction().Clone(), 1);
  const CBinaryFunctionsCombination binary(new CConstantBinaryFunction(3), GetYBinaryFunction().Clone(),
                                           GetProductBinaryFunction().Clone(), 1);
  // missing is the key removed from all three streams, null for none. An absent member is replaced
  // by its kind's default while the others are read, so (3 + 8) / 2 = 5.5 still uses the stored
  // operands.
  struct Case {
    const char* missing;
    double constant, function, surface;  // read back; at x = 8, and at (2, 8)
  } cases[] = {
      {nullptr, 24, 24, 24},
      {"combineFunction", 5.5, 5.5, 5.5},  // the average
      {"func1", 0, 64, 40},                // 0 * 8, x * x, average(2, 8) * 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing ? c.missing : "nothing missing");
    MapDataStream constantsStream, functionsStream, binaryStream;
    ASSERT_TRUE(constants.Serialize(constantsStream));
    ASSERT_TRUE(functions.Serialize(functionsStream));
    ASSERT_TRUE(binary.Serialize(binaryStream));
    if (c.missing) {
      constantsStream.Remove(c.missing);
      functionsStream.Remove(c.missing);
      binaryStream.Remove(c.missing);
    }
    // Factory objects: the functions and surfaces start on borrowed shared
    // instances, which the read must leave alone.
    auto readConstants = Create<IConstant>(CConstantsCombination::kClassId);
    auto readFunctions = Create<IFunction>(CFunctionsCombination::kClassId);
    auto readBinary = Create<IBinaryFunction>(CBinaryFunctionsCombination::kClassId);
    // The read reports the missing member but leaves a usable object, as the values below show.
    EXPECT_EQ(readConstants->DeSerialize(constantsStream), c.missing == nullptr);
    EXPECT_EQ(readFunctions->DeSerialize(functionsStream), c.missing == nullptr);
    EXPECT_EQ(readBinary->DeSerialize(binaryStream), c.missing == nullptr);
    EXPECT_EQ(readConstants->GetValue(), c.constant);
    EXPECT_EQ(readFunctions->GetValue(8), c.function);
    EXPECT_EQ(readBinary->GetValue(2, 8), c.surface);
    // With ownership set, a member still pointing to a shared instance would be deleted with the
    // object.
    EXPECT_EQ(static_cast<CFunctionsCombination&>(*readFunctions).GetOwned(), 1);
  }
}

TEST_F(CombinationTest, IncrementalStreamWithoutMembersKeepsValuesOnOwnClones) {
  // On an incremental stream an absent member means unchanged, so the read succeeds where a full
  // one would fail.
  MapDataStream empty(true);
  CFunctionsCombination functions;  // borrows the shared instances
  EXPECT_TRUE(functions.DeSerialize(empty));
  EXPECT_EQ(functions.GetValue(3), 3);
  EXPECT_EQ(functions.GetOwned(), 1);
  // The borrowed members are replaced by clones even though the stream carries none of them,
  // because ownership is one flag for all three.
  EXPECT_NE(functions.GetFunc1(), &GetIdentityFunction());
  EXPECT_NE(functions.GetFunc2(), &GetIdentityFunction());
  EXPECT_NE(functions.GetCombineFunction(), &GetAverageBinaryFunction());

  CConstantsCombination constants(new CConstant(4), new CConstant(1), GetSumBinaryFunction().Clone(), 1);
  EXPECT_TRUE(constants.DeSerialize(empty));
  EXPECT_EQ(constants.GetValue(), 5);
}

TEST_F(CombinationTest, IncrementalContentChangeTouchesOnlyTheCombinationsCopy) {
  CConstantFunction shared(3);
  // Worth 3 + 1 = 4 at 1 before the read. The new content goes to a clone of shared, so the result
  // is 10 + 1 while shared still gives 3.
  CFunctionsCombination functions(&shared, &GetIdentityFunction(), &GetSumBinaryFunction(), 0);
  MapDataStream stream(true);
  // Only content and no type: the member keeps its class and is updated, and the entry's name has
  // to be that of CConstantFunction.
  stream.Child("func1").Child(ContentName(CConstantFunction::kClassId)).WriteDouble("value", 10);
  EXPECT_TRUE(functions.DeSerialize(stream));
  EXPECT_EQ(functions.GetValue(1), 11);
  EXPECT_EQ(shared.GetValue(0), 3);
}

TEST_F(CombinationTest, MembersStoredAsNullKeepTheirObjectWithoutDeletingBorrowedOnes) {
  // A full stream in which every member is marked null: each member stays,
  // and the combination, which owns its members afterwards, holds copies of
  // the shared instances it borrowed.
  MapDataStream stream;
  for (const char* key : {"func1", "func2", "combineFunction"})
    ASSERT_TRUE(stream.WriteObject(key, CTypeSerializer(nullptr)));
  {
    auto functions = Create<IFunction>(CFunctionsCombination::kClassId);
    EXPECT_TRUE(functions->DeSerialize(stream));
    const auto& combination = static_cast<CFunctionsCombination&>(*functions);
    EXPECT_EQ(combination.GetOwned(), 1);
    EXPECT_NE(combination.GetFunc1(), &GetIdentityFunction());
    EXPECT_NE(combination.GetCombineFunction(), &GetAverageBinaryFunction());
    EXPECT_EQ(functions->GetValue(6), 6);
    auto binary = Create<IBinaryFunction>(CBinaryFunctionsCombination::kClassId);
    EXPECT_TRUE(binary->DeSerialize(stream));
    EXPECT_EQ(binary->GetValue(2, 4), 3);
  }
  // Owned members stay in place.
  CConstantsCombination constants(new CConstant(4), new CConstant(1), GetSumBinaryFunction().Clone(), 1);
  // No clone is needed for a member that is owned already, so the pointer itself must survive.
  const IConstant* before = constants.GetFunc1();
  EXPECT_TRUE(constants.DeSerialize(stream));
  EXPECT_EQ(constants.GetFunc1(), before);
  EXPECT_EQ(constants.GetValue(), 5);
}

TEST_F(CombinationTest, UnregisteredMemberOnFullStreamTakesTheDefault) {
  const CConstantsCombination stored(new CConstant(2), new CConstant(3), GetDifferenceBinaryFunction().Clone(), 1);
  MapDataStream stream;
  ASSERT_TRUE(stored.Serialize(stream));
  // Only the type is replaced; the content of func2 is still there but cannot be used, so func2
  // becomes the default 0 and the read reports failure. func1 and the difference are read as
  // stored.
  stream.Child("func2").WriteString("type", "{00000000-0000-0000-0000-000000000000}");
  CConstantsCombination read;
  EXPECT_FALSE(read.DeSerialize(stream));
  EXPECT_EQ(read.GetValue(), 2);  // 2 - 0
}

TEST_F(CombinationTest, SinInsideACompositionReadsBackAsSin) {
  const CConstantComposition constant(GetSinFunction().Clone(), new CConstant(0.5), 1);
  const CBinaryFunctionComposition binary(GetSinFunction().Clone(), GetSumBinaryFunction().Clone(), 1);
  CXmlDataObject document("Root");
  // CTypeSerializer stores the class along with the content, so the reader below can tell whether
  // the object in its slot may stay.
  ASSERT_TRUE(document.WriteObject("constant", CTypeSerializer(&constant)));
  ASSERT_TRUE(document.WriteObject("binary", CTypeSerializer(&binary)));

  auto readConstant = Create<IConstant>(CConstantComposition::kClassId);
  auto readBinary = Create<IBinaryFunction>(CBinaryFunctionComposition::kClassId);
  // The readers work on these raw pointers and may exchange the object behind them. The
  // unique_ptrs keep ownership, so the checks that both still agree come before the casts and any
  // use.
  const IConstant* constantSlot = readConstant.get();
  const IBinaryFunction* binarySlot = readBinary.get();
  Vexlo::Serialization::TRuntimeDeSerializer<IConstant> constantReader(&constantSlot);
  Vexlo::Serialization::TRuntimeDeSerializer<IBinaryFunction> binaryReader(&binarySlot);
  ASSERT_TRUE(document.ReadObject("constant", constantReader));
  ASSERT_TRUE(document.ReadObject("binary", binaryReader));
  ASSERT_EQ(constantSlot, readConstant.get()) << "same class: read in place";
  ASSERT_EQ(binarySlot, readBinary.get());

  auto& constantRead = static_cast<CConstantComposition&>(*readConstant);
  auto& binaryRead = static_cast<CBinaryFunctionComposition&>(*readBinary);
  EXPECT_STREQ(constantRead.Function()->GetTypeId(), GetSinFunction().GetTypeId());
  EXPECT_STREQ(binaryRead.Function()->GetTypeId(), GetSinFunction().GetTypeId());
  // A factory composition starts on a borrowed identity; the sin read from the document is its
  // own.
  EXPECT_TRUE(binaryRead.Function().IsOwned());
  EXPECT_DOUBLE_EQ(readConstant->GetValue(), std::sin(0.5));
  EXPECT_DOUBLE_EQ(readBinary->GetValue(0.25, 0.5), std::sin(0.75));
}

TEST_F(CombinationTest, CompositionReadsOnFullAndIncrementalStreams) {
  const CConstantComposition storedConstant(GetNegateFunction().Clone(), new CConstant(2), 1);
  const CBinaryFunctionComposition storedBinary(GetNegateFunction().Clone(), GetProductBinaryFunction().Clone(), 1);
  // Stored are -(2) and -(3 * 4); the targets start at 5 and 3 + 4 = 7. An inner member stored as
  // null falls back to its default, 0 or the average 3.5, unlike in a combination, where the
  // member stays. One missing from an incremental stream is kept, giving -5 and -7, yet the
  // constant form reports false and the binary form true.
  struct Case {
    const char* what;
    bool incremental;
    // The word inner in these two fields stands for constFunction or binaryFunction; adjust
    // translates it, comparing as strings because == on the pointers would compare addresses.
    const char* removed;    // from both stored forms; null: nothing
    const char* nulled;     // stored as null instead
    bool constantResult, binaryResult;
    double constant, binary;  // values afterwards; binary at (3, 4)
  } cases[] = {
      {"full", false, nullptr, nullptr, true, true, -2, -12},
      {"full without function", false, "function", nullptr, false, false, 2, 12},
      {"full with inner member null", false, nullptr, "inner", true, true, 0, -3.5},
      {"incremental without inner member", true, "inner", nullptr, false, true, -5, -7},
      {"incremental with function null", true, nullptr, "function", true, true, 2, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapDataStream constantStream(c.incremental), binaryStream(c.incremental);
    ASSERT_TRUE(storedConstant.Serialize(constantStream));
    ASSERT_TRUE(storedBinary.Serialize(binaryStream));
    const auto adjust = [&](MapDataStream& stream, const char* inner) {
      const char* removed = c.removed && std::string(c.removed) == "inner" ? inner : c.removed;
      const char* nulled = c.nulled && std::string(c.nulled) == "inner" ? inner : c.nulled;
      if (removed) stream.Remove(removed);
      // This overwrites the stored member, so it has to follow Serialize.
      if (nulled) stream.WriteObject(nulled, CTypeSerializer(nullptr));
    };
    adjust(constantStream, "constFunction");
    adjust(binaryStream, "binaryFunction");
    // Before the read: 5 (constant, owned) and 3 + 4 (sum, owned), both
    // under an owned identity.
    CConstantComposition constant(GetIdentityFunction().Clone(), new CConstant(5), 1);
    CBinaryFunctionComposition binary(GetIdentityFunction().Clone(), GetSumBinaryFunction().Clone(), 1);
    EXPECT_EQ(constant.DeSerialize(constantStream), c.constantResult);
    EXPECT_EQ(binary.DeSerialize(binaryStream), c.binaryResult);
    EXPECT_EQ(constant.GetValue(), c.constant);
    EXPECT_EQ(binary.GetValue(3, 4), c.binary);
    // Whatever the outcome of the read, neither member may be left null.
    ASSERT_NE(constant.Function().Get(), nullptr);
    ASSERT_NE(binary.BinaryFunction().Get(), nullptr);
  }
}

TEST_F(CombinationTest, FactoryCompositionsBorrowOrOwnAsDocumented) {
  auto binary = Create<IBinaryFunction>(CBinaryFunctionComposition::kClassId);
  auto& composition = static_cast<CBinaryFunctionComposition&>(*binary);
  EXPECT_EQ(composition.Function().Get(), &GetIdentityFunction());
  EXPECT_FALSE(composition.Function().IsOwned());
  EXPECT_EQ(binary->GetValue(1, 2), 1.5);

  // A full read without the members falls back to the same shared
  // instances, borrowed again; an incremental content-only read works on a
  // clone.
  MapDataStream full;
  // The stream is empty, so both members are missing: the read fails, but leaves the defaults in
  // place.
  EXPECT_FALSE(binary->DeSerialize(full));
  EXPECT_EQ(composition.BinaryFunction().Get(), &GetAverageBinaryFunction());
  MapDataStream incremental(true);
  // Child creates the entries, with no value in them. That the content is present is enough to
  // make the read take a clone of the borrowed identity.
  incremental.Child("function").Child(ContentName(GetIdentityFunction().GetTypeId()));
  EXPECT_TRUE(binary->DeSerialize(incremental));
  EXPECT_TRUE(composition.Function().IsOwned());
  EXPECT_NE(composition.Function().Get(), &GetIdentityFunction());
  std::unique_ptr<IBinaryFunction> clone(binary->Clone());
  binary.reset();
  EXPECT_EQ(clone->GetValue(1, 2), 1.5);

  auto constant = Create<IConstant>(CConstantComposition::kClassId);
  EXPECT_EQ(constant->GetValue(), 0);
  // Here the function is owned from the start, other than in the binary composition above.
  EXPECT_TRUE(static_cast<CConstantComposition&>(*constant).Function().IsOwned());
}

}  // namespace
