#pragma once
// A button that pops up a menu of its parameter's positions, each titled
// with the value text of that position and the current one checked;
// choosing one moves the parameter there in one gesture. The arrows, "+"
// and "-" step the parameter, "d" and a right click reset it.

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/Holder.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/Controls/ParamTextViewer.h"
#include "Vexlo/DataModel/GUIWidgets/ActionButtons.h"
#include "Vexlo/DataModel/Objects/ActionInfo.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/IAction.h"

namespace Vexlo::DataModel::GUIWidgets {

// The menu, run as the button's action. It owns the parameter control the
// skin binds.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable {
 public:
  explicit CDropDownListButtonAction(Controls::ICaptureParam& param);
  ~CDropDownListButtonAction() override;
  CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
  CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;

  bool IsEnabled() const override { return CEnable::IsEnabled(); }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return CEnable::GetEnabledChangedEvent(); }
  const Objects::IConstActionInfo& GetInfo() const override { return m_info; }
  // Pops the menu up over the middle of the widget and waits for it.
  void Execute() override;
  bool IsRunning() const override { return m_runCount != 0; }
  Core::IEventProvider& GetRunningChangedEvent() const override { return m_runningChanged; }

  // The widget that runs the action; not owned.
  void SetWidget(GUI::ILightWidget* widget) { m_widget = widget; }
  Controls::CParamControl& GetControl() { return m_control; }
  // Formats the items' titles.
  Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }

 private:
  Objects::CActionInfo m_info;
  Objects::CCaptureParam m_itemParam;
  int m_runCount = 0;
  mutable Core::CEventProvider m_runningChanged;
  GUI::ILightWidget* m_widget = nullptr;
  Controls::CParamControl m_control;
  Controls::CParamTextViewer m_textViewer;
};

// Keys and the right click of a menu button; everything else goes to the
// action button's own control.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  CSkinParamDropDownUserControl(Controls::IParamControl& control, GUI::IMouseTarget* nextMouse,
                                GUI::IKeyboardTarget* nextKeys);

  void OnRightClick(const GUI::IMouseEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;

 private:
  void Step(int steps);

  Controls::IParamControl& m_control;
};

class CGUIImageParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>,
                                   public CGUIImageActionButton {
 public:
  explicit CGUIImageParamDropDownList(Controls::ICaptureParam& param);
  ~CGUIImageParamDropDownList() override;

  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_dropDownControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_dropDownControl; }
  CDropDownListButtonAction& GetMenuAction() { return GetHeld(); }

 private:
  CSkinParamDropDownUserControl m_dropDownControl;
};

class CGUIInvisibleParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>,
                                       public CGUIInvisibleActionButton {
 public:
  explicit CGUIInvisibleParamDropDownList(Controls::ICaptureParam& param);
  ~CGUIInvisibleParamDropDownList() override;

  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_dropDownControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_dropDownControl; }
  CDropDownListButtonAction& GetMenuAction() { return GetHeld(); }

 private:
  CSkinParamDropDownUserControl m_dropDownControl;
};

}  // namespace Vexlo::DataModel::GUIWidgets
