#include "Vexlo/DataModel/GUIWidgets/FineEditDialogs.h"

#include "Vexlo/GUI/LightWidget.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Puts the field in the window's content view with its whole text selected
// and sizes the window to it: the window's content is exactly the field.
bool PlaceField(GUI::CWindow& window, GUI::Widgets::CTextEditBoxBase& box) {
  GUI::IWidget* content = window.GetContent();
  if (content == nullptr || !box.Create(*content))
    return false;
  box.SetPosition(Core::C2DPoint());
  box.SelectAll();
  window.SetSize(box.GetSize());
  return true;
}

class CSysParamFineEditDialogFactory : public IParamFineEditDialogFactory {
 public:
  IParamFineEditDialog* Open(Controls::IParamControl& control, GUI::ILightWidget& opener,
                             const Core::C2DPoint& screenPoint) override {
    auto* dialog = new CGUISysParamFineEditDialog(control);
    if (!OpenFineEditDialog(*dialog, opener, screenPoint)) {
      delete dialog;
      return nullptr;
    }
    return dialog;
  }
};

}  // namespace

bool OpenFineEditDialog(GUI::CWindow& dialog, GUI::ILightWidget& opener, const Core::C2DPoint& screenPoint) {
  dialog.Show(false);
  if (!dialog.Create(opener.GetNativeWindow()))
    return false;
  dialog.SetPosition(screenPoint);
  dialog.Show(true);
  dialog.ShowOnTop();
  return dialog.IsCreated();
}

IParamFineEditDialogFactory& GetSysParamFineEditDialogFactory() {
  static CSysParamFineEditDialogFactory factory;
  return factory;
}

void InstallSysParamFineEditDialogs() {
  if (GetParamFineEditDialogFactory() == nullptr)
    SetParamFineEditDialogFactory(&GetSysParamFineEditDialogFactory());
}

// The parameter dialog.

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_control(control), m_box(control.GetParam()) {
  m_control.GetParamInfoChangedEvent().AddListener(m_rebindListener);
  GetDestroyedEvent().AddListener(m_destroyedListener);
  m_box.SetSize(Core::C2DSize(kEditWidth, m_box.GetSize().height));
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
  Unsubscribe();
  m_control.GetParamInfoChangedEvent().RemoveListenerAll(&m_rebindListener);
  // The field goes with its view before the window does; the gesture ends
  // with the window.
  Destroy();
  GetDestroyedEvent().RemoveListenerAll(&m_destroyedListener);
}

bool CGUISysParamFineEditDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
  m_control.BeginCapture();
  m_capturing = true;
  m_closed = false;
  m_valueAtOpening = m_control.GetParam().GetValue();
  SetCloseOnEscape(true);
  if (!CWidgetEventsTarget::OnCreate(event))
    return false;
  Unsubscribe();
  SetTitle(m_control.GetParam().GetInfo().GetName());
  if (!PlaceField(*this, m_box))
    return false;
  m_box.SetFocus(true);
  Subscribe();
  return true;
}

void CGUISysParamFineEditDialog::OnWindowDestroyed() {
  Unsubscribe();
  m_closed = true;
  if (m_capturing) {
    m_capturing = false;
    m_control.EndCapture();
  }
}

void CGUISysParamFineEditDialog::Subscribe() {
  m_box.GetFocusChangedEvent().AddListener(m_focusListener);
  m_box.GetReturnEvent().AddListener(m_returnListener);
  m_box.GetEscapeEvent().AddListener(m_escapeListener);
  GetFocusChangedEvent().AddListener(m_keyStatusListener);
}

void CGUISysParamFineEditDialog::Unsubscribe() {
  GetFocusChangedEvent().RemoveListenerAll(&m_keyStatusListener);
  m_box.GetEscapeEvent().RemoveListenerAll(&m_escapeListener);
  m_box.GetReturnEvent().RemoveListenerAll(&m_returnListener);
  m_box.GetFocusChangedEvent().RemoveListenerAll(&m_focusListener);
}

