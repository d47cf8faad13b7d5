/*
 * Pins down how values convert between the wrappers' double and the member types of an owner:
 * bool, int, enumeration, float and double, with strings passed as pointers. Read and Write each
 * build a short-lived wrapper around CTestOwner members; Write also checks that the setter ran
 * exactly once. The cases concentrate on fractions, range limits, infinities and NaN.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "Vexlo/DataModel/CaptureValueWrapper.h"
#include "WrapperTestOwner.h"

namespace Vexlo::DataModel {
namespace {

using Testing::CTestOwner;
using Testing::ETestMode;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The raw pointer keeps the wrapper's concrete type, which GetValue needs, while keep owns it and
// destroys it after the result has been taken. A string result points at the owner's text, so it
// outlives the wrapper.
template <class T, class Base>
auto Read(CTestOwner& owner, T (Base::*getter)() const) {
  std::unique_ptr<Core::IDisconnect> keep;
  auto* wrapper = NewConstCaptureValueWrapper(&owner, getter);
  keep.reset(wrapper);
  return wrapper->GetValue();
}

TEST(WrapperConversions, ReadsEveryMemberTypeByOneTable) {
  CTestOwner owner;
  owner.boolValue = true;
  owner.intValue = -1;
  // The enumeration is read as unsigned 32-bit: -1 becomes 4294967295, whereas the int member with
  // the same bits reads as -1.
  owner.mode = static_cast<ETestMode>(-1);
  owner.floatValue = 0.1f;
  owner.doubleValue = -0.25;
  const char* text = "abc";
  owner.text = text;

  EXPECT_EQ(1.0, Read(owner, &CTestOwner::GetBool));
  EXPECT_EQ(-1.0, Read(owner, &CTestOwner::GetInt));
  EXPECT_EQ(4294967295.0, Read(owner, &CTestOwner::GetMode));
  // Widening a float is exact, so the result is the float nearest to 0.1, not the double 0.1.
  EXPECT_EQ(0.10000000149011612, Read(owner, &CTestOwner::GetFloat));
  EXPECT_NE(0.1, Read(owner, &CTestOwner::GetFloat));
  EXPECT_EQ(-0.25, Read(owner, &CTestOwner::GetDouble));
  // Compares addresses, not characters.
  EXPECT_EQ(text, Read(owner, &CTestOwner::GetText));

  owner.boolValue = false;
  owner.mode = ETestMode::Third;
  owner.intValue = INT_MIN;
  EXPECT_EQ(0.0, Read(owner, &CTestOwner::GetBool));
  EXPECT_EQ(3.0, Read(owner, &CTestOwner::GetMode));
  EXPECT_EQ(-2147483648.0, Read(owner, &CTestOwner::GetInt));
}

// SetT is deduced apart from Member because a setter may take another type than the getter
// returns: SetMode takes an int for an ETestMode field.
template <class Member, class SetT>
Member Write(double value, Member CTestOwner::*field, Member (CTestOwner::*getter)() const,
             void (CTestOwner::*setter)(SetT)) {
  CTestOwner owner;
  std::unique_ptr<Core::IDisconnect> wrapper(NewCaptureValueWrapper(&owner, getter, setter));
  // A cast to a reference throws when the interface is absent, so a wrong wrapper type fails the
  // test instead of dereferencing null.
  dynamic_cast<Core::TIValue<double>&>(*wrapper).SetValue(value);
  // Store counts before it compares, so this holds even when the converted value equals the
  // field's initial one, as with -0.5 becoming 0.
  EXPECT_EQ(1, owner.writes) << "value " << value;
  return owner.*field;
}

// Converting an out-of-range double or NaN straight to int is undefined in C++, so the limits must
// be applied first: 1e10 gives INT_MAX and NaN gives 0.
TEST(WrapperConversions, WritesToIntTruncateTowardZeroAndClampToTheIntRange) {
  const struct {
    double written;
    int expected;
  } cases[] = {{2.9, 2},         {-2.9, -2},          {12.0, 12},          {-0.5, 0},
               {1e10, INT_MAX},  {-1e10, INT_MIN},    {2147483647.9, INT_MAX}, {-2147483648.9, INT_MIN},
               {kNaN, 0},        {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}};
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, Write(c.written, &CTestOwner::intValue, &CTestOwner::GetInt, &CTestOwner::SetInt))
        << c.written;
}

// 1, 4 and -2 name no enumerator, yet they arrive as they are. 5e9 is still held to INT_MAX on its
// way through int.
TEST(WrapperConversions, WritesToEnumerationsGoThroughIntUnchecked) {
  const struct {
    double written;
    int expected;
  } cases[] = {{1.7, 1}, {4.0, 4}, {-2.9, -2}, {kNaN, 0}, {-1e12, INT_MIN}, {5e9, INT_MAX}};
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<ETestMode>(c.expected),
              Write(c.written, &CTestOwner::mode, &CTestOwner::GetMode, &CTestOwner::SetMode))
        << c.written;
}

// 0.3 must give true, which truncation to int would turn into 0. NaN gives false, although NaN !=
// 0 is true in C++.
TEST(WrapperConversions, WritesToBoolAreTrueForAnyNumberButZero) {
  const struct {
    double written;
    bool expected;
  } cases[] = {{0.5, true}, {0.3, true}, {-1.0, true}, {INFINITY, true},
               {0.0, false}, {-0.0, false}, {kNaN, false}};
  for (const auto& c : cases) {
    // Starts from true so that false is seen as written.
    CTestOwner owner;
    owner.boolValue = !c.expected;
    std::unique_ptr<TICaptureObjectWrapper<double, Objects::IConstParamInfo>> wrapper(
        NewCaptureValueWrapper(&owner, &CTestOwner::GetBool, &CTestOwner::SetBool));
    wrapper->SetValue(c.written);
    EXPECT_EQ(c.expected, owner.boolValue) << c.written;
  }
}

TEST(WrapperConversions, WritesToFloatRoundToNearestAndDoublesPassUnchanged) {
  EXPECT_EQ(0.1f, Write(0.1, &CTestOwner::floatValue, &CTestOwner::GetFloat, &CTestOwner::SetFloat));
  EXPECT_EQ(-2.5f, Write(-2.5, &CTestOwner::floatValue, &CTestOwner::GetFloat, &CTestOwner::SetFloat));
  // Halfway between 1 and the next float: ties go to even.
  EXPECT_EQ(1.0f, Write(1.0 + std::ldexp(1.0, -24), &CTestOwner::floatValue, &CTestOwner::GetFloat,
                        &CTestOwner::SetFloat));
  EXPECT_EQ(0.1, Write(0.1, &CTestOwner::doubleValue, &CTestOwner::GetDouble, &CTestOwner::SetDouble));
  // Far outside the range of float, so a detour through float would lose it.
  EXPECT_EQ(-1e300, Write(-1e300, &CTestOwner::doubleValue, &CTestOwner::GetDouble, &CTestOwner::SetDouble));
}

TEST(WrapperConversions, StringWritesPassTheVeryPointerNullIncluded) {
  CTestOwner owner;
  std::unique_ptr<TICaptureObjectWrapper<const char*, Objects::IConstStringInfo>> wrapper(
      NewCaptureValueWrapper(&owner, &CTestOwner::GetText, &CTestOwner::SetText));
  // A local array has an address of its own, so equality below proves that the pointer itself was
  // passed on.
  const char text[] = "title";
  wrapper->SetValue(text);
  EXPECT_EQ(text, owner.text);
  EXPECT_EQ(text, wrapper->GetValue());
  wrapper->SetValue(nullptr);
  EXPECT_EQ(nullptr, owner.text);
  // The null write reached the setter as well.
  EXPECT_EQ(2, owner.writes);
}

}  // namespace
}  // namespace Vexlo::DataModel
