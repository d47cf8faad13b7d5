#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureState.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/Objects/CaptureParamTimeLink.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects {

// A writable parameter in front of another (the target) that moves the
// target smoothly: a value set here is taken at once, and the target glides
// to it over the transition time on the refresh timer. A change of the
// target made elsewhere becomes this parameter's value, so the two do not
// drift apart. Disabled, transfers are immediate. The target is observed,
// never owned; the timer provider must outlive the animation.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<double, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
public:
  using IClock = CCaptureParamTimeLink::IClock;
  static constexpr int kDefaultTransitionTime = 250;

  // The clock (borrowed) is for tests; null is the machine clock.
  CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* target,
                         IClock* clock = nullptr);
  CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
  CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;

  void Disconnect() override;
  ~CCaptureParamAnimation() override;
  // Takes the target's description and value: nothing moves.
  void Connect(ICaptureParam& target) override;
  const IConstParamInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  double GetValue() const override { return m_value; }
  // Not clamped: the target clamps what reaches it. A NaN is ignored.
  void SetValue(double value) override;
  void BeginCapture() override { m_capture.Begin(); }
  void EndCapture() override { m_capture.End(); }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetEndEvent(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }
  void Enable(bool enable) override;
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void SetRefreshTime(int ms) override { m_link.SetRefreshTime(ms); }
  int GetRefreshTime() const override { return m_link.GetRefreshTime(); }
  // Stops transfers altogether.
  void Pause(bool pause) override { m_link.Pause(pause); }

  // The transition time; while disabled it is kept for the next Enable.
  void SetDuration(int ms);
  int GetDuration() const { return m_transitionTime; }

private:
  void OnTargetChanged();
  void OnTargetInfoChanged();

  double m_value = 0.0;
  bool m_enabled = true;
  int m_transitionTime = kDefaultTransitionTime;
  mutable Core::CEventProvider m_valueChanged;
  TCaptureState<> m_capture;
  mutable Core::CEventProvider m_enabledChanged;
  CCaptureParamTimeLink m_link;
  CParamInfo m_info;
  ICaptureParam* m_target = nullptr;
  Core::TCommand<CCaptureParamAnimation> m_targetValueCommand;
  Core::TCommand<CCaptureParamAnimation> m_targetInfoCommand;
  bool m_setting = false;
};

}  // namespace Vexlo::DataModel::Objects
