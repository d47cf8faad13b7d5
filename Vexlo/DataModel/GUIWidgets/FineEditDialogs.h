#pragma once
// The small windows in which the user types an exact value over a widget:
// a title bar with the value's name and a text field, nothing else. The
// whole life of a dialog, from its window's creation to its closing, is one
// edit gesture on the control that opened it.
//
// Return and the focus leaving apply what was typed and close; Escape
// closes and puts back the value held when the dialog opened; so does
// nothing else. A click in another window closes the dialog as the focus
// leaves. A closed dialog stays hidden until its opener deletes it.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/Controls/StringViewer.h"
#include "Vexlo/DataModel/GUIWidgets/ParamFineEditDialogHook.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/SysStringWidgets.h"
#include "Vexlo/GUI/WidgetRoot.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog : public GUI::CWindow,
                                   public GUI::CWidgetEventsTarget,
                                   public IParamFineEditDialog {
 public:
  static constexpr int kEditWidth = 110;

  // The control is not owned and must outlive the dialog.
  explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
  ~CGUISysParamFineEditDialog() override;

  bool CreateInNativeWindow(GUI::NativeWindow parent) override { return CreateUtilityPanel(parent); }
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;

  CGUISysParamTextEditBox& GetEditBox() { return m_box; }
  // Whether the window is gone (closed) after it was made.
  bool IsClosed() const { return m_closed; }

 private:
  void Subscribe();
  void Unsubscribe();
  void PostClose();
  void OnFieldFocusChanged();
  void OnKeyStatusChanged();
  void OnEscape();
  void OnRebind();
  void Close();
  // The window's end, however it came: the gesture ends.
  void OnWindowDestroyed();

  Controls::IParamControl& m_control;
  CGUISysParamTextEditBox m_box;
  double m_valueAtOpening = 0.0;
  bool m_capturing = false;
  bool m_closed = false;
  Core::TCommand<CGUISysParamFineEditDialog> m_closeCommand{this, &CGUISysParamFineEditDialog::Close};
  Core::TCommand<CGUISysParamFineEditDialog> m_destroyedListener{this, &CGUISysParamFineEditDialog::OnWindowDestroyed};
  Core::TCommand<CGUISysParamFineEditDialog> m_returnListener{this, &CGUISysParamFineEditDialog::PostClose};
  Core::TCommand<CGUISysParamFineEditDialog> m_focusListener{this,
                                                             &CGUISysParamFineEditDialog::OnFieldFocusChanged};
  Core::TCommand<CGUISysParamFineEditDialog> m_keyStatusListener{this,
                                                                 &CGUISysParamFineEditDialog::OnKeyStatusChanged};
  Core::TCommand<CGUISysParamFineEditDialog> m_escapeListener{this, &CGUISysParamFineEditDialog::OnEscape};
  Core::TCommand<CGUISysParamFineEditDialog> m_rebindListener{this, &CGUISysParamFineEditDialog::OnRebind};
};

class CGUISysStringFineEditDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
 public:
  static constexpr int kEditWidth = 110;

  explicit CGUISysStringFineEditDialog(Controls::CStringControl& control);
  ~CGUISysStringFineEditDialog() override;

  // The field's width; its height stays.
  void SetEditWidth(int width);
  bool CreateInNativeWindow(GUI::NativeWindow parent) override { return CreateUtilityPanel(parent); }
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;

  CGUISysStringEditBox& GetEditBox() { return m_box; }
  bool IsClosed() const { return m_closed; }

 private:
  void Subscribe();
  void Unsubscribe();
  void PostClose();
  void OnFieldFocusChanged();
  void OnKeyStatusChanged();
  void OnEscape();
  void Close();
  // The window's end, however it came: the gesture ends.
  void OnWindowDestroyed();

  Controls::CStringControl& m_control;
  CGUISysStringEditBox m_box;
  Core::CCharString m_valueAtOpening;
  bool m_capturing = false;
  bool m_closed = false;
  Core::TCommand<CGUISysStringFineEditDialog> m_closeCommand{this, &CGUISysStringFineEditDialog::Close};
  Core::TCommand<CGUISysStringFineEditDialog> m_destroyedListener{this, &CGUISysStringFineEditDialog::OnWindowDestroyed};
  Core::TCommand<CGUISysStringFineEditDialog> m_returnListener{this, &CGUISysStringFineEditDialog::PostClose};
  Core::TCommand<CGUISysStringFineEditDialog> m_focusListener{this,
                                                              &CGUISysStringFineEditDialog::OnFieldFocusChanged};
  Core::TCommand<CGUISysStringFineEditDialog> m_keyStatusListener{this,
                                                                  &CGUISysStringFineEditDialog::OnKeyStatusChanged};
  Core::TCommand<CGUISysStringFineEditDialog> m_escapeListener{this, &CGUISysStringFineEditDialog::OnEscape};
};

// Opens a dialog, hidden until its window exists, owned by the window that
// hosts the opener (none when the opener is not in a window), with its
// top-left corner at the screen point, then makes it the key window.
// False, and the dialog stays closed, when no window could be made.
bool OpenFineEditDialog(GUI::CWindow& dialog, GUI::ILightWidget& opener, const Core::C2DPoint& screenPoint);

// The parameter widgets' dialogs (the knob's, the slider's, the text
// control's) made through the fine-edit hook.
IParamFineEditDialogFactory& GetSysParamFineEditDialogFactory();
// Installs that factory unless another is installed.
void InstallSysParamFineEditDialogs();

}  // namespace Vexlo::DataModel::GUIWidgets
