/*
 * Writes a source parameter's value, mapped by a response function, into a destination parameter.
 * Transfer reads the source, maps and writes, then keeps the source value, from which the next
 * relative move and the modify-only comparison start. Changed settings and a changed destination
 * range go through OnSourceChanged rather than calling Transfer directly, and are ignored while
 * the link is modify-only.
 */
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"

#include <cmath>

#include "Vexlo/Math/FunctionsLibrary.h"
#include "Vexlo/Math/UnaryFunctions.h"

namespace Vexlo::DataModel::Objects {

double MapLinkedParamValue(double x, const IConstParamInfo& from, const IConstParamInfo& to,
                           const Math::IFunction& function, bool normalized, bool reverse) {
  if (normalized) {
    double y = function.GetValue(Math::FunctionsLibrary::Normalize(x, from.GetMinValue(), from.GetMaxValue()));
    if (reverse)
      y = 1.0 - y;
    return Math::FunctionsLibrary::Denormalize(y, to.GetMinValue(), to.GetMaxValue());
  }
  const double y = function.GetValue(x);
  // Mirrors inside the destination's range: with 20 to 30, a y of 23 becomes 30 - 23 + 20 = 27.
  return reverse ? to.GetMaxValue() - y + to.GetMinValue() : y;
}

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* destination)
    : TCaptureObjectLink(source, destination),
      m_response(&Math::GetIdentityFunction(), 0),
      m_infoCommand(this, &CCaptureParamLink::OnDestinationInfoChanged) {
  // The base constructor cannot reach this class's override, so the destination it was given is
  // subscribed to here.
  OnAfterDestinationChange();
}

// Unsubscribes here because m_infoCommand goes with this part, and the base destructor no longer
// reaches this class's hook.
CCaptureParamLink::~CCaptureParamLink() { OnBeforeDestinationChange(); }

void CCaptureParamLink::SetReverse(bool reverse) {
  if (reverse == m_reverse)
    return;
  m_reverse = reverse;
  TransferSetting();
  m_reverseChanged.Notify();
}

void CCaptureParamLink::SetResponseCurve(EParamValueCurve code) {
  const Math::IFunction* curve = nullptr;
  const Math::IFunction* inverse = nullptr;
  Math::GetCurveFunctions(code, curve, inverse);
  SetResponseFunction(curve, false);
}

void CCaptureParamLink::SetResponseFunction(const Math::IFunction* function, bool owned) {
  // A missing function would leave nothing to map through.
  if (function == nullptr)
    m_response.Set(&Math::GetIdentityFunction(), 0);
  else
    m_response.Set(function, owned ? 1 : 0);
  TransferSetting();
}

void CCaptureParamLink::SetNormalized(bool normalized) {
  if (normalized == m_normalized)
    return;
  m_normalized = normalized;
  TransferSetting();
}

void CCaptureParamLink::SetDifferenceMode(bool differenceMode) {
  if (differenceMode == m_differenceMode)
    return;
  m_differenceMode = differenceMode;
  // Leaving the mode sends the plain mapped value, which drops any offset the relative moves had
  // kept.
  if (!differenceMode)
    TransferSetting();
}

void CCaptureParamLink::Transfer() {
  IConstCaptureParam* source = GetSource();
  if (source == nullptr)
    return;
  const double x = source->GetValue();
  // NaN on either side counts as unchanged, so a modify-only link then writes nothing.
  const bool unchanged = std::isnan(x) || std::isnan(m_lastSourceValue) || x == m_lastSourceValue;
  ICaptureParam* destination = GetDestination();
  if (!(IsModifyOnly() && unchanged) && destination != nullptr) {
    // Adds only the mapped distance: with the identity, a source going from 2 to 5 asks a
    // destination at 50 for 53.
    if (m_differenceMode)
      destination->SetValue(destination->GetValue() + Map(x) - Map(m_lastSourceValue));
    else
      destination->SetValue(Map(x));
  }
  // Stored even when nothing was written, so the next move is measured from this value.
  m_lastSourceValue = x;
}

// Relative moves and the modify-only comparison start from the value the
// source had when the link was enabled.
void CCaptureParamLink::OnEnabled() {
  if (GetSource() != nullptr)
    m_lastSourceValue = GetSource()->GetValue();
}

void CCaptureParamLink::OnBeforeDestinationChange() {
  if (GetDestination() != nullptr)
    GetDestination()->GetInfo().GetChangedEvent().RemoveListenerAll(&m_infoCommand);
}

void CCaptureParamLink::OnAfterDestinationChange() {
  if (GetDestination() != nullptr)
    GetDestination()->GetInfo().GetChangedEvent().AddListener(m_infoCommand);
}

// Dereferences both ends, so the caller must have checked them for null, as Transfer does.
double CCaptureParamLink::Map(double x) const {
  return MapLinkedParamValue(x, GetSource()->GetInfo(), GetDestination()->GetInfo(), *m_response, m_normalized,
                             m_reverse);
}

// A new destination range changes where the source's value lands.
void CCaptureParamLink::OnDestinationInfoChanged() {
  if (!IsModifyOnly())
    OnSourceChanged();
}

void CCaptureParamLink::TransferSetting() {
  if (!IsModifyOnly())
    OnSourceChanged();
}

}  // namespace Vexlo::DataModel::Objects
