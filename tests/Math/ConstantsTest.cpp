/*
 * Checks that the three constant classes return their stored value whatever arguments they get,
 * and that the value survives setters, cloning and storage. One template runs the same storage
 * rules on each class and reads the result through the ValueOf overloads, which hide that the
 * interfaces take no, one or two arguments. The last test sends values through a whole XML
 * document instead of an in-memory stream.
 */
#include "Vexlo/Math/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Math/MapDataStream.h"
#include "TestSupport/FunctionObjectStorage.h"

namespace {

using Vexlo::Math::CConstant;
using Vexlo::Math::CConstantBinaryFunction;
using Vexlo::Math::CConstantFunction;
using Vexlo::Math::IBinaryFunction;
using Vexlo::Math::IConstant;
using Vexlo::Math::IFunction;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN and infinity are passed on purpose: a result that depended on an argument would come out
// wrong in the comparisons that use these overloads.
double ValueOf(const IConstant& c) { return c.GetValue(); }
double ValueOf(const IFunction& f) { return f.GetValue(kNaN); }
double ValueOf(const IBinaryFunction& f) { return f.GetValue(-kInf, kNaN); }

TEST(ConstantsTest, ConstantFunctionsIgnoreTheirArguments) {
  const CConstantFunction function(4.5);
  for (double x : {kNaN, kInf, -kInf, -0.0, 1e300})
    EXPECT_EQ(function.GetValue(x), 4.5);
  const CConstantBinaryFunction binary(-2.0);
  EXPECT_EQ(binary.GetValue(kNaN, kInf), -2.0);
  EXPECT_EQ(binary.GetValue(-kInf, 0.0), -2.0);
}

TEST(ConstantsTest, SettersStoreTheValue) {
  CConstantFunction function;
  EXPECT_EQ(function.SetValue(0.25), 0.25);
  EXPECT_EQ(function.GetConstantValue(), 0.25);
  CConstant constant;
  constant.SetValue(-1.5);
  EXPECT_EQ(constant.GetValue(), -1.5);
}

// The same checks for each of the three classes, built with the value 4.25.
template <class C>
void CheckStorageRules() {
  SCOPED_TRACE(C::kClassId);
  {
    MapDataStream stream;
    const C object(4.25);
    EXPECT_TRUE(object.Serialize(stream));
    EXPECT_EQ(stream.ValueCount(), 1);  // one double under "value", nothing else
    EXPECT_EQ(stream.Get<double>("value"), 4.25);
  }
  {
    // Missing from a full stream: the default, even over another value.
    MapDataStream full;
    C object(4.25);
    EXPECT_FALSE(object.DeSerialize(full));
    EXPECT_EQ(ValueOf(object), 0.0);
  }
  {
    // Missing from an incremental stream: unchanged, and no failure.
    MapDataStream incremental(true);
    C object(4.25);
    EXPECT_TRUE(object.DeSerialize(incremental));
    EXPECT_EQ(ValueOf(object), 4.25);
    // The same stream now holds the key, so the second read must apply -7.0: incremental mode
    // skips missing values, not present ones.
    incremental.WriteDouble("value", -7.0);
    EXPECT_TRUE(object.DeSerialize(incremental));
    EXPECT_EQ(ValueOf(object), -7.0);
  }
  {
    // A clone is independent of its source.
    C source(4.25);
    // The pointer type is taken from Clone() itself, as its return type may differ between the
    // classes; SetValue therefore needs the cast back to C.
    std::unique_ptr<typename std::remove_pointer_t<decltype(source.Clone())>> clone(source.Clone());
    EXPECT_EQ(ValueOf(*clone), 4.25);
    static_cast<C&>(*clone).SetValue(9.0);
    EXPECT_EQ(ValueOf(source), 4.25);
  }
}

TEST(ConstantsTest, StorageRulesOfAllThreeClasses) {
  CheckStorageRules<CConstant>();
  CheckStorageRules<CConstantFunction>();
  CheckStorageRules<CConstantBinaryFunction>();
}

TEST(ConstantsTest, ValuesSurviveTheXmlDocumentToTheLastBit) {
  for (double value : {0.1, -1.0 / 3.0, 6.02214076e23, 5e-324, -0.0}) {
    const std::unique_ptr<IFunction> read =
        FunctionObjectStorage::RoundTrip<IFunction>(CConstantFunction(value));
    ASSERT_NE(read, nullptr);
    const double got = read->GetValue(0.0);
    EXPECT_EQ(got, value);
    // -0.0 == 0.0 holds, so EXPECT_EQ alone would accept a lost sign.
    EXPECT_EQ(std::signbit(got), std::signbit(value));
  }
}

}  // namespace
