#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "Vexlo/Core/OwnedPtr.h"

namespace Vexlo::Core {

// A counted value: T is a reference to the object (IFunction const&), a
// pointer to it, or a C text. The creator holds the first reference.
template <class T>
class IRefCountItem {
public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual int GetRefCount() const = 0;
  virtual T Get() const = 0;
  virtual T Get() = 0;

  operator T() const { return Get(); }
  auto operator->() const
    requires std::is_reference_v<T>
  {
    return &Get();
  }

  virtual ~IRefCountItem() = default;
};

namespace Detail {

// How a holder yields the value an item answers. The general form is the
// text holder (a CCharString); owned pointers answer the object or pointer.
template <class T, class H>
struct TRefCountHolderAccess {
  static T Get(const H& holder) { return holder.GetString(); }
};

template <class T, class X>
struct TRefCountHolderAccess<T, OwnedPtr<X>> {
  static T Get(const OwnedPtr<X>& holder) {
    if constexpr (std::is_reference_v<T>)
      return *holder.Get();
    else
      return holder.Get();
  }
};

// The holder and the value accessors shared by both counting policies.
template <class T, class H>
class TRefCountItemBase : public IRefCountItem<T> {
public:
  template <class... Args>
  explicit TRefCountItemBase(Args&&... args) : m_holder(std::forward<Args>(args)...) {}
  TRefCountItemBase(const TRefCountItemBase&) = delete;
  TRefCountItemBase& operator=(const TRefCountItemBase&) = delete;

  T Get() const override { return TRefCountHolderAccess<T, H>::Get(m_holder); }
  T Get() override { return TRefCountHolderAccess<T, H>::Get(m_holder); }

protected:
  H m_holder;
};

}  // namespace Detail

// A counted item for one thread; it deletes itself, and so its holder and
// the held value, at the last Release. Always created with new.
template <class T, class H>
class RefCountItem : public Detail::TRefCountItemBase<T, H> {
public:
  template <class... Args>
  explicit RefCountItem(Args&&... args)
      : Detail::TRefCountItemBase<T, H>(std::forward<Args>(args)...) {}

  void AddRef() override { ++m_count; }
  void Release() override {
    if (--m_count == 0)
      delete this;
  }
  int GetRefCount() const override { return m_count; }

private:
  int m_count = 1;
};

// The same item shared between threads: the thread whose Release brings the
// count to 0 deletes it.
template <class T, class H>
class MTRefCountItem : public Detail::TRefCountItemBase<T, H> {
public:
  template <class... Args>
  explicit MTRefCountItem(Args&&... args)
      : Detail::TRefCountItemBase<T, H>(std::forward<Args>(args)...) {}

  void AddRef() override { m_count.fetch_add(1, std::memory_order_seq_cst); }
  void Release() override {
    if (m_count.fetch_sub(1, std::memory_order_seq_cst) == 1)
      delete this;
  }
  int GetRefCount() const override { return m_count.load(std::memory_order_seq_cst); }

private:
  std::atomic<int> m_count{1};
};

}  // namespace Vexlo::Core
