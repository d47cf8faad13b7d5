#pragma once
// A window of a block's variations for a sub-filter, as the property adapter
// is for a property set.

#include "Vexlo/Audio/DSP/FilterPropertiesAdapter.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Core/DynamicVector.h"

namespace Vexlo::Audio::DSP {

class CFilterPropertiesVariationsAdapter : public IConstFilterPropertiesVariations {
 public:
  // No source and no entries until Bind.
  CFilterPropertiesVariationsAdapter();
  ~CFilterPropertiesVariationsAdapter() override;

  // The source is not owned and must outlive the adapter.
  void Bind(const IConstFilterPropertiesVariations& source);
  // Shows count inputs of the kind from offset (count -1: all of them), in
  // the values and in the variation entries. Trailing entries without any
  // movement inside the window are dropped, so a sub-filter whose inputs do
  // not move gets no entry. Does nothing before Bind or for invalid kinds.
  void SetRange(int32_t kind, int32_t offset, int32_t count);

  const IConstFilterProperties& GetStartValues() const override;
  const IConstFilterProperties& GetEndValues() const override;
  const Containers::IConstVector<Containers::IConstValueVector<double>>& GetVariations(
      int32_t kind) const override;

 private:
  using TWindow =
      Containers::TConstValueVectorAdapter<double, Containers::IConstValueVector<double>>;

  // The adapter is built on the audio thread for one block of a sub-filter;
  // the variations of a block have one entry per kind, so the first few
  // windows live inside the adapter and only unusual sources need the heap.
  class CWindows : public virtual Containers::IConstVector<Containers::IConstValueVector<double>> {
   public:
    static constexpr int32_t kInlineCount = 4;

    int GetCount() const override { return count_; }
    const Containers::IConstValueVector<double>& GetItem(int index) const override;

    TWindow& At(int32_t index);
    void SetCount(int32_t count);

   private:
    TWindow inline_[kInlineCount];
    Core::TDynamicVector<TWindow> overflow_;
    int32_t count_ = 0;
  };

  CFilterPropertiesAdapter startValues_;
  CFilterPropertiesAdapter endValues_;
  CWindows variations_[kInputKindCount];
  const IConstFilterPropertiesVariations* source_ = nullptr;
};

}  // namespace Vexlo::Audio::DSP
