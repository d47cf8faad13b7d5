#pragma once

#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/HistoryObject.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"
#include "Vexlo/Math/SweptCurvesFunction.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects {

// A curve's recent history as a read-only surface: x is the time (-duration
// to 0 seconds), y the curve's x, and the value the curve's y, for
// spectrogram-like displays. It samples a copy of its source curve on a
// timer and notifies after every tick. The source is observed, not owned;
// the timer provider must outlive the history.
class CCaptureSurfaceFromCurveOverTime
    : public Detail::THistoryObject<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                    Math::IBinaryFunction, IConstSurfaceInfo, Math::CSweptCurvesFunction,
                                    CSurfaceInfo> {
public:
  using Source = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
  static constexpr int kDefaultRefreshTime = 100;
  static constexpr int kDefaultDuration = 10000;

  // The clock (borrowed) is for tests; null is the machine clock.
  CCaptureSurfaceFromCurveOverTime(const Source& source, System::ITimerProvider* timerProvider,
                                   IClock* clock = nullptr);

  // Discards the recorded curves and notifies.
  void SetDuration(int ms) {
    SetHistoryDuration(ms);
    NotifyValueChanged();
  }

private:
  void Sample(const Source& source, float seconds) override;
  void FollowSourceInfo(const Source& source) override;
  void OnDetached() override;
};

}  // namespace Vexlo::DataModel::Objects
