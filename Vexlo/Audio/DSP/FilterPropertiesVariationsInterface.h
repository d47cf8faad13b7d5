#pragma once
// The input values of one block: the values at its start and at its end, and
// per input kind the per-sample variation from the one to the other.

#include "Vexlo/Audio/DSP/FilterPropertiesInterface.h"

namespace Vexlo::Audio::DSP {

// A variation entry holds one value per input of its kind: for parameters the
// amount to add per sample, (end - start) / sample count; for the other kinds
// 1 / sample count. Unchanged inputs have 0, and a kind without any change
// has no entry at all.
class IConstFilterPropertiesVariations {
 public:
  virtual const IConstFilterProperties& GetStartValues() const = 0;
  // Entries marked changed changed since the last block.
  virtual const IConstFilterProperties& GetEndValues() const = 0;
  // kind as EInputKind; any other kind answers no entry.
  virtual const Containers::IConstVector<Containers::IConstValueVector<double>>& GetVariations(
      int32_t kind) const = 0;
  virtual ~IConstFilterPropertiesVariations() = default;
};

}  // namespace Vexlo::Audio::DSP
