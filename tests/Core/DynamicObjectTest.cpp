/*
 * Tests an object that answers interfaces by text key. Members are added as holders, which may or
 * may not own what they point to, and are found again as untyped pointers. AddMember takes charge
 * of the holder whether it accepts it or not, so callers hand over a new one and do not delete it.
 * A counter of destructions shows when holders destroy their objects.
 */
#include "Vexlo/Runtime/DynamicObject.h"

#include <gtest/gtest.h>

#include "Vexlo/Core/Ownership.h"

using Vexlo::Core::TOwnership;
using Vexlo::Runtime::CDynamicObject;
using Vexlo::Runtime::IDynamicObject;
using Vexlo::Runtime::TTypeInfo;

namespace {

// Counts its destructions, to see which holders own what.
struct CTracked {
  // The counter belongs to the test and must outlive the object, as the destructor writes to it.
  explicit CTracked(int* destroyed) : m_destroyed(destroyed) {}
  virtual ~CTracked() { ++*m_destroyed; }
  int* m_destroyed;
};

struct CPadding {
  virtual ~CPadding() = default;
  long padding = 1;
};
struct IBeeper {
  virtual ~IBeeper() = default;
  virtual int Beep() const = 0;
};
// The interface sits at an offset inside the object.
struct CBeeper : CPadding, IBeeper {
  int Beep() const override { return 42; }
};

// The key is compared as text, so its case and braces are part of it.
constexpr const char* kBeeperKey = "{5F0E1D2C-3B4A-4958-8776-A5B4C3D2E1F0}";

}  // namespace

TEST(DynamicObject, AnswersTheInterfaceStoredUnderItsKey) {
  CBeeper beeper;
  CDynamicObject object(2);
  // The holder is typed on the interface, so the pointer is converted to IBeeper before its type
  // is lost. Storing the address of the CBeeper itself would give the wrong subobject when it is
  // cast back.
  ASSERT_TRUE(object.AddMember(new TOwnership<IBeeper>(&beeper), kBeeperKey));
  // The object registers itself as a member. The holder is given no ownership flag, so it does not
  // delete the object that contains it.
  ASSERT_TRUE(object.AddMember(new TOwnership<IDynamicObject>(&object),
                               TTypeInfo<IDynamicObject>::kTypeId));

  // GetMember returns an untyped pointer, so the cast must name exactly the type the holder was
  // made for.
  auto* found = static_cast<IBeeper*>(object.GetMember(kBeeperKey));
  ASSERT_EQ(static_cast<IBeeper*>(&beeper), found);
  EXPECT_EQ(42, found->Beep());
  const CDynamicObject& readOnly = object;
  EXPECT_EQ(static_cast<const void*>(found), readOnly.GetMember(kBeeperKey));
  EXPECT_EQ(static_cast<IDynamicObject*>(&object),
            object.GetMember(TTypeInfo<IDynamicObject>::kTypeId));

  // Keys are exact texts: another spelling of the identifier is another key.
  EXPECT_EQ(nullptr, object.GetMember("{5F0E1D2C-3B4A-4958-8776-A5B4C3D2E1F0} "));
  EXPECT_EQ(nullptr, object.GetMember("{5f0e1d2c-3b4a-4958-8776-a5b4c3d2e1f0}"));
  // A null or empty key must be answered with null, on the const path as well.
  EXPECT_EQ(nullptr, object.GetMember(nullptr));
  EXPECT_EQ(nullptr, readOnly.GetMember(nullptr));
  EXPECT_EQ(nullptr, object.GetMember(""));
}

TEST(DynamicObject, TakesEveryHolderAndKeepsTheFirstPerKey) {
  int destroyed = 0;
  // Declared outside the inner scope and only borrowed, so a holder that destroyed it would raise
  // the counter.
  CTracked first(&destroyed);
  {
    CDynamicObject object;
    EXPECT_TRUE(object.AddMember(new TOwnership<CTracked>(&first), "key"));
    // Refused holders are destroyed at once, with what they own.
    EXPECT_FALSE(object.AddMember(new TOwnership<CTracked>(new CTracked(&destroyed), 1), "key"));
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(object.AddMember(new TOwnership<CTracked>(new CTracked(&destroyed), 1), ""));
    EXPECT_FALSE(object.AddMember(new TOwnership<CTracked>(new CTracked(&destroyed), 1), nullptr));
    // One from the duplicate key, one from the empty key and one from the null key.
    EXPECT_EQ(3, destroyed);
    // The refused duplicate must not have replaced the first member.
    EXPECT_EQ(&first, object.GetMember("key"));

    EXPECT_TRUE(object.AddMember(new TOwnership<CTracked>(new CTracked(&destroyed), 1), "owned"));
    EXPECT_EQ(3, destroyed);
  }
  // The owning holder took its object along; the borrowing one left it alive.
  EXPECT_EQ(4, destroyed);
}

// The count is the smallest power of two that holds the expected members, but at least 4. So 5
// gives 8, 8 stays 8, 9 gives 16, and a negative number is treated like a small one.
TEST(DynamicObject, SizesItsTableForTheExpectedMembers) {
  const struct {
    int expected;
    int buckets;
  } cases[] = {{-1, 4}, {0, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {1000, 1024}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.buckets, CDynamicObject::GetInitialBucketCount(c.expected)) << c.expected;
  }
}
