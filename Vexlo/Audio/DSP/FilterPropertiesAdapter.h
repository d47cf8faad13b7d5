#pragma once
// A window of another property set, so that a parent filter can hand a
// sub-filter just its own inputs, with index 0 at the window's start.

#include "Vexlo/Audio/DSP/FilterPropertiesInterface.h"
#include "Vexlo/Containers/VectorAdapter.h"

namespace Vexlo::Audio::DSP {

class CFilterPropertiesAdapter : public IConstFilterProperties {
 public:
  // Every window empty until Bind.
  CFilterPropertiesAdapter() = default;
  // The source is not owned and must outlive the adapter.
  explicit CFilterPropertiesAdapter(const IConstFilterProperties& source);
  ~CFilterPropertiesAdapter() override;

  // Every window over the whole vector of its kind of the new source.
  void Bind(const IConstFilterProperties& source);
  // Shows count entries of the kind from offset, values and flags alike;
  // count -1 shows the whole source vector again (from its first entry).
  // Invalid kinds are ignored.
  void SetRange(int32_t kind, int32_t offset, int32_t count);

  const Containers::IConstValueVector<double>& GetParamsValues() const override;
  const Containers::IConstValueVector<TStringItem&>& GetStringValues() const override;
  const Containers::IConstValueVector<TCurveItem&>& GetCurveValues() const override;
  const Containers::IConstValueVector<TSurfaceItem&>& GetSurfaceValues() const override;
  const Containers::IConstValueVector<TCustomPropertyItem&>& GetCustomPropertyValues()
      const override;
  const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int32_t kind) const override;
  // The source's answer: a window shows no flag the source lacks.
  bool MayHaveChanges() const override { return source_ == nullptr || source_->MayHaveChanges(); }

 private:
  template <class T>
  using TValuesWindow =
      Containers::TConstValueVectorAdapter<T, Containers::IConstValueVector<T>>;
  using TFlagsWindow =
      Containers::TConstVectorAdapter<Core::IDirty, Core::IDirty,
                                      Containers::IConstVector<Core::IDirty>>;

  TValuesWindow<double> params_;
  TValuesWindow<TStringItem&> strings_;
  TValuesWindow<TCurveItem&> curves_;
  TValuesWindow<TSurfaceItem&> surfaces_;
  TValuesWindow<TCustomPropertyItem&> customProperties_;
  TFlagsWindow flags_[kInputKindCount];
  const IConstFilterProperties* source_ = nullptr;
};

}  // namespace Vexlo::Audio::DSP
