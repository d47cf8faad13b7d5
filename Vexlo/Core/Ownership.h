#pragma once

#include <type_traits>

#include "Vexlo/Core/Destroy.h"

namespace Vexlo::Core {

// A pointer that carries whether it is owned (1) or borrowed (0), the way
// ownership crosses interfaces in this system.
template <class T>
class TOwnership : public IVoid {
public:
  explicit TOwnership(T* object = nullptr, int owned = 0) : m_object(object), m_owned(owned) {}

  // Copying would make two owners of one object.
  TOwnership(const TOwnership&) = delete;
  TOwnership& operator=(const TOwnership&) = delete;

  ~TOwnership() override { DestroyOwned(); }

  // Re-setting the object already held must not destroy it.
  void Set(T* object, int owned) {
    if (object != m_object)
      DestroyOwned();
    m_object = object;
    m_owned = owned;
  }

  // The holder never checks for null: callers know what they stored.
  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  int GetOwned() const { return m_owned; }
  bool IsOwned() const { return m_owned == 1; }

  const void* GetVoid() const override { return m_object; }
  void* GetVoid() override { return const_cast<std::remove_const_t<T>*>(m_object); }

private:
  void DestroyOwned() {
    if (m_owned == 1 && m_object != nullptr)
      delete m_object;
  }

  T* m_object;
  int m_owned;
};

// An ownership holder whose copies own a clone of the held object, for values
// such as function objects that are copied deeply.
template <class T>
class TOwnershipWithClone : public TOwnership<T> {
public:
  explicit TOwnershipWithClone(T* object = nullptr, int owned = 0) : TOwnership<T>(object, owned) {}

  TOwnershipWithClone(const TOwnershipWithClone& other) : TOwnership<T>() {
    this->Set(CloneOf(other), 1);
  }

  TOwnershipWithClone& operator=(const TOwnershipWithClone& other) {
    if (this != &other)
      this->Set(CloneOf(other), 1);
    return *this;
  }

private:
  static T* CloneOf(const TOwnershipWithClone& other) {
    return other.Get() != nullptr ? other.Get()->Clone() : nullptr;
  }
};

}  // namespace Vexlo::Core
