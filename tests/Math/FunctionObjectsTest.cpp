// Every function class of the library, the constants and the proxies, driven
// through what stored documents do with them: creation by class identifier,
// deep cloning, writing and reading back, evaluation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "TestSupport/FunctionObjectStorage.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IConstant.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Math/MathFactories.h"
#include "Vexlo/Runtime/ObjectsFactory.h"

namespace {

using Vexlo::Math::IBinaryFunction;
using Vexlo::Math::IConstant;
using Vexlo::Math::IFunction;

// The expected result of Modulo where the divisor becomes zero. SameDouble accepts it against a
// NaN of another sign or payload.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The identifiers are matched as exact text, mixed case included. CheckClass expects the lowercase
// spelling to be refused, so changing the case of a letter here breaks creation.
const char* const kConstantIid = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
const char* const kFunctionIid = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char* const kBinaryIid = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

// Compares two results bit for bit, with one exception: two NaNs count as equal whatever bits they
// carry. There is no tolerance, so an expected value has to be computed by the same steps as the
// object's own value.
bool SameDouble(double a, double b) {
  if (std::isnan(a) && std::isnan(b))
    return true;
  // Going through the bit patterns tells -0.0 from 0.0, which == on doubles would treat as equal.
  // So Negate at 0.0 has to return -0.0, and a plain zero fails the test.
  uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// The comparison and logic classes report a condition as exactly 1.0 or 0.0. Not at -0.0 gives
// 1.0, because -0.0 == 0 holds.
double Truth(bool condition) { return condition ? 1.0 : 0.0; }

// The integer steps of Round and Modulo for arguments inside 32 bits.
double RoundHalfAway(double x) { return static_cast<double>(static_cast<int64_t>(x > 0 ? x + 0.5 : x - 0.5)); }
// Both operands lose their fraction toward zero before the remainder is taken, and the result has
// the sign of x. For x = 7.9 and y = 2.5 this is 7 % 2 = 1, and for x = -2.5 and y = -3.0 it is -2
// % -3 = -2. A zero result is always +0.0, since it comes from an integer.
double IntegerRemainder(double x, double y) {
  // The divisor has to be tested after truncation, as y = 0.5 becomes 0 only here, and an integer
  // remainder by zero is undefined.
  const int32_t b = static_cast<int32_t>(y);
  return b == 0 ? kNaN : static_cast<double>(static_cast<int32_t>(x) % b);
}

// One row per class. The function in expected takes two arguments for all three interfaces, so
// that one table and one loop serve them all: rows for constants ignore both arguments, and rows
// for one-argument functions ignore y.
struct ClassCase {
  const char* name;
  const char* classId;
  const char* interfaceId;
  // The value of the factory's object at (x, y), from the definitions and
  // the C math library.
  std::function<double(double, double)> expected;
};

const ClassCase kClasses[] = {
    {"CConstant", "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", kConstantIid, [](double, double) { return 0.0; }},
    {"CConstantFunction", "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", kFunctionIid, [](double, double) { return 0.0; }},
    {"CConstantBinaryFunction", "{D21815E0-885C-4996-B493-90E08E953055}", kBinaryIid, [](double, double) { return 0.0; }},
    {"CFunctionProxy", "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kFunctionIid, [](double x, double) { return x; }},
    {"CBinaryFunctionProxy", "{3F409A8F-20F5-4531-80DA-99441215C125}", kBinaryIid, [](double x, double y) { return (x + y) * 0.5; }},

    {"Identity", "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", kFunctionIid, [](double x, double) { return x; }},
    {"Negate", "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", kFunctionIid, [](double x, double) { return -x; }},
    {"Square", "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", kFunctionIid, [](double x, double) { return x * x; }},
    {"SquareRoot", "{9BA5267D-D300-4315-8C25-BDF46423F139}", kFunctionIid, [](double x, double) { return x < 0 ? 0.0 : std::sqrt(x); }},
    {"Exp", "{40211AEA-B310-4254-BE94-B7E5B99CE707}", kFunctionIid, [](double x, double) { return std::exp(x); }},
    {"Log", "{7367BBAB-A156-48b9-A512-4F1912C56839}", kFunctionIid, [](double x, double) { return std::log(x); }},
    {"NormExp", "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", kFunctionIid, [](double x, double) { return std::exp(x * 0.6931471805599453) - 1; }},
    {"NormLog", "{94E073D9-BACD-49be-B08C-A70980F5E84E}", kFunctionIid, [](double x, double) { return std::log(x + 1) * 1.4426950408889634; }},
    {"NormExp1", "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", kFunctionIid, [](double x, double) { return (std::exp(x * 2.3978952727983707) - 1) * 0.1; }},
    {"NormLog1", "{10DF14BD-357A-4458-905B-369AD2FD8B21}", kFunctionIid, [](double x, double) { return std::log(x * 10 + 1) * 0.4170323914242463; }},
    {"NormExp2", "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", kFunctionIid, [](double x, double) { return (std::exp(x * 4.61512051684126) - 1) * 0.01; }},
    {"NormLog2", "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", kFunctionIid, [](double x, double) { return std::log(x * 100 + 1) * 0.21667906533553166; }},
    {"NormExp3", "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", kFunctionIid, [](double x, double) { return (std::exp(x * 6.90875477931522) - 1) * 0.001; }},
    {"NormLog3", "{7F4CF089-3DF2-40e4-83F3-736603B40160}", kFunctionIid, [](double x, double) { return std::log(x * 1000 + 1) * 0.1447438839476537; }},
    {"TodB", "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", kFunctionIid, [](double x, double) { return std::log10(x) * 20; }},
    {"FromdB", "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", kFunctionIid, [](double x, double) { return std::pow(10.0, x * 0.05); }},
    {"Not", "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", kFunctionIid, [](double x, double) { return Truth(x == 0); }},
    {"Cos", "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", kFunctionIid, [](double x, double) { return std::cos(x); }},
    {"Sin", "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", kFunctionIid, [](double x, double) { return std::sin(x); }},
    {"Tan", "{4E0F4888-B561-4e5a-9563-315B667D1E18}", kFunctionIid, [](double x, double) { return std::tan(x); }},
    {"Cosh", "{83C7C189-D7BB-4b92-899F-892D82545E44}", kFunctionIid, [](double x, double) { return std::cosh(x); }},
    {"Sinh", "{07429AE8-D018-4df8-B2F3-C9534773818F}", kFunctionIid, [](double x, double) { return std::sinh(x); }},
    {"Tanh", "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", kFunctionIid, [](double x, double) { return std::tanh(x); }},
    {"Floor", "{D40F8690-718C-4618-8C0F-0557C0DE4093}", kFunctionIid, [](double x, double) { return std::floor(x); }},
    {"Ceil", "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", kFunctionIid, [](double x, double) { return std::ceil(x); }},
    {"Round", "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", kFunctionIid, [](double x, double) { return RoundHalfAway(x); }},
    {"Abs", "{7D162F87-5903-4052-9DE6-1A40211A5812}", kFunctionIid, [](double x, double) { return std::fabs(x); }},

    {"Average", "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", kBinaryIid, [](double x, double y) { return (x + y) * 0.5; }},
    {"Max", "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", kBinaryIid, [](double x, double y) { return x > y ? x : y; }},
    {"Min", "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", kBinaryIid, [](double x, double y) { return x < y ? x : y; }},
    {"Sum", "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", kBinaryIid, [](double x, double y) { return x + y; }},
    {"Difference", "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", kBinaryIid, [](double x, double y) { return x - y; }},
    {"Product", "{6CD1764A-CCA1-4872-B522-E5D286388A08}", kBinaryIid, [](double x, double y) { return x * y; }},
    {"Power", "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", kBinaryIid, [](double x, double y) { return std::pow(x, y); }},
    {"Division", "{B5669294-5F80-4c67-B405-5D4B61363532}", kBinaryIid, [](double x, double y) { return x / y; }},
    {"Module", "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", kBinaryIid, [](double x, double y) { return std::sqrt(x * x + y * y); }},
    {"Distance", "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", kBinaryIid, [](double x, double y) { return std::fabs(x - y); }},
    {"Equality", "{63B8D979-D152-438a-87B6-B48231AA2B6E}", kBinaryIid, [](double x, double y) { return Truth(x == y); }},
    {"NotEqual", "{BA4B3571-18B4-41af-90BE-C43889CFB186}", kBinaryIid, [](double x, double y) { return Truth(x != y); }},
    {"LowerThan", "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", kBinaryIid, [](double x, double y) { return Truth(x < y); }},
    {"LowerThanEqual", "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", kBinaryIid, [](double x, double y) { return Truth(x <= y); }},
    {"GreaterThan", "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", kBinaryIid, [](double x, double y) { return Truth(x > y); }},
    {"GreaterThanEqual", "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", kBinaryIid, [](double x, double y) { return Truth(x >= y); }},
    {"And", "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", kBinaryIid, [](double x, double y) { return Truth(x != 0 && y != 0); }},
    {"Or", "{31547569-62DE-4f2d-817B-E272ACD7E188}", kBinaryIid, [](double x, double y) { return Truth(x != 0 || y != 0); }},
    {"Modulo", "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", kBinaryIid, [](double x, double y) { return IntegerRemainder(x, y); }},
    {"X", "{665E9CCB-3130-40d1-A010-CF45501EF826}", kBinaryIid, [](double x, double) { return x; }},
    {"Y", "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", kBinaryIid, [](double, double y) { return y; }},
};

// These overloads give the three interfaces one call form. The compiler picks one by the static
// type of the object, and arguments the interface has no use for are dropped.
double Evaluate(const IConstant& object, double, double) { return object.GetValue(); }
double Evaluate(const IFunction& object, double x, double) { return object.GetValue(x); }
double Evaluate(const IBinaryFunction& object, double x, double y) { return object.GetValue(x, y); }

// Negative and positive, both zeros, fractions, integers and non-integers.
const double kXs[] = {-2.5, -1.0, -0.5, -0.0, 0.0, 0.3, 0.5, 1.0, 2.5, 7.9};
// Chosen to meet the edges of the two-argument classes. Dividing by -0.0 gives infinities of the
// opposite sign, or NaN for a zero x, 0.5 becomes a zero divisor in Modulo, and 0.5 and 2.5 also
// occur in kXs, so the comparisons see equal operands.
const double kYs[] = {-3.0, -0.0, 0.5, 2.0, 2.5};

// Checks the object at all 50 pairs of kXs and kYs, with what telling which copy of the object
// failed. A failing pair does not stop the loop, so one run shows every wrong point of a class.
template <class I>
void ExpectValues(const I& object, const ClassCase& c, const char* what) {
  // The failure message evaluates the object a second time. That is harmless as long as GetValue
  // gives the same result for the same arguments.
  for (double x : kXs)
    for (double y : kYs)
      EXPECT_TRUE(SameDouble(Evaluate(object, x, y), c.expected(x, y)))
          << c.name << " (" << what << ") at x = " << x << ", y = " << y << ": got "
          << Evaluate(object, x, y) << ", expected " << c.expected(x, y);
}

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF. Digits, dashes and braces pass through unchanged.
std::string Lowercase(const char* text) {
  std::string lower(text);
  for (char& ch : lower)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

template <class I>
void CheckClass(const ClassCase& c) {
  std::unique_ptr<I> created(static_cast<I*>(Vexlo::Runtime::CreateObject(c.classId, c.interfaceId)));
  // A failed ASSERT leaves only this function, so the calling test still goes on to the next
  // class.
  ASSERT_NE(created, nullptr) << c.name;
  EXPECT_STREQ(created->GetTypeId(), c.classId) << c.name;
  ExpectValues(*created, c, "created");

  // A class answers only to its own interface. For Sum, both the constant and the one-argument
  // identifier must give null; an object returned under the wrong interface would be used through
  // the wrong virtual functions.
  for (const char* otherIid : {kConstantIid, kFunctionIid, kBinaryIid})
    if (std::strcmp(otherIid, c.interfaceId) != 0) {
      EXPECT_EQ(Vexlo::Runtime::CreateObject(c.classId, otherIid), nullptr) << c.name << " as " << otherIid;
    }
  // The factory compares both identifiers case-sensitively. Each one is lowered on its own, with
  // the other left valid, so a null result can only come from the changed one.
  EXPECT_EQ(Vexlo::Runtime::CreateObject(Lowercase(c.classId).c_str(), c.interfaceId), nullptr) << c.name;
  EXPECT_EQ(Vexlo::Runtime::CreateObject(c.classId, Lowercase(c.interfaceId).c_str()), nullptr) << c.name;

  // The clone outlives its source.
  std::unique_ptr<I> clone(created->Clone());
  ASSERT_NE(clone, nullptr) << c.name;
  EXPECT_NE(clone.get(), created.get());
  // The text has to be taken while the source still exists, since it is needed after the reset
  // below.
  const std::string stored = FunctionObjectStorage::Store<I>(*created);
  // Destroying the source before the clone is evaluated brings out any state the two still share,
  // such as a proxy target that only the source owned.
  created.reset();
  EXPECT_STREQ(clone->GetTypeId(), c.classId) << c.name;
  ExpectValues(*clone, c, "clone");

  // Load gets only the text, so the class has to be recovered from what was stored. The type
  // identifier is checked next to the values because different classes can agree on every sample:
  // Average and the default two-argument proxy do.
  std::unique_ptr<I> read = FunctionObjectStorage::Load<I>(stored);
  ASSERT_NE(read, nullptr) << c.name << " from " << stored;
  EXPECT_STREQ(read->GetTypeId(), c.classId) << c.name;
  ExpectValues(*read, c, "read back");
  // Written back exactly as it was stored.
  EXPECT_EQ(FunctionObjectStorage::Store<I>(*read), stored) << c.name;
}

// Reports a failed registration by itself, before it shows up as failed creations in the test
// below.
TEST(FunctionObjectsTest, EveryRegistrationOfTheSubsystemSucceeded) {
  EXPECT_TRUE(Vexlo::Math::AreMathFactoriesRegistered());
}

TEST(FunctionObjectsTest, EveryClassIsCreatedByIdentifierClonedStoredAndEvaluated) {
  // Creation by identifier depends on the registrations, so without them every row below would
  // fail for the same reason.
  ASSERT_TRUE(Vexlo::Math::AreMathFactoriesRegistered());
  for (const ClassCase& c : kClasses) {
    // The template argument must be known at compile time, so the identifier is mapped to a type
    // here. The last branch takes everything else as a two-argument function; a fourth interface
    // needs its own branch, or its objects would be cast to the wrong type.
    if (std::strcmp(c.interfaceId, kConstantIid) == 0)
      CheckClass<IConstant>(c);
    else if (std::strcmp(c.interfaceId, kFunctionIid) == 0)
      CheckClass<IFunction>(c);
    else
      CheckClass<IBinaryFunction>(c);
  }
}

// Compares each row with every other row and skips only itself, by address. A class identifier
// copied into a second row therefore fails even if the names differ.
TEST(FunctionObjectsTest, ClassIdentifiersAreDistinct) {
  for (const ClassCase& a : kClasses)
    for (const ClassCase& b : kClasses)
      if (&a != &b) {
        // Compares the characters, not the pointers, which would differ or agree depending on how
        // the compiler merges literals.
        EXPECT_STRNE(a.classId, b.classId) << a.name << " and " << b.name;
      }
}

}  // namespace
