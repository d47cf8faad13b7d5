#pragma once

#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/HistoryObject.h"
#include "Vexlo/Math/SweptValues.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects {

// A parameter's recent history as a read-only curve of value against time
// (x from -duration to 0 seconds, 0 being the newest sample), for scrolling
// graphs. It samples its source on a timer and notifies after every tick.
// The source is observed, not owned; the timer provider must outlive the
// history.
class CCurveFromParamOverTime
    : public Detail::THistoryObject<TIConstCaptureObject<double, IConstParamInfo>, Math::IFunction,
                                    IConstCurveInfo, Math::CSweptValues, CCurveInfo> {
public:
  static constexpr int kDefaultRefreshTime = 50;
  static constexpr int kDefaultDuration = 10000;

  // The clock (borrowed) is for tests; null is the machine clock.
  CCurveFromParamOverTime(const TIConstCaptureObject<double, IConstParamInfo>& source,
                          System::ITimerProvider* timerProvider, IClock* clock = nullptr);

  // Discards the recorded samples.
  void SetDuration(int ms) { SetHistoryDuration(ms); }

private:
  void Sample(const TIConstCaptureObject<double, IConstParamInfo>& source, float seconds) override;
  void FollowSourceInfo(const TIConstCaptureObject<double, IConstParamInfo>& source) override;
  void OnDetached() override { History().SetDefaultValue(0.0); }
};

}  // namespace Vexlo::DataModel::Objects
