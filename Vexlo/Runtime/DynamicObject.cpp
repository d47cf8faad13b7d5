/*
 * Stores interface holders in a hash map under private copies of their keys, so callers may free
 * their own text after AddMember. GetMember returns the pointer the holder gives, or null for an
 * unknown key.
 */
#include "Vexlo/Runtime/DynamicObject.h"

#include <cstring>

namespace Vexlo::Runtime {

CDynamicObject::CDynamicObject(int expectedMembers)
    : m_members(static_cast<MemberMap::size_type>(GetInitialBucketCount(expectedMembers))) {
  // At one member per bucket, the bucket count from GetInitialBucketCount is also the number of
  // members that fit without a rehash: 5 expected members give 8 buckets.
  m_members.max_load_factor(1.0f);
}

CDynamicObject::~CDynamicObject() {
  for (auto& member : m_members) {
    delete member.second;
    delete[] member.first;
  }
}

int CDynamicObject::GetInitialBucketCount(int expectedMembers) {
  int buckets = 4;
  while (buckets < expectedMembers && buckets < (1 << 30)) buckets *= 2;
  return buckets;
}

bool CDynamicObject::AddMember(Core::IVoid* holder, const char* key) {
  if (holder == nullptr) return false;
  if (key == nullptr || *key == 0 || m_members.find(key) != m_members.end()) {
    delete holder;
    return false;
  }
  // The extra byte carries the terminator.
  const std::size_t size = std::strlen(key) + 1;
  char* copy = new char[size];
  std::memcpy(copy, key, size);
  m_members.emplace(copy, holder);
  return true;
}

void* CDynamicObject::GetMember(const char* key) {
  if (key == nullptr) return nullptr;
  auto found = m_members.find(key);
  return found != m_members.end() ? found->second->GetVoid() : nullptr;
}

const void* CDynamicObject::GetMember(const char* key) const {
  if (key == nullptr) return nullptr;
  auto found = m_members.find(key);
  return found != m_members.end() ? static_cast<const Core::IVoid*>(found->second)->GetVoid()
                                  : nullptr;
}

}  // namespace Vexlo::Runtime
