#pragma once
// The input of the parameter buttons and momentary switches, image or
// invisible. A button steps its parameter to the next position on a release
// over it (wrapping when it loops); a switch holds the parameter at view
// position 1 while it is held and puts it back at 0 when let go. Leaving
// with the button held pops the widget out and ends the gesture, coming
// back in pushes it again in a new one. Every event is passed on after.

#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/LightWidget.h"

namespace Vexlo::DataModel::GUIWidgets {

// Return, the four arrows, Page Up and Page Down.
bool IsSteppingKey(const GUI::IKeyEvent& event);

class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  // None is owned; the next targets are the light widget's own.
  CButtonUserControl(GUI::ILightWidget& widget, Controls::IParamControl& control, CPushableWidgetState& state,
                     GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys);
  CButtonUserControl(const CButtonUserControl&) = delete;
  CButtonUserControl& operator=(const CButtonUserControl&) = delete;

  // A press begins a gesture; a release ends it, stepping first when asked.
  void SetPushed(bool pushed, bool step);
  void SetLoop(bool loop) { m_loop = loop; }
  bool IsLoop() const { return m_loop; }
  // 0 Option, 1 Shift, 2 Control.
  void SetResetModifierKeys(int modifier) { m_resetModifier = modifier; }
  int GetResetModifierKeys() const { return m_resetModifier; }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;

 private:
  bool IsPushed() const { return m_state.GetValue() == PushableWidget::kPushed; }
  void Press(const GUI::IMouseEvent& event);
  void Release(const GUI::IMouseEvent& event);

  GUI::ILightWidget& m_widget;
  bool m_pushedAtLeave = false;
  Controls::IParamControl& m_control;
  CPushableWidgetState& m_state;
  bool m_loop = true;
  int m_resetModifier = GUI::kModifierOption;
};

class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  CToggleSwitchUserControl(GUI::ILightWidget& widget, Controls::IParamControl& control, CPushableWidgetState& state,
                           GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys);
  CToggleSwitchUserControl(const CToggleSwitchUserControl&) = delete;
  CToggleSwitchUserControl& operator=(const CToggleSwitchUserControl&) = delete;

  bool IsHeld() const { return m_held; }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;

 private:
  void Hold();
  void LetGo();

  GUI::ILightWidget& m_widget;
  bool m_held = false;
  bool m_heldAtLeave = false;
  Controls::IParamControl& m_control;
  CPushableWidgetState& m_state;
};

}  // namespace Vexlo::DataModel::GUIWidgets
