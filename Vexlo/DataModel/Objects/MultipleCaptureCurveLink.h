#pragma once

#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/MultipleCaptureObjectLink.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/Math/Aggregate.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, IConstCurveInfo>;
using CurveFold = Math::TNFunctionsAggregate<Math::IFunction>;

// Folds its source curves into one (their sum unless told otherwise) and
// gives a copy of it to every destination except the source that changed.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
 public:
  CMultipleCaptureCurveLink();
  ~CMultipleCaptureCurveLink() override;

  // Keeps a copy of fold's kind; its children are not used.
  void SetFold(const CurveFold& fold);

 protected:
  void Transfer(IConstCaptureCurve* trigger) override;

 private:
  // Holds clones of the sources only while a transfer runs.
  CurveFold* m_fold;
};

}  // namespace Vexlo::DataModel::Objects
