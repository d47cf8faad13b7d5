/*
 * Both vectors keep their values in the same kind of storage and take a negative initial count as
 * 0. They differ in how they treat an index: the growable one passes it straight to the storage,
 * the fixed one checks it against the count first.
 */
#include "Vexlo/Audio/DSP/ParameterValueSets.h"

namespace Vexlo::Audio::DSP {

CDynamicParamsValues::CDynamicParamsValues(int32_t count, const double* initial)
    : values_(count < 0 ? 0 : count, initial) {}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : values_(other.values_) {}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other) {
  values_ = other.values_;
  return *this;
}

int CDynamicParamsValues::GetCount() const { return values_.GetSize(); }

CDynamicParamsValues::~CDynamicParamsValues() = default;

double CDynamicParamsValues::GetValue(int index) const { return values_[index]; }

void CDynamicParamsValues::SetValue(int index, double value) { values_[index] = value; }

void CDynamicParamsValues::SetCount(int32_t count) {
  // Read before resizing, as it marks where zeroing starts: going from 4 values to 2 and back to 4
  // clears entries 2 and 3.
  const int old = values_.GetSize();
  values_.SetSize(count);
  // Places beyond the old size may still hold values from a larger past.
  for (int i = old; i < values_.GetSize(); ++i) values_[i] = 0.0;
}

int32_t CDynamicParamsValues::GetCapacity() const { return values_.GetCapacity(); }

CParamsValues::CParamsValues(int32_t count, const double* initial)
    : values_(count < 0 ? 0 : count, initial) {}

// Reads the source through its interface, so any implementation can be copied, whatever its
// storage.
CParamsValues::CParamsValues(const Containers::IConstValueVector<double>& values)
    : values_(values.GetCount()) {
  for (int i = 0; i < values_.GetSize(); ++i) values_[i] = values.GetValue(i);
}

CParamsValues::CParamsValues(const CParamsValues& other) : values_(other.values_) {}

int CParamsValues::GetCount() const { return values_.GetSize(); }

CParamsValues::~CParamsValues() = default;

double CParamsValues::GetValue(int index) const {
  return Contains(index) ? values_[index] : 0.0;
}

void CParamsValues::SetValue(int index, double value) {
  if (Contains(index)) values_[index] = value;
}

}  // namespace Vexlo::Audio::DSP
