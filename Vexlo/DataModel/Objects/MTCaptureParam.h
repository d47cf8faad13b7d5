#pragma once

#include <atomic>

#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureState.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::DataModel::Objects {

// A parameter whose listeners may be attached from any thread while another
// thread sets it (the DSP object's output parameters). The value is one
// lock-free double; callers that set it from several threads order those
// calls themselves. Unlike CCaptureParam it does not follow changes of its
// description: a value left outside a narrowed range stays until the next
// SetValue.
class CMTCaptureParam : public TICaptureObject<double, IConstParamInfo> {
public:
  CMTCaptureParam();
  CMTCaptureParam(const CMTCaptureParam&) = delete;
  CMTCaptureParam& operator=(const CMTCaptureParam&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~CMTCaptureParam() override;
  double GetValue() const override { return m_value.load(std::memory_order_relaxed); }
  const IConstParamInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  // Clamps to the description's range; a NaN or an unchanged value notifies
  // nothing.
  void SetValue(double value) override;
  // For a thread that must not take a lock (the audio thread): stores the
  // value as SetValue does and only marks it changed. The listeners hear of
  // it at the next NotifyIfChanged, on the thread that calls it.
  void SetValueDeferred(double value);
  // Notifies once when a deferred value changed since the last call.
  void NotifyIfChanged();
  void BeginCapture() override { m_capture.Begin(); }
  void EndCapture() override { m_capture.End(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetEndEvent(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }

  CParamInfo& GetInfo() { return m_info; }

private:
  CParamInfo m_info;
  std::atomic<double> m_value{0.0};
  std::atomic<bool> m_deferredChange{false};
  mutable System::CMTEventProvider m_valueChanged;
  TCaptureState<System::CMTEventProvider> m_capture;
};

}  // namespace Vexlo::DataModel::Objects
