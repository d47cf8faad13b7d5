/*
 * Supplies the start and the steps of a timed glide between two parameters; both work from the
 * start and target values that BeginTransition stores.
 */
#include "Vexlo/DataModel/Objects/CaptureParamTimeLink.h"

#include <cmath>

namespace Vexlo::DataModel::Objects {

namespace {

// NaN on either side counts as arrived: there is nothing to move towards.
bool Differ(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a != b; }

}  // namespace

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider* timerProvider, IConstCaptureParam* source,
                                             ICaptureParam* destination)
    : TCaptureObjectTimeLink(timerProvider, source, destination) {}

CCaptureParamTimeLink::~CCaptureParamTimeLink() = default;

bool CCaptureParamTimeLink::BeginTransition() {
  if (GetDestination() == nullptr || GetSource() == nullptr)
    return false;
  m_startValue = GetDestination()->GetValue();
  m_targetValue = GetSource()->GetValue();
  // Equal values, or a NaN, leave nothing to glide.
  return Differ(m_startValue, m_targetValue);
}

bool CCaptureParamTimeLink::StepTransition(double progress) {
  ICaptureParam* destination = GetDestination();
  if (destination == nullptr)
    return true;
  if (!Differ(destination->GetValue(), m_targetValue))
    return false;
  // Computed from the stored start, so steps do not build on each other: from 10 to 20 at progress
  // 0.25 gives 12.5.
  destination->SetValue(m_startValue + (m_targetValue - m_startValue) * progress);
  // Reads back what the destination holds, which may differ from what was written.
  return Differ(destination->GetValue(), m_targetValue);
}

}  // namespace Vexlo::DataModel::Objects
