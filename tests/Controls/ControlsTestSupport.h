#pragma once
// What the control tests share: parameters set up in one call and a
// listener that counts its notifications.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"

namespace ControlsTest {

inline void SetUpParam(Vexlo::DataModel::Objects::CCaptureParam& param, unsigned type, double minimum,
                       double maximum, double value = 0.0, double defaultValue = 0.0) {
  Vexlo::DataModel::Objects::CParamInfo& info = param.GetInfo();
  info.SetType(type);
  info.SetMinValue(minimum);
  info.SetMaxValue(maximum);
  info.SetDefaultValue(defaultValue);
  param.SetValue(value);
}

// Listens from construction to destruction.
class CEventCounter : public Vexlo::Core::ICommand {
 public:
  explicit CEventCounter(Vexlo::Core::IEventProvider& event) : m_event(event) { m_event.AddListener(*this); }
  CEventCounter(const CEventCounter&) = delete;
  CEventCounter& operator=(const CEventCounter&) = delete;
  ~CEventCounter() override { m_event.RemoveListenerAll(this); }
  void Execute() override { ++count; }

  int count = 0;

 private:
  Vexlo::Core::IEventProvider& m_event;
};

}  // namespace ControlsTest
