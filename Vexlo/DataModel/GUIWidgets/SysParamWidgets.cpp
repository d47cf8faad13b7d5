/*
 * Ties toolkit widgets to a parameter control in both directions. Position changes reach the check
 * box and the list through listeners that reselect or retick, while user input reaches the
 * parameter through each widget's events handler, which brackets it with captures. The list maps
 * items to positions with PositionOf and back with ItemOf, so both must use the same count.
 */
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"

#include <cmath>

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// The item of a position among count items.
int ItemOf(double position, int count) {
  // Rounds to the nearest item: among 5 items, position 0.6 gives trunc(4 * 0.6 + 0.5) =
  // trunc(2.9) = 2.
  return static_cast<int>(std::trunc((count - 1) * position + 0.5));
}

// The position of an item among count; a single item is position 0.
double PositionOf(int index, int count) { return count > 1 ? static_cast<double>(index) / (count - 1) : 0.0; }

}  // namespace

CGUISysParamCheckBox::CGUISysParamCheckBox(Controls::ICaptureParam& param) : m_control(param) {
  m_control.GetPositionChangedEvent().AddListener(m_redrawListener);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox() {
  m_control.GetPositionChangedEvent().RemoveListenerAll(&m_redrawListener);
}

bool CGUISysParamCheckBox::CreateNative(GUI::IWidget& parent) {
  if (!CCheckBoxBase::CreateNative(parent))
    return false;
  // Runs only once the base has created the native box, and gives it the tick the position asks
  // for.
  FollowPosition();
  return true;
}

void CGUISysParamCheckBox::FollowPosition() {
  const bool ticked = m_control.GetPosition() > 0.5;
  if (ticked != IsChecked())
    SetChecked(ticked);
  RequestRedraw();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClicked() {
  Controls::CParamControl& control = m_box.m_control;
  control.BeginCapture();
  control.SetPosition(control.GetPosition());
  control.SetPosition(m_box.IsChecked() ? 1.0 : 0.0);
  control.EndCapture();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(Controls::ICaptureParam& param, bool fillFromParam)
    : m_control(param), m_textViewer(param), m_fill(fillFromParam) {
  m_control.GetPositionChangedEvent().AddListener(m_redrawListener);
  // The fill flag keeps its constructor value, so the destructor's matching test removes just the
  // listeners added here.
  if (m_fill) {
    m_control.GetChangedEvent().AddListener(m_rebuildListener);
    m_textViewer.GetConverter().GetChangedEvent().AddListener(m_rebuildListener);
  }
}

CGUISysParamDropDownList::~CGUISysParamDropDownList() {
  if (m_fill) {
    m_textViewer.GetConverter().GetChangedEvent().RemoveListenerAll(&m_rebuildListener);
    m_control.GetChangedEvent().RemoveListenerAll(&m_rebuildListener);
  }
  m_control.GetPositionChangedEvent().RemoveListenerAll(&m_redrawListener);
}

bool CGUISysParamDropDownList::CreateNative(GUI::IWidget& parent) {
  if (!CDropDownListWidgetBase::CreateNative(parent))
    return false;
  if (m_fill)
    Rebuild();
  RequestRedraw();
  return true;
}

void CGUISysParamDropDownList::Rebuild() {
  // A change event can arrive before the native list exists; CreateNative then does the first
  // fill.
  if (!m_fill || !IsCreated())
    return;
  // The skin rebinds the control: the labels come from the same parameter.
  const Controls::IConstCaptureParam& shown = m_control.GetParam();
  if (&m_textViewer.GetParam() != &shown)
    m_textViewer.SetParam(shown);
  // Enable hands back the previous setting, and the end of the method restores that rather than
  // plain true, so a rebuild started while the handler is off leaves it off.
  const bool enabled = m_handler.Enable(false);
  const int count = static_cast<int>(m_control.GetVisiblePositionsCount());
  if (count > 0) {
    RemoveAllItems();
    for (int i = 0; i < count; ++i) {
      char* text = nullptr;
      // With 3 items the labels are taken at positions 0, 0.5 and 1, each turned into a value
      // before the converter makes its text.
      m_textViewer.GetConverter().ToText(&text, m_control.PositionToValue(PositionOf(i, count)));
      const Core::CCharString owned(text, true);
      AddItem(owned.GetString());
    }
    SelectItem(ItemOf(m_control.GetPosition(), count));
  }
  m_handler.Enable(enabled);
}

void CGUISysParamDropDownList::RequestRedraw() {
  const int count = GetItemCount();
  if (count > 0) {
    const int item = ItemOf(m_control.GetPosition(), count);
    // An item that is already right is not selected again.
    if (item != GetSelectedIndex())
      SelectItem(item);
  }
  CDropDownListWidgetBase::RequestRedraw();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionBegin() {
  if (m_enabled)
    m_list.m_control.BeginCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index) {
  if (!m_enabled)
    return;
  const int count = m_list.GetItemCount();
  if (count > 0)
    m_list.m_control.SetPosition(PositionOf(index, count));
  m_list.m_control.EndCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEnd() {
  if (m_enabled)
    m_list.m_control.EndCapture();
}

// The holder is the first base, so the text control is constructed before the edit box base
// receives a reference to it.
CGUISysParamTextEditBox::CGUISysParamTextEditBox(Controls::ICaptureParam& param)
    : TRefHolder(param), CTextEditBoxBase(GetHeld()) {
  SetChangeOnType(false);
  GetEscapeEvent().AddListener(m_escapeListener);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox() { GetEscapeEvent().RemoveListenerAll(&m_escapeListener); }

}  // namespace Vexlo::DataModel::GUIWidgets
