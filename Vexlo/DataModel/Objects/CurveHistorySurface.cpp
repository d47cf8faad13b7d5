/*
 * Builds a surface out of curves taken from one source at successive times. FollowSourceInfo sets
 * up the axes and the value for unrecorded places from the source's description, Sample adds one
 * curve to the history, and OnDetached withdraws the default function again.
 */
#include "Vexlo/DataModel/Objects/CurveHistorySurface.h"

#include "Vexlo/Math/Constants.h"

namespace Vexlo::DataModel::Objects {

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(const Source& source,
                                                                   System::ITimerProvider* timerProvider,
                                                                   IClock* clock)
    : THistoryObject(timerProvider, clock) {
  Connect(source);
  SetRefreshTime(kDefaultRefreshTime);
  SetDuration(kDefaultDuration);
}

void CCaptureSurfaceFromCurveOverTime::OnDetached() {
  History().SetDefaultFunction(nullptr);
  NotifyValueChanged();
}

void CCaptureSurfaceFromCurveOverTime::FollowSourceInfo(const Source& source) {
  const IConstCurveInfo& curve = source.GetInfo();
  const Math::CConstantFunction defaultFunction(curve.GetYInfo().GetDefaultValue());
  History().SetDefaultFunction(&defaultFunction);
  // The roles shift by one: the curve's x becomes the surface's y, and its y the surface's z.
  Info().SetYInfo(curve.GetXInfo());
  Info().SetZInfo(curve.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::Sample(const Source& source, float seconds) {
  // The history keeps a clone: the source may change its curve at any time.
  History().AddCurve(&source.GetValue(), seconds);
}

}  // namespace Vexlo::DataModel::Objects
