/*
 * Supplies the parameter's side of a history curve: the value to record and the settings taken
 * from the source's description.
 */
#include "Vexlo/DataModel/Objects/ParamHistoryCurve.h"

namespace Vexlo::DataModel::Objects {

CCurveFromParamOverTime::CCurveFromParamOverTime(const TIConstCaptureObject<double, IConstParamInfo>& source,
                                                 System::ITimerProvider* timerProvider, IClock* clock)
    : THistoryObject(timerProvider, clock) {
  // Connected in this body rather than in the base's constructor, where virtual calls would not
  // reach the overrides below.
  Connect(source);
  SetRefreshTime(kDefaultRefreshTime);
  SetDuration(kDefaultDuration);
}

void CCurveFromParamOverTime::FollowSourceInfo(const TIConstCaptureObject<double, IConstParamInfo>& source) {
  Info().SetYInfo(source.GetInfo());
  // OnDetached sets this default back to 0.
  History().SetDefaultValue(source.GetInfo().GetDefaultValue());
}

void CCurveFromParamOverTime::Sample(const TIConstCaptureObject<double, IConstParamInfo>& source,
                                     float seconds) {
  // Refused when it lands within the newest sample's time.
  History().AddValue(seconds, source.GetValue());
}

}  // namespace Vexlo::DataModel::Objects
