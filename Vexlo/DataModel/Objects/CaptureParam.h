#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureState.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace Vexlo::DataModel::Objects {

// The plain single-threaded parameter. Its value always lies in the
// description's range: SetValue clamps, and a change of the description
// clamps the current value again.
class CCaptureParam : public TICaptureObject<double, IConstParamInfo> {
public:
  CCaptureParam();
  CCaptureParam(const CCaptureParam&) = delete;
  CCaptureParam& operator=(const CCaptureParam&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~CCaptureParam() override;
  double GetValue() const override { return m_value; }
  const IConstParamInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  // A NaN is ignored. The value-set event follows every call, also when the
  // value did not move.
  void SetValue(double value) override;
  void BeginCapture() override { m_capture.Begin(); }
  void EndCapture() override { m_capture.End(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetEndEvent(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }

  // The creator configures the description in place.
  CParamInfo& GetInfo() { return m_info; }
  Core::IEventProvider& GetValueSetEvent() const { return m_valueSet; }

private:
  // Stores the clamped value; answers whether it moved.
  bool StoreClamped(double value);
  void OnInfoChanged();

  CParamInfo m_info;
  Core::TCommand<CCaptureParam> m_rangeCommand;
  double m_value = 0.0;
  mutable Core::CEventProvider m_valueChanged;
  TCaptureState<> m_capture;
  mutable Core::CEventProvider m_valueSet;
};

}  // namespace Vexlo::DataModel::Objects
