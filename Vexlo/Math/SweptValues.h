#pragma once
// A value recorded at increasing times, seen as a function of the time
// offset: GetValue(x) is the value x time units before the newest point
// (x <= 0 looks back), interpolated linearly between recorded points. A
// parameter history shows a parameter's last seconds through it.
//
// Stored form: "version", the lists "values" (item "value") and "times"
// (item "time") with the whole buffer, "currentIndex", "mask",
// "pointsCount", "duration", "pointsPerSecond" and "defaultValue".

#include <cstdint>

#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Math {

class CSweptValues : public IFunction {
 public:
  static constexpr const char* kClassId = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

  CSweptValues() = default;
  CSweptValues(const CSweptValues& other) = default;
  CSweptValues& operator=(const CSweptValues&) = delete;

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CSweptValues() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x) const override;
  IFunction* Clone() const override { return new CSweptValues(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // Drops every point; the buffer holds n points, rounded up to a power of
  // two of at least 2 (0 gives a buffer of 1).
  void SetPointsCount(uint32_t n);
  // False, changing nothing, without a buffer or when time does not come
  // after the newest point.
  bool AddValue(double time, double value);
  void SetDefaultValue(double value) { m_defaultValue = value; }
  void SetDuration(double duration) { m_duration = duration; }

 private:
  void Reject();

  double m_defaultValue = 0.0;
  Core::TDynamicVector<double> m_values;
  Core::TDynamicVector<double> m_times;
  int32_t m_currentIndex = -1;
  int32_t m_mask = 0;
  int32_t m_pointsCount = 0;
  double m_duration = 0.0;
  double m_pointsPerSecond = 0.0;
};

// Reads the registration flag of the class (see MathFactories.h).
bool AreSweptValuesFactoryRegistered();

}  // namespace Vexlo::Math
