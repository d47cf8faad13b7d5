#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/ValueParamSources.h"

namespace Vexlo::DataModel::Objects::Detail {

// What the read-only parameters computed from a function share: the
// function source, described by TInfo whose Axis describes the parameter,
// and the gesture that lasts while any source is in one. The derived class
// adds the parameters the function is evaluated at. Sources are observed,
// never owned.
template <class TFunction, class TInfo, const IConstParamInfo& (TInfo::*Axis)() const>
class TFunctionValueParam : public virtual TIConstCaptureObjectWrapper<double, IConstParamInfo> {
public:
  using ParamSource = TIConstCaptureObject<double, IConstParamInfo>;

  TFunctionValueParam(const TFunctionValueParam&) = delete;
  TFunctionValueParam& operator=(const TFunctionValueParam&) = delete;

  ~TFunctionValueParam() override = default;
  const IConstParamInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_gestures.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_gestures.GetEndEvent(); }
  bool IsCaptured() const override { return m_gestures.IsCaptured(); }

protected:
  using FunctionSource = TIConstCaptureObject<const TFunction&, TInfo>;

  // A parameter the function is evaluated at. The hooks move first: whoever
  // hears of a gesture ended on the way still reads the old source.
  class CCoordinate {
  public:
    explicit CCoordinate(TFunctionValueParam& owner) : m_hooks(owner.m_gestures, owner.m_forwardCommand) {}
    void Set(const ParamSource* param) {
      m_hooks.Attach(param);
      m_param = param;
    }
    const ParamSource* Get() const { return m_param; }

  private:
    CValueParamSource m_hooks;
    const ParamSource* m_param = nullptr;
  };

  TFunctionValueParam()
      : m_forwardCommand(this, &TFunctionValueParam::OnSourceChanged),
        m_functionInfoCommand(this, &TFunctionValueParam::OnFunctionInfoChanged),
        m_functionHooks(m_gestures, m_forwardCommand) {}

  void SetFunction(const FunctionSource* function) {
    if (m_function != nullptr)
      m_function->GetInfo().GetChangedEvent().RemoveListenerAll(&m_functionInfoCommand);
    m_functionHooks.Attach(function);
    m_function = function;
    if (m_function == nullptr)
      return;
    OnFunctionInfoChanged();
    m_function->GetInfo().GetChangedEvent().AddListener(m_functionInfoCommand);
  }
  const FunctionSource* GetFunction() const { return m_function; }

private:
  void OnSourceChanged() { m_valueChanged.Notify(); }
  void OnFunctionInfoChanged() { m_info.SetFrom((m_function->GetInfo().*Axis)()); }

  mutable Core::CEventProvider m_valueChanged;
  CValueParamGestures m_gestures;
  const FunctionSource* m_function = nullptr;
  CParamInfo m_info;
  Core::TCommand<TFunctionValueParam> m_forwardCommand;
  Core::TCommand<TFunctionValueParam> m_functionInfoCommand;
  CValueParamSource m_functionHooks;
};

}  // namespace Vexlo::DataModel::Objects::Detail
