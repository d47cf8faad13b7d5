#pragma once
// A small modal window that asks the user to pick one entry of a list: a
// line of text, a drop-down list with the entries (the first selected),
// and "Ok" (the default button) and "Cancel". Ok and Cancel both report the
// selection, Ok as accepted; Escape or the close button report -1, not
// accepted, whatever an earlier run of the same dialog answered. The
// controls exist only while the window does: each creation fills them again
// from the text and entries the dialog keeps.

#include <vector>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/DropDownList.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::GUI::Dialogs {

class CDropDownDialog : public CWindow, public CWidgetEventsTarget {
public:
  CDropDownDialog();
  ~CDropDownDialog() override;

  void SetText(const char* text);
  void AddItem(const char* text);
  // Creates the window when it does not exist and runs it until it closes;
  // writes the chosen index (-1 when closed without Ok or Cancel) and
  // answers whether Ok chose it. The modal responder is asked first: its
  // answer is the index, accepted when not negative.
  bool DoModal(int* chosenIndex);

  bool CreateInNativeWindow(NativeWindow parent) override;
  IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const IWindowCreateEvent& event) override;

  // The controls, for their owners' tests.
  Widgets::CDropDownList& GetList() { return m_list; }
  Widgets::CButton& GetOkButton() { return m_ok; }
  Widgets::CButton& GetCancelButton() { return m_cancel; }
  const char* GetText() const { return m_textValue.GetString(); }

private:
  void OnOk();
  void OnCancel();

  Core::TCommand<CDropDownDialog>* m_okListener = nullptr;
  Core::TCommand<CDropDownDialog>* m_cancelListener = nullptr;
  LightWidgets::CTextLightWidget m_text{true};
  CLightWidgetAdapter m_textHost{&m_text, false};
  Widgets::CDropDownList m_list;
  Widgets::CButton m_ok;
  Widgets::CButton m_cancel;
  bool m_accepted = false;
  std::vector<Core::CCharString> m_entries;
  int m_chosenIndex = -1;
  Core::CCharString m_textValue;
};

}  // namespace Vexlo::GUI::Dialogs
