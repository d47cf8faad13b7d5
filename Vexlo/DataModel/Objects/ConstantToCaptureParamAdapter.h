#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/Math/IConstant.h"

namespace Vexlo::DataModel::Objects {

// A read-only parameter whose value is a constant object, evaluated at every
// read: the base of the formula-defined parameters, whose constant is the
// compiled formula. The value is not clamped to the description's range: a
// formula answers what it computes.
class CConstantToCaptureParamAdapter : public virtual TIConstCaptureObject<double, IConstParamInfo> {
 public:
  // A null constant is replaced by a constant 0 of its own. owned: 1 takes
  // the constant over, 0 borrows it.
  explicit CConstantToCaptureParamAdapter(const Math::IConstant* constant = nullptr, int owned = 0);
  CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
  CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~CConstantToCaptureParamAdapter() override;
  double GetValue() const override { return m_constant->GetValue(); }
  const IConstParamInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return m_captured; }

  // The owner names and configures the description in place.
  CParamInfo& GetInfo() { return m_info; }

 private:
  CParamInfo m_info;
  Core::TOwnershipWithClone<const Math::IConstant> m_constant;
  bool m_captured = false;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
};

}  // namespace Vexlo::DataModel::Objects
