#pragma once

#include <boost/unordered_map.hpp>

#include "Vexlo/Core/Destroy.h"
#include "Vexlo/CoreUtilities/CharEquals.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::Runtime {

// A bag of interfaces of one underlying object, looked up by key text (in
// practice the type identifier of the interface, TTypeInfo<I>::kTypeId).
// The answer points at the interface itself: cast it back to exactly I.
class IDynamicObject {
 public:
  virtual void* GetMember(const char* key) = 0;
  virtual const void* GetMember(const char* key) const = 0;
  virtual ~IDynamicObject() = default;
};

class CDynamicObject : public IDynamicObject {
 public:
  // Sized for the members the owner means to add, so that filling it does
  // not rehash.
  explicit CDynamicObject(int expectedMembers = 0);
  ~CDynamicObject() override;
  CDynamicObject(const CDynamicObject&) = delete;
  CDynamicObject& operator=(const CDynamicObject&) = delete;

  // 4 up to 4 members, else the smallest power of two not below the count.
  static int GetInitialBucketCount(int expectedMembers);

  // Takes the holder in every case: when the key is null, empty or already
  // taken the holder is destroyed (the first member stays) and the answer is
  // false. Usually a TOwnership<I> that borrows the interface.
  bool AddMember(Core::IVoid* holder, const char* key);

  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;

 private:
  using MemberMap = boost::unordered_map<const char*, Core::IVoid*, CoreUtilities::CCharHash,
                                         CoreUtilities::CCharEquals>;

  MemberMap m_members;  // owns its key copies and its holders
};

}  // namespace Vexlo::Runtime
