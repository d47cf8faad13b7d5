/*
 * Keeps the most recent times and values in two parallel ring buffers and interpolates between
 * them. SetPointsCount must create the buffers before AddValue accepts a point; AddValue then
 * moves the newest index, the point count and the average rate together, and GetValue hands them
 * to FindBracket to search the past. DeSerialize overwrites the same state and empties it through
 * Reject when its parts do not fit together.
 */
#include "Vexlo/Math/SweptValues.h"

#include <algorithm>

#include "Vexlo/Math/MemberReading.h"
#include "Vexlo/Math/SweptHistory.h"
#include "Vexlo/Runtime/StaticFactory.h"

template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CSweptValues, Vexlo::Math::IFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CSweptValues, Vexlo::Math::IFunction>::Register();

namespace Vexlo::Math {

using namespace SweptHistory;

double CSweptValues::GetValue(double x) const {
  // This test comes first because the newest index may still be -1, which must not reach the
  // arrays.
  if (m_pointsCount == 0) return m_defaultValue;
  if (x >= 0) return m_values[m_currentIndex];
  if (m_pointsCount == 1) return m_defaultValue;
  Bracket bracket;
  if (!FindBracket(m_times.GetData(), m_currentIndex, m_pointsCount, m_mask, m_pointsPerSecond, x, bracket))
    return m_defaultValue;
  const double left = m_values[bracket.left];
  // Between 2 and 6, a fraction of 0.25 gives 2 + 0.25 * 4 = 3.
  return left + bracket.fraction * (m_values[bracket.right] - left);
}

void CSweptValues::SetPointsCount(uint32_t n) {
  m_values.SetSize(0, true);
  m_times.SetSize(0, true);
  const int size = BufferSizeFor(n);
  m_values.SetSize(size);
  m_times.SetSize(size);
  std::fill_n(m_values.GetData(), size, 0.0);
  std::fill_n(m_times.GetData(), size, 0.0);
  // A power-of-two size lets the mask wrap an index: 5 points give size 8 and mask 7, so index 8
  // becomes 0. Starting at -1 puts the first point in slot 0.
  m_mask = size - 1;
  m_currentIndex = -1;
  m_pointsCount = 0;
}

bool CSweptValues::AddValue(double time, double value) {
  const int size = m_values.GetSize();
  if (size == 0) return false;
  // Written so that a NaN time is refused too.
  if (m_currentIndex != -1 && !(time > m_times[m_currentIndex])) return false;
  m_currentIndex = (m_currentIndex + 1) & m_mask;
  m_pointsCount = std::min(m_pointsCount + 1, size);
  m_values[m_currentIndex] = value;
  m_times[m_currentIndex] = time;
  if (m_pointsCount >= 2) {
    // In a full buffer the oldest point sits just after the newest. With size 4 and the fifth
    // point in slot 0, (0 - 4 + 1) & 3 is 1, and the rate is 3 intervals over the time they span.
    const int oldest = (m_currentIndex - m_pointsCount + 1) & m_mask;
    m_pointsPerSecond = (m_pointsCount - 1) / (time - m_times[oldest]);
  }
  return true;
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const {
  using Serialization::TVectorSerializer;
  using Vector = Core::TDynamicVector<double>;
  bool written = stream.WriteInt(kVersionKey, kVersion);
  // The call stands left of && so that a failed write lowers the result without skipping the
  // members after it.
  written = stream.WriteObject(kValuesKey, TVectorSerializer<Vector>(m_values, kValueItem)) && written;
  written = stream.WriteObject(kTimesKey, TVectorSerializer<Vector>(m_times, kTimeItem)) && written;
  written = stream.WriteInt(kCurrentIndexKey, m_currentIndex) && written;
  written = stream.WriteInt(kMaskKey, m_mask) && written;
  written = stream.WriteInt(kPointsCountKey, m_pointsCount) && written;
  written = stream.WriteDouble(kDurationKey, m_duration) && written;
  written = stream.WriteDouble(kPointsPerSecondKey, m_pointsPerSecond) && written;
  written = stream.WriteDouble(kDefaultValueKey, m_defaultValue) && written;
  return written;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream) {
  int32_t version = 0;
  bool allRead = ReadPlainMember(stream, kVersionKey, version);

  TBoundedListReader<Core::TDynamicVector<double>> valuesReader(m_values, kValueItem);
  allRead = stream.ReadObject(kValuesKey, valuesReader) && allRead;
  TBoundedListReader<Core::TDynamicVector<double>> timesReader(m_times, kTimeItem);
  allRead = stream.ReadObject(kTimesKey, timesReader) && allRead;

  allRead = ReadPlainMember(stream, kCurrentIndexKey, m_currentIndex) && allRead;
  allRead = ReadPlainMember(stream, kMaskKey, m_mask) && allRead;
  allRead = ReadPlainMember(stream, kPointsCountKey, m_pointsCount) && allRead;
  allRead = ReadPlainMember(stream, kDurationKey, m_duration) && allRead;
  allRead = ReadPlainMember(stream, kPointsPerSecondKey, m_pointsPerSecond) && allRead;
  allRead = ReadPlainMember(stream, kDefaultValueKey, m_defaultValue) && allRead;

  if (valuesReader.WasRefused() || timesReader.WasRefused() ||
      !IsConsistent(m_values.GetSize(), m_times.GetSize(), m_currentIndex, m_mask, m_pointsCount)) {
    Reject();
    return stream.IsIncremental();
  }
  return DeSerializeResult(stream, allRead);
}

// A buffer that evaluation could not index safely is dropped as a whole.
void CSweptValues::Reject() {
  // With size 0 AddValue refuses points until SetPointsCount runs again, and with count 0 GetValue
  // returns the default.
  m_values.SetSize(0, true);
  m_times.SetSize(0, true);
  m_mask = 0;
  m_currentIndex = 0;
  m_pointsCount = 0;
  m_defaultValue = 0.0;
}

}  // namespace Vexlo::Math

bool Vexlo::Math::AreSweptValuesFactoryRegistered() {
  return Runtime::TStaticFactory<CSweptValues, IFunction>::registered;
}