// Never inside the field's or the window's own notification: the close
// takes the field's view away.
void CGUISysParamFineEditDialog::PostClose() { GetThreadInvoker().Post(&m_closeCommand, false); }

void CGUISysParamFineEditDialog::OnFieldFocusChanged() {
  if (!m_box.HasFocus())
    PostClose();
}

void CGUISysParamFineEditDialog::OnKeyStatusChanged() {
  if (!HasFocus())
    PostClose();
}

// The field has dropped what was typed; the window closes itself on the
// key. A value written meanwhile (another editor of the same parameter)
// goes back to what it was when the dialog opened.
void CGUISysParamFineEditDialog::OnEscape() {
  if (m_capturing)
    m_control.GetParam().SetValue(m_valueAtOpening);
}

void CGUISysParamFineEditDialog::OnRebind() { m_box.GetTextControl().SetParam(m_control.GetParam()); }

void CGUISysParamFineEditDialog::Close() { Destroy(); }

// The string dialog.

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Controls::CStringControl& control)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_control(control), m_box(control) {
  GetDestroyedEvent().AddListener(m_destroyedListener);
  SetEditWidth(kEditWidth);
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog() {
  Unsubscribe();
  Destroy();
  GetDestroyedEvent().RemoveListenerAll(&m_destroyedListener);
}

void CGUISysStringFineEditDialog::SetEditWidth(int width) {
  m_box.SetSize(Core::C2DSize(width, m_box.GetSize().height));
  if (IsCreated())
    SetSize(m_box.GetSize());
}

bool CGUISysStringFineEditDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
  m_control.BeginCapture();
  m_capturing = true;
  m_closed = false;
  m_valueAtOpening = m_control.GetValue();
  SetCloseOnEscape(true);
  if (!CWidgetEventsTarget::OnCreate(event))
    return false;
  Unsubscribe();
  SetTitle(m_control.GetInfo().GetName());
  if (!PlaceField(*this, m_box))
    return false;
  m_box.SetFocus(true);
  Subscribe();
  return true;
}

void CGUISysStringFineEditDialog::OnWindowDestroyed() {
  Unsubscribe();
  m_closed = true;
  if (m_capturing) {
    m_capturing = false;
    m_control.EndCapture();
  }
}

void CGUISysStringFineEditDialog::Subscribe() {
  m_box.GetFocusChangedEvent().AddListener(m_focusListener);
  m_box.GetReturnEvent().AddListener(m_returnListener);
  m_box.GetEscapeEvent().AddListener(m_escapeListener);
  GetFocusChangedEvent().AddListener(m_keyStatusListener);
}

void CGUISysStringFineEditDialog::Unsubscribe() {
  GetFocusChangedEvent().RemoveListenerAll(&m_keyStatusListener);
  m_box.GetEscapeEvent().RemoveListenerAll(&m_escapeListener);
  m_box.GetReturnEvent().RemoveListenerAll(&m_returnListener);
  m_box.GetFocusChangedEvent().RemoveListenerAll(&m_focusListener);
}

void CGUISysStringFineEditDialog::PostClose() { GetThreadInvoker().Post(&m_closeCommand, false); }

void CGUISysStringFineEditDialog::OnFieldFocusChanged() {
  if (!m_box.HasFocus())
    PostClose();
}

void CGUISysStringFineEditDialog::OnKeyStatusChanged() {
  if (!HasFocus())
    PostClose();
}

// Each keystroke was written: the string goes back to its value at the
// opening, inside the dialog's gesture, and the field's edit ends without
// writing again.
void CGUISysStringFineEditDialog::OnEscape() {
  m_box.DiscardEdit();
  if (m_capturing)
    m_control.SetValue(m_valueAtOpening.GetString());
}

void CGUISysStringFineEditDialog::Close() { Destroy(); }

}  // namespace Vexlo::DataModel::GUIWidgets
