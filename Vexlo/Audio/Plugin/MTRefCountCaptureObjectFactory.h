#pragma once

#include <pthread.h>

#include <memory>
#include <vector>

#include "Vexlo/Audio/Plugin/MTCaptureObjectFactoryBase.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/DataModel/CaptureValueKind.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::Audio::Plugin {

// An input of the filter. The value lives in a counted item that the audio
// thread shares: a writer swaps in a new item under the owner's input lock,
// the audio thread takes a reference to the new one at its next block, and
// the replaced item waits among the retired items until only the list still
// holds it. Retired items are freed by writers, or only by the purge thread
// once one is bound, never by the audio thread.
template <class T, class TConstInfo, class TInfo>
class TMTRefCountCaptureObjectFactory : public Detail::TMTCaptureObjectFactoryBase<T, TConstInfo, TInfo> {
  using Kind = DataModel::TCaptureValueKind<T>;

public:
  using Item = typename Kind::Item;

  TMTRefCountCaptureObjectFactory() = default;
  TMTRefCountCaptureObjectFactory(const TMTRefCountCaptureObjectFactory&) = delete;
  // For the storage of the collection, which never reallocates in practice.
  TMTRefCountCaptureObjectFactory& operator=(const TMTRefCountCaptureObjectFactory& other) {
    if (this == &other)
      return *this;
    this->AssignBase(other);
    Item* taken = other.AcquireCurrent().release();
    if (m_current != nullptr)
      m_current->Release();
    m_current = taken;
    return *this;
  }

  // A reader that still holds the current or a retired item keeps it alive.
  ~TMTRefCountCaptureObjectFactory() override {
    if (m_current != nullptr)
      m_current->Release();
    Core::CAutoLock lock(m_retiredLock);
    for (Item* item : m_retired)
      item->Release();
    m_retired.clear();
  }

  // The copy is made outside the input lock, on a reference taken under it,
  // so that the audio thread's pick-up never waits for a copy. A text copy
  // is never null ("" for an item made from null).
  typename Kind::Copy CreateValue() const override {
    const ItemRef item = AcquireCurrent();
    if (!item)
      return nullptr;
    return Kind::MakeCopy(item->Get());
  }

  void SetValue(T value) override { Store(value, false); }
  // value passes to the factory: an object it destroys, or a text from
  // new[] that it frees, also when value changes nothing.
  void AdoptValue(T value) { Store(value, true); }

  // The owner holds the outside lock and adds its own reference.
  Item* GetCurrentItem() const { return m_current; }
  void ResetChanged() {
    Detail::CScopedOutsideLock lock(this->OutsideLock());
    this->LowerChanged();
  }
  // The owner holds the outside lock already (the audio thread took it
  // with a try and must not lock again).
  void ResetChangedHeld() { this->LowerChanged(); }

  // From now on only the calling thread frees retired items (hosted
  // plug-ins must be destroyed on the thread that made them).
  void BindPurgeThread() {
    Core::CAutoLock lock(m_retiredLock);
    m_purgeThread = pthread_self();
    m_purgeThreadBound = true;
  }
  void Purge() {
    Core::CAutoLock lock(m_retiredLock);
    SweepIfAllowed();
  }
  // Every replaced item still waiting to be freed, under the retired-items
  // lock.
  template <class Each>
  void ForEachRetiredItem(Each each) {
    Core::CAutoLock lock(m_retiredLock);
    for (Item* item : m_retired)
      each(*item);
  }

private:
  struct ReleaseItem {
    void operator()(Item* item) const { item->Release(); }
  };
  using ItemRef = std::unique_ptr<Item, ReleaseItem>;

  // A reference of the caller's own to the current item. Dropping it never
  // frees the value: a replaced item stays on the retired list, which the
  // sweep leaves alone while anyone else holds a reference.
  ItemRef AcquireCurrent() const {
    Detail::CScopedOutsideLock lock(this->OutsideLock());
    if (m_current != nullptr)
      m_current->AddRef();
    return ItemRef(m_current);
  }

  void Store(T value, bool adopt) {
    bool changes = true;
    {
      const ItemRef held = AcquireCurrent();
      changes = !held || !Kind::IsSame(held->Get(), value);
    }
    Item* retired = nullptr;
    if (changes) {
      Item* fresh = adopt ? Kind::NewAdoptedItem(value) : Kind::NewCopyItem(value);
      Detail::CScopedOutsideLock lock(this->OutsideLock());
      retired = m_current;
      m_current = fresh;
      this->RaiseChanged();
    } else if (adopt) {
      // Unused, but ours to free like any retired value.
      retired = Kind::NewAdoptedItem(value);
    }
    {
      Core::CAutoLock lock(m_retiredLock);
      if (retired != nullptr)
        m_retired.push_back(retired);
      SweepIfAllowed();
    }
    if (changes)
      this->NotifyValueChanged();
  }

  // Under the retired-items lock.
  void SweepIfAllowed() {
    if (m_purgeThreadBound && !pthread_equal(m_purgeThread, pthread_self()))
      return;
    std::erase_if(m_retired, [](Item* item) {
      if (item->GetRefCount() != 1)
        return false;
      item->Release();
      return true;
    });
  }

  Item* m_current = nullptr;
  System::CCriticalSection m_retiredLock;
  std::vector<Item*> m_retired;
  pthread_t m_purgeThread{};
  bool m_purgeThreadBound = false;
};

}  // namespace Vexlo::Audio::Plugin
