#pragma once
// The slots of a property set that hold counted items (strings, curves,
// surfaces, custom properties).

#include "Vexlo/Audio/DSP/RetiredValues.h"
#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Core/RefCountItemPtr.h"

#include <cstdint>

namespace Vexlo::Audio::DSP {

// One reference or null per slot. Unlike a plain value vector, a slot that
// falls outside the count lets its item go at once, so a shrunk set never
// keeps items alive and slots added later start null. GetValue is for slots
// that hold an item; GetSlot also answers null ones.
template <class X>
class TCountedValueVector : public virtual Containers::IValueVector<Core::IRefCountItem<X>&> {
 public:
  using TItem = Core::IRefCountItem<X>;

  TCountedValueVector() = default;
  TCountedValueVector(const TCountedValueVector&) = delete;
  TCountedValueVector& operator=(const TCountedValueVector&) = delete;

  int GetCount() const override { return slots_.GetSize(); }
  TItem& GetValue(int index) const override { return *slots_[index].Get(); }
  void SetValue(int index, TItem& item) override { Replace(index, &item); }

  TItem* GetSlot(int32_t index) const { return slots_[index].Get(); }
  // Retains item (may be null) before the slot's old item is released.
  void SetSlot(int32_t index, TItem* item) { Replace(index, item); }
  // Takes over the creator's reference of a new item.
  void Adopt(int32_t index, TItem* item) {
    Replace(index, item);
    if (item != nullptr) item->Release();
  }

  // Not owned; null lets replaced items go at once.
  void SetRetirer(CRetiredValues* retirer) { retirer_ = retirer; }

  void SetCount(int32_t count) {
    if (count < 0) count = 0;
    for (int i = count; i < slots_.GetSize(); ++i) slots_[i] = nullptr;
    const int old = slots_.GetSize();
    slots_.SetSize(count);
    for (int i = old; i < slots_.GetSize(); ++i) slots_[i] = nullptr;
  }

  void ReleaseAll() {
    for (int i = 0; i < slots_.GetSize(); ++i) slots_[i] = nullptr;
  }

 private:
  void Replace(int32_t index, TItem* item) {
    TItem* old = slots_[index].Get();
    if (retirer_ == nullptr || old == nullptr || old == item) {
      slots_[index] = item;
      return;
    }
    // The extra reference keeps the old item alive through the assignment;
    // the retirer then drops it, or keeps it when it was the last.
    old->AddRef();
    slots_[index] = item;
    retirer_->Retire(old);
  }

  Core::TDynamicVector<Core::RefCountItemPtr<X>> slots_;
  CRetiredValues* retirer_ = nullptr;
};

}  // namespace Vexlo::Audio::DSP
