#pragma once

#include "Vexlo/Core/RefCountItem.h"

namespace Vexlo::Core {

// Holds one reference to a counted item (or null).
template <class T>
class RefCountItemPtr {
public:
  RefCountItemPtr() = default;
  RefCountItemPtr(IRefCountItem<T>* item) { Assign(item); }
  RefCountItemPtr(IRefCountItem<T>& item) { Assign(&item); }
  RefCountItemPtr(const RefCountItemPtr& other) { Assign(other.m_item); }
  ~RefCountItemPtr() {
    if (m_item != nullptr)
      m_item->Release();
  }

  RefCountItemPtr& operator=(const RefCountItemPtr& other) {
    Assign(other.m_item);
    return *this;
  }
  RefCountItemPtr& operator=(IRefCountItem<T>* item) {
    Assign(item);
    return *this;
  }
  RefCountItemPtr& operator=(IRefCountItem<T>& item) {
    Assign(&item);
    return *this;
  }

  IRefCountItem<T>* Get() const { return m_item; }
  IRefCountItem<T>* operator->() const { return m_item; }
  IRefCountItem<T>& operator*() const { return *m_item; }
  explicit operator bool() const { return m_item != nullptr; }

private:
  // The new reference is taken before the old one goes, so assigning an item
  // to the pointer that already holds its last reference keeps it alive.
  void Assign(IRefCountItem<T>* item) {
    if (item != nullptr)
      item->AddRef();
    if (m_item != nullptr)
      m_item->Release();
    m_item = item;
  }

  IRefCountItem<T>* m_item = nullptr;
};

}  // namespace Vexlo::Core
