#pragma once
// What the swept histories of values and of curves share: the ring-buffer
// sizing, the time search of GetValue, the check of a stored buffer and the
// list reader that takes a stored size only when it is a plausible one.
//
// A ring buffer of size s (a power of two) keeps its newest point at
// currentIndex; the valid points are the pointsCount slots ending there,
// stepping back modulo s (& mask), with strictly increasing times.

#include <cstdint>

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/VectorSerializer.h"

namespace Vexlo::Math {

namespace SweptHistory {

// The largest buffer a history takes, from a caller or from a stream. A
// history shows seconds to minutes at a display refresh rate, far below
// this; the cap keeps a corrupt stored size from allocating without bound
// and keeps every index arithmetic far from the 32-bit limits.
inline constexpr int kMaxSize = 1 << 20;

// n itself when it is a power of two of at least 2, else the next power of
// two above n (0 gives 1); never more than kMaxSize.
int BufferSizeFor(uint32_t n);

// A stored buffer that evaluation may index: both lists of the buffer size,
// a power of two of at least 2, and the newest point and the point count
// inside it. Anything else is rejected as a whole.
bool IsConsistent(int valuesCount, int timesCount, int currentIndex, int mask, int pointsCount);

// The two points around time times[current] + x (x < 0), with pointsCount of
// at least 2. False when that time lies before the oldest valid point.
struct Bracket {
  int left;
  int right;
  double fraction;  // 0 at the left point, 1 at the right one
};
bool FindBracket(const double* times, int currentIndex, int pointsCount, int mask, double pointsPerSecond,
                 double x, Bracket& bracket);

// The resizing list reader, except that a stored count outside 0 to
// kMaxSize is refused and leaves the list as it is. Slots the list gains
// start from their default (T()) so that a missing element never leaves
// stale storage behind.
template <class V>
class TBoundedListReader : public Serialization::IDeSerialize {
 public:
  // Neither is copied: both must outlive the reader.
  TBoundedListReader(V& vector, const char* itemName) : m_vector(&vector), m_itemName(itemName) {}

  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    Serialization::TVectorDeSerializer<V> elements(*m_vector, m_itemName);
    int32_t count = 0;
    if (!stream.ReadInt(Serialization::CListValueName(m_itemName, "Count").Get(), count)) {
      // Without a count an incremental stream still updates the elements
      // it carries, but the list as a whole counts as not read.
      if (stream.IsIncremental()) elements.DeSerialize(stream);
      return false;
    }
    if (count < 0 || count > kMaxSize) {
      m_refused = true;
      return false;
    }
    const int before = m_vector->GetSize();
    m_vector->SetSize(count, count < before);
    for (int i = before; i < count; ++i) (*m_vector)[i] = {};
    return elements.DeSerialize(stream);
  }

  // True when the stream gave a count that was refused.
  bool WasRefused() const { return m_refused; }

 private:
  V* m_vector;
  const char* m_itemName;
  bool m_refused = false;
};

// Keys of the stored form.
inline constexpr const char* kVersionKey = "version";
inline constexpr const char* kValuesKey = "values";
inline constexpr const char* kValueItem = "value";
inline constexpr const char* kTimesKey = "times";
inline constexpr const char* kTimeItem = "time";
inline constexpr const char* kCurrentIndexKey = "currentIndex";
inline constexpr const char* kMaskKey = "mask";
inline constexpr const char* kPointsCountKey = "pointsCount";
inline constexpr const char* kDurationKey = "duration";
inline constexpr const char* kPointsPerSecondKey = "pointsPerSecond";
inline constexpr const char* kDefaultValueKey = "defaultValue";
inline constexpr int32_t kVersion = 1;

}  // namespace SweptHistory

}  // namespace Vexlo::Math
