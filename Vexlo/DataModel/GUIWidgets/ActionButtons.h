#pragma once
// Buttons that run an action: on the release over the button, or at the
// press itself when they execute on mouse down. They show one image per
// widget state (or nothing, invisible over any artwork) and are enabled
// exactly while their action is.

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ActionControl.h"
#include "Vexlo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

// Leaving with the button held pops it out, coming back in pushes it
// again; only a release over the button runs the action. Return presses
// and releases it. Every event is passed on after.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  // None is owned.
  CActionButtonUserControl(GUI::ILightWidget& widget, Controls::CActionControl& control, CPushableWidgetState& state,
                           GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys);
  CActionButtonUserControl(const CActionButtonUserControl&) = delete;
  CActionButtonUserControl& operator=(const CActionButtonUserControl&) = delete;

  // A release with fire runs the action, unless it ran at the press.
  void SetPushed(bool pushed, bool fire);
  void SetExecuteOnMouseDown(bool onDown) { m_executeOnMouseDown = onDown; }
  bool IsExecuteOnMouseDown() const { return m_executeOnMouseDown; }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;

 private:
  bool IsPushed() const { return m_state.GetValue() == PushableWidget::kPushed; }
  void Press();
  void Run();

  GUI::ILightWidget& m_widget;
  bool m_pushedAtLeave = false;
  bool m_executeOnMouseDown = false;
  Controls::CActionControl& m_control;
  CPushableWidgetState& m_state;
};

// The widget's enabled state follows the control's action.
class CActionEnabledFollower {
 public:
  CActionEnabledFollower(GUI::ILightWidget& widget, Controls::CActionControl& control);
  ~CActionEnabledFollower();
  CActionEnabledFollower(const CActionEnabledFollower&) = delete;
  CActionEnabledFollower& operator=(const CActionEnabledFollower&) = delete;

 private:
  void OnActionEnabledChanged() { m_widget.Enable(m_control.IsEnabled()); }

  GUI::ILightWidget& m_widget;
  Controls::CActionControl& m_control;
  Core::TCommand<CActionEnabledFollower> m_command{this, &CActionEnabledFollower::OnActionEnabledChanged};
};

class CGUIImageActionButton : public GUI::CLightWidget {
 public:
  // The action is not owned; the skin rebinds the control later.
  explicit CGUIImageActionButton(Objects::IConstAction& action);
  ~CGUIImageActionButton() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_userControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_userControl; }

  Controls::CActionControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }
  CActionButtonUserControl& GetUserControl() { return m_userControl; }

 private:
  Controls::CActionControl m_control;
  CPushableWidgetState m_state;
  CPushableImageWidgetGraphics m_graphics;
  CActionButtonUserControl m_userControl;
  CActionEnabledFollower m_enabled;
};

class CGUIInvisibleActionButton : public GUI::CLightWidget {
 public:
  explicit CGUIInvisibleActionButton(Objects::IConstAction& action);
  ~CGUIInvisibleActionButton() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_userControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_userControl; }

  Controls::CActionControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CActionButtonUserControl& GetUserControl() { return m_userControl; }

 private:
  Graphics::C2DEmptyGraphics m_graphics{true};
  Controls::CActionControl m_control;
  CPushableWidgetState m_state;
  CActionButtonUserControl m_userControl;
  CActionEnabledFollower m_enabled;
};

}  // namespace Vexlo::DataModel::GUIWidgets
