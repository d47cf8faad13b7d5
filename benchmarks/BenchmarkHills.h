#pragma once
// The smooth surface the drawing benchmarks show: values in 0..1 that vary
// across the whole grid, so that no two neighbouring cells share a colour.

#include <cmath>

#include "Vexlo/Math/IBinaryFunction.h"

namespace Benchmarks {

inline double Hills(double x, double y) { return 0.5 + 0.5 * std::sin(9.0 * x) * std::cos(7.0 * y); }

class CHills : public Vexlo::Math::IBinaryFunction {
 public:
  double GetValue(double x, double y) const override { return Hills(x, y); }
  IBinaryFunction* Clone() const override { return new CHills; }
  const char* GetTypeId() const override { return ""; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }
};

}  // namespace Benchmarks
