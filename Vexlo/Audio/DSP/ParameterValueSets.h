#pragma once
// The two vectors of parameter values of the filter vocabulary: a growable one
// inside every property set and variation list, and a fixed one for output
// parameter values.

#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Core/DynamicVector.h"

#include <cstdint>

namespace Vexlo::Audio::DSP {

// Grows in steps of one; indices are trusted, callers stay below the count.
class CDynamicParamsValues final : public virtual Containers::IValueVector<double> {
 public:
  // Without initial values the entries start at 0.0.
  explicit CDynamicParamsValues(int32_t count = 0, const double* initial = nullptr);
  CDynamicParamsValues(const CDynamicParamsValues& other);
  // Reallocates only when the growth rule asks for a new capacity, so a
  // vector prepared once can take same-sized copies without allocating.
  CDynamicParamsValues& operator=(const CDynamicParamsValues& other);

  int GetCount() const override;
  ~CDynamicParamsValues() override;
  double GetValue(int index) const override;
  void SetValue(int index, double value) override;

  // Entries that remain keep their values; added entries are 0.0. Storage is
  // kept when shrinking, so growing back within it never allocates.
  void SetCount(int32_t count);
  int32_t GetCapacity() const;

 private:
  Core::TDynamicVector<double> values_;
};

// A fixed number of values; any index is tolerated: outside the count reads
// give 0.0 and writes are ignored.
class CParamsValues : public virtual Containers::IValueVector<double> {
 public:
  explicit CParamsValues(int32_t count = 0, const double* initial = nullptr);
  explicit CParamsValues(const Containers::IConstValueVector<double>& values);
  CParamsValues(const CParamsValues& other);
  CParamsValues& operator=(const CParamsValues&) = delete;

  int GetCount() const override;
  ~CParamsValues() override;
  double GetValue(int index) const override;
  void SetValue(int index, double value) override;

 private:
  bool Contains(int index) const { return index >= 0 && index < values_.GetSize(); }

  Core::TDynamicVector<double> values_;
};

}  // namespace Vexlo::Audio::DSP
