#pragma once
// An action bound for a button: the button runs it inside a capture of the
// control (BeginCapture, GetAction().Execute(), EndCapture) and follows its
// enabled state and description.

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IAction.h"

namespace Vexlo::DataModel::Controls {

// Borrows the action, which must outlive it or be replaced first.
class CActionControl : public Core::CCapture,
                       public virtual Core::TIConnect<Objects::IConstAction>,
                       public virtual Core::IConstEnable {
 public:
  explicit CActionControl(Objects::IConstAction& action);
  CActionControl(const CActionControl&) = delete;
  CActionControl& operator=(const CActionControl&) = delete;
  ~CActionControl() override;

  bool IsEnabled() const override { return m_action->IsEnabled(); }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void SetAction(Objects::IConstAction& action);
  void Connect(Objects::IConstAction& action) override { SetAction(action); }

  Objects::IConstAction& GetAction() const { return *m_action; }
  Core::IEventProvider& GetActionChangedEvent() const { return m_actionChanged; }
  Core::IEventProvider& GetActionInfoChangedEvent() const { return m_infoChanged; }

 private:
  void OnEnabledChanged() { m_enabledChanged.Notify(); }
  void OnInfoChanged() { m_infoChanged.Notify(); }

  Objects::IConstAction* m_action = nullptr;
  mutable Core::CEventProvider m_actionChanged;
  mutable Core::CEventProvider m_enabledChanged;
  mutable Core::CEventProvider m_infoChanged;
  Core::TCommand<CActionControl> m_enabledListener;
  Core::TCommand<CActionControl> m_infoListener;
};

}  // namespace Vexlo::DataModel::Controls
