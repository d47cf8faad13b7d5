/*
 * Keeps owned clones of curves in a ring buffer, beside a list of times that shares its slot
 * numbers, and evaluates them as a surface. SetPointsCount must size the buffer before AddCurve
 * can fill it; GetValue then finds the two slots around the requested time and blends their
 * values. The default function answers wherever no curve applies, and it is never null. Reading a
 * stream updates curves in place where possible, then checks lists, index, mask and count
 * together, because evaluation indexes the slots without checks of its own.
 */
#include "Vexlo/Math/SweptCurvesFunction.h"

#include <algorithm>

#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/MemberReading.h"
#include "Vexlo/Math/SweptHistory.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"

template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CSweptCurvesFunction, Vexlo::Math::IBinaryFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CSweptCurvesFunction, Vexlo::Math::IBinaryFunction>::Register();

namespace Vexlo::Math {

using namespace SweptHistory;

namespace {

// Null stays null, so an empty slot remains empty in the copy.
const IFunction* CloneOf(const IFunction* function) { return function ? function->Clone() : nullptr; }

}  // namespace

CSweptCurvesFunction::CSweptCurvesFunction() : m_default(new CConstantFunction(0.0)) {}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : IBinaryFunction(other),
      m_default(other.m_default->Clone()),
      m_curves(other.m_curves.GetSize()),
      m_times(other.m_times),
      m_currentIndex(other.m_currentIndex),
      m_mask(other.m_mask),
      m_pointsCount(other.m_pointsCount),
      m_duration(other.m_duration),
      m_pointsPerSecond(other.m_pointsPerSecond) {
  // The initialiser only sized the list; each slot gets its own clone here, since both objects
  // delete their curves.
  for (int i = 0; i < m_curves.GetSize(); ++i) m_curves[i] = CloneOf(other.m_curves[i]);
}

CSweptCurvesFunction::~CSweptCurvesFunction() {
  DestroyCurvesFrom(0);
  delete m_default;
}

double CSweptCurvesFunction::SlotValue(int slot, double y) const {
  const IFunction* curve = m_curves[slot];
  return (curve ? curve : m_default)->GetValue(y);
}

// The result is a blend in time of two curves taken at the same y. With curves at times 10 and 12,
// x = -0.5 asks for 11.5, so the fraction is 0.75; values 4 and 8 at y then give 7. A NaN x fails
// every comparison and ends at the default function.
double CSweptCurvesFunction::GetValue(double x, double y) const {
  // This test must come first: without points the current index may be -1, which is no slot.
  if (m_pointsCount == 0) return m_default->GetValue(y);
  if (x >= 0) return SlotValue(m_currentIndex, y);
  // A single point has no neighbour to interpolate with, and FindBracket requires two.
  if (m_pointsCount == 1) return m_default->GetValue(y);
  Bracket bracket;
  if (!FindBracket(m_times.GetData(), m_currentIndex, m_pointsCount, m_mask, m_pointsPerSecond, x, bracket))
    return m_default->GetValue(y);
  const double left = SlotValue(bracket.left, y);
  return left + bracket.fraction * (SlotValue(bracket.right, y) - left);
}

void CSweptCurvesFunction::SetPointsCount(uint32_t n) {
  // The list holds plain pointers, so the curves must be destroyed before it is resized or they
  // would leak.
  DestroyCurvesFrom(0);
  m_curves.SetSize(0, true);
  m_times.SetSize(0, true);
  const int size = BufferSizeFor(n);
  m_curves.SetSize(size);
  m_times.SetSize(size);
  std::fill_n(m_curves.GetData(), size, nullptr);
  std::fill_n(m_times.GetData(), size, 0.0);
  // The size is a power of two, so size - 1 works as a wrapping mask: n = 5 gives 8 slots and mask
  // 7.
  m_mask = size - 1;
  // Starting at -1 makes the first AddCurve land in slot 0 and skip its time comparison.
  m_currentIndex = -1;
  m_pointsCount = 0;
}

bool CSweptCurvesFunction::AddCurve(const IFunction* curve, double time) {
  const int size = m_curves.GetSize();
  if (size == 0) return false;
  // Written so that a NaN time is refused too.
  if (m_currentIndex != -1 && !(time > m_times[m_currentIndex])) return false;
  m_currentIndex = (m_currentIndex + 1) & m_mask;
  m_pointsCount = std::min(m_pointsCount + 1, size);
  // Once the buffer is full, the next slot holds the oldest curve, which gives way here; an unused
  // slot is null and the delete does nothing.
  delete m_curves[m_currentIndex];
  m_curves[m_currentIndex] = CloneOf(curve);
  m_times[m_currentIndex] = time;
  if (m_pointsCount >= 2) {
    // The mask also wraps negative values: with 4 slots, all filled, and the newest in slot 1, 1 -
    // 4 + 1 = -2 becomes slot 2.
    const int oldest = (m_currentIndex - m_pointsCount + 1) & m_mask;
    // Four points span three intervals, hence the count less one. The divisor is positive because
    // times increase strictly. FindBracket uses this rate only to guess where to start its search.
    m_pointsPerSecond = (m_pointsCount - 1) / (time - m_times[oldest]);
  }
  return true;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction* function) {
  ReplaceDefault(function ? function->Clone() : new CConstantFunction(0.0));
}

// Takes ownership of function without cloning it. Passing the current default changes nothing;
// without that test, a default updated in place by ReadDefault would be deleted and then kept.
void CSweptCurvesFunction::ReplaceDefault(const IFunction* function) {
  if (function == m_default) return;
  delete m_default;
  m_default = function;
}

void CSweptCurvesFunction::DestroyCurvesFrom(int index) {
  for (int i = index; i < m_curves.GetSize(); ++i) {
    delete m_curves[i];
    m_curves[i] = nullptr;
  }
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const {
  using Serialization::TVectorSerializer;
  bool written = stream.WriteInt(kVersionKey, kVersion);
  // Each write stands left of &&, so a failed item does not keep the later ones from being
  // written.
  written = stream.WriteObject(kValuesKey, TVectorSerializer<Curves>(m_curves, kValueItem)) && written;
  written = stream.WriteObject(kTimesKey, TVectorSerializer<Core::TDynamicVector<double>>(m_times, kTimeItem)) &&
            written;
  written = stream.WriteInt(kCurrentIndexKey, m_currentIndex) && written;
  written = stream.WriteInt(kMaskKey, m_mask) && written;
  written = stream.WriteInt(kPointsCountKey, m_pointsCount) && written;
  written = stream.WriteDouble(kDurationKey, m_duration) && written;
  written = stream.WriteDouble(kPointsPerSecondKey, m_pointsPerSecond) && written;
  written = stream.WriteObject(kDefaultValueKey, Serialization::CTypeSerializer(m_default)) && written;
  return written;
}

// Each slot is read by a reader that starts with the slot's curve, so a
// stored curve of the same class is read into it and another class replaces
// it. A slot stored as null keeps its curve.
bool CSweptCurvesFunction::ReadCurves(const Serialization::IReadDataStream& stream, bool& refused) {
  using Readers = Core::TDynamicVector<Serialization::TRuntimeDeSerializer<IFunction>>;
  const int before = m_curves.GetSize();
  Readers readers(before);
  for (int i = 0; i < before; ++i) readers[i].Set(m_curves[i]);
  TBoundedListReader<Readers> listReader(readers, kValueItem);
  const bool read = stream.ReadObject(kValuesKey, listReader);
  // DeSerialize needs to tell a refused count from a missing one, as only the refusal drops the
  // whole buffer by itself.
  refused = listReader.WasRefused();

  // An incremental stream without a count still updated slots in place.
  if (read || (stream.IsIncremental() && !refused)) {
    const int count = readers.GetSize();
    // Surplus curves go before the list shrinks, while their pointers can still be reached.
    DestroyCurvesFrom(count);
    m_curves.SetSize(count, count < before);
    // New slots must be null before the next loop compares and deletes what they hold.
    for (int i = before; i < count; ++i) m_curves[i] = nullptr;
    for (int i = 0; i < count; ++i) {
      const IFunction* curve = readers[i].Get();
      // An unchanged pointer means the curve was updated in place; deleting it would destroy the
      // object the slot still uses.
      if (!curve || curve == m_curves[i]) continue;
      delete m_curves[i];
      m_curves[i] = curve;
    }
  } else {
    // Objects created for a list that was not taken belong to nobody.
    for (int i = 0; i < readers.GetSize(); ++i) {
      const IFunction* curve = readers[i].Get();
      // The index test comes first because m_curves still has its earlier size and has no slot at
      // or beyond before.
      if (curve && (i >= before || curve != m_curves[i])) delete curve;
    }
  }
  return read;
}

bool CSweptCurvesFunction::ReadDefault(const Serialization::IReadDataStream& stream) {
  // The reader works on a local pointer, so m_default keeps its object until the outcome is known.
  const IFunction* slot = m_default;
  Serialization::TRuntimeDeSerializer<IFunction> reader(&slot);
  const bool read = stream.ReadObject(kDefaultValueKey, reader);
  if (read) {
    // The default is never null: a stored null stands for the constant 0.
    ReplaceDefault(slot ? slot : new CConstantFunction(0.0));
    return true;
  }
  // A failed read may still have created an object; only one that differs from the current default
  // is deleted.
  if (slot && slot != m_default) delete slot;
  if (!stream.IsIncremental()) ReplaceDefault(new CConstantFunction(0.0));
  return false;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream) {
  int32_t version = 0;
  ReadPlainMember(stream, kVersionKey, version);  // not part of the result

  bool curvesRefused = false;
  bool allRead = ReadCurves(stream, curvesRefused);
  TBoundedListReader<Core::TDynamicVector<double>> timesReader(m_times, kTimeItem);
  const bool timesRead = stream.ReadObject(kTimesKey, timesReader);
  // Emptying the times on a full stream makes the consistency check below fail, so old times are
  // never paired with the curves just read.
  if (!timesRead && !stream.IsIncremental()) m_times.SetSize(0, true);
  allRead = timesRead && allRead;

  allRead = ReadPlainMember(stream, kCurrentIndexKey, m_currentIndex) && allRead;
  allRead = ReadPlainMember(stream, kMaskKey, m_mask) && allRead;
  allRead = ReadPlainMember(stream, kPointsCountKey, m_pointsCount) && allRead;
  allRead = ReadPlainMember(stream, kDurationKey, m_duration) && allRead;
  allRead = ReadPlainMember(stream, kPointsPerSecondKey, m_pointsPerSecond) && allRead;
  allRead = ReadDefault(stream) && allRead;

  // The check waits until everything is read, since the values only make sense together: 4 curves
  // with 3 times, or with a mask other than 3, are rejected.
  if (curvesRefused || timesReader.WasRefused() ||
      !IsConsistent(m_curves.GetSize(), m_times.GetSize(), m_currentIndex, m_mask, m_pointsCount)) {
    Reject();
    return stream.IsIncremental();
  }
  return DeSerializeResult(stream, allRead);
}

// A buffer that evaluation could not index safely is dropped as a whole.
void CSweptCurvesFunction::Reject() {
  DestroyCurvesFrom(0);
  m_curves.SetSize(0, true);
  m_times.SetSize(0, true);
  // With no points GetValue uses the default function, and with no slots AddCurve refuses, so
  // index 0 is not used until SetPointsCount builds a new buffer.
  m_mask = 0;
  m_currentIndex = 0;
  m_pointsCount = 0;
  ReplaceDefault(new CConstantFunction(0.0));
}

}  // namespace Vexlo::Math

bool Vexlo::Math::AreSweptCurvesFactoryRegistered() {
  return Runtime::TStaticFactory<CSweptCurvesFunction, IBinaryFunction>::registered;
}
