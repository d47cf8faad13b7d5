#pragma once

#include "Vexlo/DataModel/CaptureObjectTimeLink.h"
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"

namespace Vexlo::DataModel::Objects {

// Glides the destination parameter linearly in time from the value it had
// when the source changed to the source's value.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<IConstCaptureParam, ICaptureParam> {
 public:
  CCaptureParamTimeLink(System::ITimerProvider* timerProvider, IConstCaptureParam* source,
                        ICaptureParam* destination);
  ~CCaptureParamTimeLink() override;

 protected:
  bool BeginTransition() override;
  bool StepTransition(double progress) override;

 private:
  double m_startValue = 0.0;
  double m_targetValue = 0.0;
};

}  // namespace Vexlo::DataModel::Objects
