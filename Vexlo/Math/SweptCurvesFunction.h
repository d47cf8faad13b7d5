#pragma once
// Curves recorded at increasing times, seen as a surface: GetValue(x, y) is
// the curve recorded x time units before the newest one (x <= 0 looks back)
// at y, interpolated linearly in time between the two curves around that
// time. A curve history shows a curve's last seconds through it.
//
// Stored form: as the swept values, with each curve of "values" and the
// "defaultValue" function written as polymorphic values (a slot without a
// curve as "isNull").

#include <cstdint>

#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Math {

class CSweptCurvesFunction : public IBinaryFunction {
 public:
  static constexpr const char* kClassId = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";

  CSweptCurvesFunction();
  // Clones the default function and every curve.
  CSweptCurvesFunction(const CSweptCurvesFunction& other);
  CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CSweptCurvesFunction() override;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x, double y) const override;
  IBinaryFunction* Clone() const override { return new CSweptCurvesFunction(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // Destroys every curve; the buffer holds n curves, rounded up to a power
  // of two of at least 2 (0 gives a buffer of 1).
  void SetPointsCount(uint32_t n);
  // Stores a clone of curve (the caller keeps its own; null leaves the slot
  // to the default function). False, changing nothing, without a buffer or
  // when time does not come after the newest point.
  bool AddCurve(const IFunction* curve, double time);
  // Stores a clone; null stands for the constant 0.
  void SetDefaultFunction(const IFunction* function);
  void SetDuration(double duration) { m_duration = duration; }

 private:
  using Curves = Core::TDynamicVector<const IFunction*>;

  bool ReadCurves(const Serialization::IReadDataStream& stream, bool& refused);
  bool ReadDefault(const Serialization::IReadDataStream& stream);
  void ReplaceDefault(const IFunction* function);
  // Destroys and clears the curves from index on.
  void DestroyCurvesFrom(int index);
  void Reject();

  double SlotValue(int slot, double y) const;

  const IFunction* m_default;
  Curves m_curves;
  Core::TDynamicVector<double> m_times;
  int32_t m_currentIndex = -1;
  int32_t m_mask = 0;
  int32_t m_pointsCount = 0;
  double m_duration = 0.0;
  double m_pointsPerSecond = 0.0;
};

// Reads the registration flag of the class (see MathFactories.h).
bool AreSweptCurvesFactoryRegistered();

}  // namespace Vexlo::Math
