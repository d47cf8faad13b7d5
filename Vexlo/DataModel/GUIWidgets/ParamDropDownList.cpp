/*
 * Lets the user pick a parameter's position from a pop-up menu or step it with the keys. Execute
 * builds one item per view position, titles it by loading that position's value into a private
 * item parameter which the text viewer reads, and turns the chosen index back into a position.
 * Each widget class holds the action, puts the user control in front of the button's own mouse and
 * keyboard targets, and registers itself with the action for as long as it lives.
 */
#include "Vexlo/DataModel/GUIWidgets/ParamDropDownList.h"

#include <memory>

#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// The view position of item i of n. A parameter of one position has one
// item, at position 0.
double ItemPosition(int index, int count) { return count > 1 ? static_cast<double>(index) / (count - 1) : 0.0; }

}  // namespace

// The viewer is bound to m_itemParam, not to the edited parameter, so a title can be formatted for
// each position without moving the real value.
CDropDownListButtonAction::CDropDownListButtonAction(Controls::ICaptureParam& param)
    : CEnable(true), m_control(param), m_textViewer(m_itemParam) {}

CDropDownListButtonAction::~CDropDownListButtonAction() = default;

void CDropDownListButtonAction::Execute() {
  // The count is raised before the event, so listeners already see IsRunning true. An Execute
  // entered while another one is under way changes the count but notifies nobody.
  if (m_runCount++ == 0)
    m_runningChanged.Notify();
  // Without a widget or a host no menu opens, yet the running event still fires for start and end.
  GUI::IWidget* host = m_widget ? m_widget->GetHostWidget() : nullptr;
  if (host) {
    GUI::CPopupMenu menu;
    const int count = m_control.GetViewPositionsCount();
    if (count > 0) {
      m_itemParam.GetInfo().SetFrom(m_control.GetParamInfo());
      for (int i = 0; i < count; ++i) {
        m_itemParam.SetValue(m_control.PositionToValue(ItemPosition(i, count)));
        auto* item = new Objects::CAction;
        item->GetInfo().SetName(m_textViewer.GetValue());
        menu.AddActionItem(item, 1, nullptr);
      }
      // Rounds the position to the nearest item: with 5 positions, 0.7 gives 0.7 * 4 + 0.5 = 3.3,
      // so item 3 is checked.
      menu.SetItemChecked(static_cast<int>(m_control.GetPosition() * (count - 1) + 0.5), true);
      // The gesture spans the whole time the menu is open, and EndCapture below is reached whether
      // or not an item was chosen.
      m_control.BeginCapture();
      const Core::C2DSize size = m_widget->GetSize();
      Core::C2DPoint at = m_widget->GetAbsolutePosition();
      at.x += size.width / 2;
      at.y += size.height / 2;
      GUI::WidgetToScreen(*host, at);
      const int chosen = menu.PopupAt(*host, at);
      // An answer outside the items leaves the parameter as it is. Item 3 of 5 becomes position 3
      // / 4 = 0.75.
      if (chosen >= 0 && chosen < count)
        m_control.SetPosition(ItemPosition(chosen, count));
      m_control.EndCapture();
    }
  }
  if (--m_runCount == 0)
    m_runningChanged.Notify();
}

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(Controls::IParamControl& control,
                                                             GUI::IMouseTarget* nextMouse,
                                                             GUI::IKeyboardTarget* nextKeys)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeys), m_control(control) {}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event) {
  CMouseTarget::OnRightClick(event);
  m_control.BeginCapture();
  m_control.ResetToDefault();
  m_control.EndCapture();
}

// No wrap-around: the position is clamped.
void CSkinParamDropDownUserControl::Step(int steps) {
  // With fewer than two positions there is no step, and the division would be by zero. With 5
  // positions, 2 steps add 2 / 4 = 0.5.
  const int count = m_control.GetPositionsCount();
  if (count >= 2)
    m_control.SetPosition(m_control.GetPosition() + static_cast<double>(steps) / (count - 1));
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  const int repeat = event.GetRepeatCount();
  const int character = event.GetKeyCode() == GUI::kKeyCharacter ? event.GetCharacter() : -1;
  switch (event.GetKeyCode()) {
    // Up and Left lower the position, towards the first menu item, so the arrows follow the order
    // of the list.
    case GUI::kKeyUp:
    case GUI::kKeyLeft:
      m_control.BeginCapture();
      Step(-repeat);
      break;
    case GUI::kKeyDown:
    case GUI::kKeyRight:
      m_control.BeginCapture();
      Step(repeat);
      break;
    default:
      if (character == '+' || character == '-') {
        // These keys follow the value, not the view: on a reversed control "+" gives true != true,
        // so the position goes down, and "-" raises it.
        const bool raise = (character == '+') != m_control.IsReverse();
        m_control.BeginCapture();
        Step(raise ? repeat : -repeat);
      } else if (character == 'd' || character == 'D') {
        m_control.ResetToDefault();
      }
      break;
  }
  CKeyboardTarget::OnKeyDown(event);
}

void CSkinParamDropDownUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (AcceptsKey(event))
    m_control.EndCapture();
  CKeyboardTarget::OnKeyUp(event);
}

// Claims the keys that OnKeyDown acts on, so both lists must change together. Other keys depend on
// the next target's answer.
bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
      return true;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        case '+':
        case '-':
        case 'd':
        case 'D':
          return true;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CKeyboardTarget::AcceptsKey(event);
}

// The holder base comes first because the button base is built on the held action. The targets are
// fetched with qualified calls: the overrides in this class return m_dropDownControl, which would
// then be chained to itself.
CGUIImageParamDropDownList::CGUIImageParamDropDownList(Controls::ICaptureParam& param)
    : TRefHolder(param),
      CGUIImageActionButton(GetHeld()),
      m_dropDownControl(GetHeld().GetControl(), CGUIImageActionButton::GetMouseTarget(),
                        CGUIImageActionButton::GetKeyboardTarget()) {
  GetHeld().SetWidget(this);
}

// The action's pointer to this widget is borrowed, so it is cleared before the widget goes.
CGUIImageParamDropDownList::~CGUIImageParamDropDownList() { GetHeld().SetWidget(nullptr); }

CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(Controls::ICaptureParam& param)
    : TRefHolder(param),
      CGUIInvisibleActionButton(GetHeld()),
      m_dropDownControl(GetHeld().GetControl(), CGUIInvisibleActionButton::GetMouseTarget(),
                        CGUIInvisibleActionButton::GetKeyboardTarget()) {
  GetHeld().SetWidget(this);
}

CGUIInvisibleParamDropDownList::~CGUIInvisibleParamDropDownList() { GetHeld().SetWidget(nullptr); }

}  // namespace Vexlo::DataModel::GUIWidgets
