/*
 * Reduces several parameters to one number and spreads it. Transfer checks the changed source
 * against the trigger window; Combine then walks the sources through an iterator, applies the
 * combining and response functions, and clamps and mirrors the result as the settings ask. When
 * the link is normalised, the number is scaled to the range of the destination that receives it.
 * The setters here store their change first and then ask for a new transfer.
 */
#include "Vexlo/DataModel/Objects/MultipleCaptureParamLink.h"

#include <cmath>

#include "Vexlo/Math/FunctionsLibrary.h"
#include "Vexlo/Math/UnaryFunctions.h"

namespace Vexlo::DataModel::Objects {

namespace {

double NormalizedValue(const IConstCaptureParam& param) {
  const IConstParamInfo& info = param.GetInfo();
  return Math::FunctionsLibrary::Normalize(param.GetValue(), info.GetMinValue(), info.GetMaxValue());
}

// A source's value as the combining function sees it: plain, or normalised
// by the source's own range.
class CLinkedValue : public Core::TIConstValue<double> {
 public:
  CLinkedValue(const IConstCaptureParam* const& param, bool normalized) : m_param(param), m_normalized(normalized) {}
  Core::IEventProvider& GetValueChangedEvent() const override { return m_param->GetValueChangedEvent(); }
  double GetValue() const override { return m_normalized ? NormalizedValue(*m_param) : m_param->GetValue(); }

 private:
  // Refers to the iterator's own pointer, not to a copy of it, so this one object reads whichever
  // source the iterator is seated on.
  const IConstCaptureParam* const& m_param;
  bool m_normalized;
};

// Walks the link's sources in place: nothing is copied or allocated.
template <class List>
class CSourceValueIterator : public ILinkedValueIterator {
 public:
  // Starts at the end: First must be called before the current value is read.
  CSourceValueIterator(const List& sources, bool normalized)
      : m_sources(sources), m_current(sources.end()), m_value(m_param, normalized) {}
  bool IsDone() const override { return m_current == m_sources.end(); }
  void Finish() override { m_current = m_sources.end(); }
  void First() override { Seat(m_sources.begin()); }
  void Next() override {
    if (!IsDone())
      Seat(std::next(m_current));
  }
  const Core::TIConstValue<double>& GetCurrent() const override { return m_value; }

 private:
  void Seat(typename List::const_iterator at) {
    m_current = at;
    // IsDone looks at m_current, which therefore moves first; past the last source the pointer is
    // null and the value must not be read.
    m_param = IsDone() ? nullptr : m_current->source;
  }

  const List& m_sources;
  typename List::const_iterator m_current;
  const IConstCaptureParam* m_param = nullptr;
  CLinkedValue m_value;
};

}  // namespace

CMultipleCaptureParamLink::CMultipleCaptureParamLink() : m_response(&Math::GetIdentityFunction(), 0) {}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() = default;

void CMultipleCaptureParamLink::SetReverse(bool reverse) {
  if (reverse == m_reverse)
    return;
  m_reverse = reverse;
  TransferSetting();
  m_reverseChanged.Notify();
}

void CMultipleCaptureParamLink::SetCombiningFunction(LinkCombiningFunction function) {
  m_combine = function;
  TransferSetting();
}

void CMultipleCaptureParamLink::SetResponseCurve(EParamValueCurve code) {
  const Math::IFunction* curve = nullptr;
  const Math::IFunction* inverse = nullptr;
  Math::GetCurveFunctions(code, curve, inverse);
  // The curve is borrowed, and its inverse goes unused because the link maps one way, from sources
  // to destinations.
  SetResponseFunction(curve, false);
}

void CMultipleCaptureParamLink::SetResponseFunction(const Math::IFunction* function, bool owned) {
  // A missing function would leave nothing to map through.
  if (function == nullptr)
    m_response.Set(&Math::GetIdentityFunction(), 0);
  else
    m_response.Set(function, owned ? 1 : 0);
  TransferSetting();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized) {
  if (normalized == m_normalized)
    return;
  m_normalized = normalized;
  TransferSetting();
}

bool CMultipleCaptureParamLink::PassesTriggerWindow(const IConstCaptureParam& param) const {
  const double v = m_normalized ? NormalizedValue(param) : param.GetValue();
  // Both bounds are inclusive, and a NaN fails a bound that is enabled.
  return (!m_triggerMinOn || v >= m_triggerMin) && (!m_triggerMaxOn || v <= m_triggerMax);
}

double CMultipleCaptureParamLink::Combine() const {
  CSourceValueIterator<SourceList> values(GetSources(), m_normalized);
  const double combined = m_combine(values);
  double c = m_response->GetValue(combined);
  // The response may leave 0 to 1: a result of 1.25 becomes 1, and reversal then gives 0. A NaN
  // becomes 0 before reversal, so reversed it gives 1.
  if (m_normalized)
    c = std::isnan(c) ? 0.0 : std::fmin(std::fmax(c, 0.0), 1.0);
  return m_reverse ? 1.0 - c : c;
}

void CMultipleCaptureParamLink::Transfer(IConstCaptureParam* trigger) {
  if (trigger != nullptr && !PassesTriggerWindow(*trigger))
    return;
  // With no sources the functions in MultipleLinkFunctions would still answer 0 or 1, which would
  // overwrite the destinations.
  if (GetSources().empty() || m_combine == nullptr)
    return;
  // Computed once before the loop, so writing a destination that is also a source does not change
  // what the later ones get.
  const double c = Combine();
  // On a full transfer with a bound enabled, a destination whose current value lies inside the
  // window keeps it; those outside are written.
  const bool windowed = trigger == nullptr && (m_triggerMinOn || m_triggerMaxOn);
  for (const DestinationEntry& entry : GetDestinations()) {
    ICaptureParam& destination = *entry.destination;
    if (IsSameObject(&destination, trigger) || (windowed && PassesTriggerWindow(destination)))
      continue;
    const IConstParamInfo& info = destination.GetInfo();
    destination.SetValue(m_normalized ? Math::FunctionsLibrary::Denormalize(c, info.GetMinValue(), info.GetMaxValue())
                                      : c);
  }
}

}  // namespace Vexlo::DataModel::Objects
