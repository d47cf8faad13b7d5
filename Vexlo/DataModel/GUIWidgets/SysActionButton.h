#pragma once
// A native push button bound to an action: its caption is the action's
// name, it is enabled exactly while the action is, and a click runs it.

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ActionControl.h"
#include "Vexlo/GUI/Button.h"

namespace Vexlo::DataModel::GUIWidgets {

class CGUISysActionButton : public GUI::Widgets::CButton {
 public:
  // The action is not owned; the skin rebinds the control later.
  explicit CGUISysActionButton(Objects::IConstAction& action);
  ~CGUISysActionButton() override;

  // A click while the action is disabled runs nothing.
  void OnClicked() override;
  Controls::CActionControl& GetControl() { return m_control; }

 private:
  void OnEnabledChanged() { Enable(m_control.IsEnabled()); }
  void OnActionInfoChanged();

  Controls::CActionControl m_control;
  Core::TCommand<CGUISysActionButton> m_enabledListener{this, &CGUISysActionButton::OnEnabledChanged};
  Core::TCommand<CGUISysActionButton> m_infoListener{this, &CGUISysActionButton::OnActionInfoChanged};
};

}  // namespace Vexlo::DataModel::GUIWidgets
