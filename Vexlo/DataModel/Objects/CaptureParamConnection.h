#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::DataModel::Objects {

// Couples two parameters both ways: moving either moves the other through
// the response curve (the second back through its inverse), and a gesture
// on either is mirrored on the other. With the constraint on, a value that
// the other parameter had to clamp is sent back so that both stay
// consistent. Neither parameter is owned. Starts disabled.
class CCaptureParamConnection : public Core::IEnable, public IReverse, public IDisconnectAndPause {
 public:
  CCaptureParamConnection();
  CCaptureParamConnection(const CCaptureParamConnection&) = delete;
  CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  ~CCaptureParamConnection() override;
  // Enabling mirrors a gesture in progress and lets the first parameter
  // drive the second; disabling ends the gestures the connection began.
  void Enable(bool enable) override;
  // While paused values stay apart; gestures are still mirrored.
  void Pause(bool pause) override;
  void Disconnect() override;
  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return m_reverse; }
  Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseChanged; }

  void SetFirstParam(ICaptureParam* param);
  void SetSecondParam(ICaptureParam* param);
  ICaptureParam* GetFirstParam() const { return m_first; }
  ICaptureParam* GetSecondParam() const { return m_second; }
  void SetResponseCurve(EParamValueCurve code);
  void SetNormalized(bool normalized);
  void SetConstraint(bool constraint) { m_constraint = constraint; }
  void SetDifferenceMode(bool differenceMode);
  bool IsDifferenceMode() const { return m_differenceMode; }

 protected:
  virtual void OnFirstCaptured();
  virtual void OnFirstChanged();
  virtual void OnFirstReleased();
  virtual void OnSecondCaptured();
  virtual void OnSecondChanged();
  virtual void OnSecondReleased();

 private:
  bool HasBoth() const { return m_first != nullptr && m_second != nullptr; }
  void RunEnablingSteps();
  void RunDisablingSteps();
  void Register(ICaptureParam& param, Core::ICommand& captured, Core::ICommand& changed,
                Core::ICommand& released);
  void Unregister(ICaptureParam& param, Core::ICommand& captured, Core::ICommand& changed,
                  Core::ICommand& released);
  void SetParam(ICaptureParam*& slot, ICaptureParam* param);
  void Update(ICaptureParam& from, ICaptureParam& to, double lastFromValue);
  double Map(const ICaptureParam& from, const ICaptureParam& to, double x) const;
  void StoreLastValues();

  ICaptureParam* m_first = nullptr;
  ICaptureParam* m_second = nullptr;
  Core::TCommand<CCaptureParamConnection> m_firstCaptured;
  Core::TCommand<CCaptureParamConnection> m_firstChanged;
  Core::TCommand<CCaptureParamConnection> m_firstReleased;
  Core::TCommand<CCaptureParamConnection> m_secondCaptured;
  Core::TCommand<CCaptureParamConnection> m_secondChanged;
  Core::TCommand<CCaptureParamConnection> m_secondReleased;
  bool m_registered = false;
  bool m_enabled = false;
  const Math::IFunction* m_curve = nullptr;
  const Math::IFunction* m_inverse = nullptr;
  bool m_reverse = false;
  Core::CEventProvider m_reverseChanged;
  bool m_normalized = false;
  bool m_constraint = false;
  int m_updateDepth = 0;
  bool m_differenceMode = false;
  double m_lastFirstValue = 0.0;
  double m_lastSecondValue = 0.0;
  mutable Core::CEventProvider m_enabledChanged;
  bool m_paused = false;
  bool m_secondCapturedByConnection = false;
  bool m_firstCapturedByConnection = false;
};

}  // namespace Vexlo::DataModel::Objects
