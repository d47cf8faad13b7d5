/*
 * Asks for one entry of a list in a modal window. DoModal creates and runs the window, and
 * OnCreate creates the controls, fills the list from the kept entries, lays everything out and
 * sizes the window to fit. A click on either button records m_accepted and m_chosenIndex and
 * destroys the window, after which DoModal hands the two back. When a modal responder answers,
 * DoModal returns without making a window.
 */
#include "Vexlo/GUI/DropDownDialog.h"

#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"

namespace Vexlo::GUI::Dialogs {

namespace {

constexpr int kColumn = 1;
constexpr int kRow = 0;

}  // namespace

// The qualified call names the window's own events target; GetEventsTarget as overridden here
// returns the dialog itself.
CDropDownDialog::CDropDownDialog() : CWidgetEventsTarget(&CWindow::GetEventsTarget()) {
  m_text.textDrawer.SetTextFormat(Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, 1, 0));
  m_text.textDrawer.SetAutoSize(true);
  GetDefaultButtonManager().AddButton(&m_ok);
  GetDefaultButtonManager().AddButton(&m_cancel);
  SetCloseOnEscape(true);
}

// Registrations and listeners go while m_ok and m_cancel still exist, and each listener leaves its
// provider before it is deleted, so that no provider is left pointing at a freed command.
CDropDownDialog::~CDropDownDialog() {
  GetDefaultButtonManager().RemoveAllButtons();
  if (m_okListener != nullptr)
    m_ok.GetClickedEventProvider().RemoveListenerAll(m_okListener);
  if (m_cancelListener != nullptr)
    m_cancel.GetClickedEventProvider().RemoveListenerAll(m_cancelListener);
  delete m_okListener;
  delete m_cancelListener;
  m_okListener = m_cancelListener = nullptr;
  // The controls go with their views before the window does.
  Destroy();
}

void CDropDownDialog::SetText(const char* text) {
  m_textValue = text != nullptr ? text : "";
  m_text.text.SetValue(m_textValue.GetString());
}

void CDropDownDialog::AddItem(const char* text) { m_entries.emplace_back(text != nullptr ? text : ""); }

bool CDropDownDialog::CreateInNativeWindow(NativeWindow parent) { return CreateTitledWindow(parent); }

bool CDropDownDialog::DoModal(int* chosenIndex) {
  // Each run starts unanswered: a dialog accepted once and then closed with
  // Escape must not report the index -1 as accepted.
  m_chosenIndex = -1;
  m_accepted = false;
  if (IModalResponder* responder = GetModalResponder()) {
    int answer = -1;
    if (responder->Answer(CModalRequest{EModalKind::kDialog, this}, answer)) {
      m_chosenIndex = answer;
      // An answer of 2 is accepted as index 2, while -1 is reported as not accepted.
      m_accepted = answer >= 0;
      if (chosenIndex != nullptr)
        *chosenIndex = m_chosenIndex;
      return m_accepted;
    }
  }
  if (!IsCreated())
    Create();
  RunModal();
  // However the run ended (a capped nested loop among them), the window
  // does not stay behind.
  Destroy();
  if (chosenIndex != nullptr)
    *chosenIndex = m_chosenIndex;
  return m_accepted;
}

bool CDropDownDialog::OnCreate(const IWindowCreateEvent&) {
  IWidget* root = GetContent();
  if (root == nullptr)
    return false;
  if (!m_list.Create(*root))
    return false;
  // The list needs its view before this loop, since AddItem answers -1 and adds nothing without
  // one. Its width is measured further down, once the titles are in.
  for (const Core::CCharString& entry : m_entries)
    m_list.AddItem(entry.GetString());
  // Without entries the list ignores index 0, as it is out of range.
  m_list.SelectItem(0);
  m_ok.Create(*root);
  m_cancel.Create(*root);
  m_textHost.Create(*root);
  GetDefaultButtonManager().SetDefaultButton(&m_ok);
  m_ok.SetText("Ok");
  m_cancel.SetText("Cancel");

  {
    // Computed once: the widgets keep their frames, the cells go.
    CWidgetLayoutCell rootCell(root, 20, 10, 5, kColumn);
    auto* textCell = new CWidgetLayoutCell(&m_textHost, 0, 0, 0, kColumn);
    auto* listCell = new CWidgetLayoutCell(&m_list, 0, 0, 0, kColumn);
    // Long plug-in names widen the list, and with it the dialog, rather
    // than being cut.
    listCell->SetMinimumSize(Core::C2DSize(m_list.GetFittingWidth(), 0));
    auto* gap = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kColumn);
    auto* buttons = new Layout::CGroupLayoutCell(0, 0, 0, 0, 10, kRow);
    auto* okCell = new CWidgetLayoutCell(&m_ok, 0, 0, 0, kColumn);
    auto* cancelCell = new CWidgetLayoutCell(&m_cancel, 0, 0, 0, kColumn);
    const Layout::CLayoutOptions plain;
    Layout::CLayoutOptions fullWidth;
    fullWidth.SetWidth(1.0f);
    Layout::CLayoutOptions right;
    right.SetHAlign(Core::Align::kRight);
    right.SetVAlign(Core::Align::kVCenter);
    rootCell.AddCell(textCell, plain, 1);
    rootCell.AddCell(listCell, fullWidth, 1);
    rootCell.AddCell(gap, plain, 1);
    buttons->AddCell(okCell, plain, 1);
    buttons->AddCell(cancelCell, plain, 1);
    rootCell.AddCell(buttons, right, 1);
    rootCell.SetAutoWidth(true);
    rootCell.SetAutoHeight(true);
    rootCell.UpdateSize();
    rootCell.Arrange(Core::C2DPoint(), Core::C2DPoint());
  }
  // The window takes the size its content needs.
  SetSize(root->GetSize());
  // Centring comes after SetSize because the position depends on the final size.
  Center();

  // OnCreate runs for each creation, but the buttons are members and outlast the window. Adding
  // the listeners again on a second run would call OnOk or OnCancel twice for one click.
  if (m_okListener == nullptr) {
    m_okListener = new Core::TCommand<CDropDownDialog>(this, &CDropDownDialog::OnOk);
    m_cancelListener = new Core::TCommand<CDropDownDialog>(this, &CDropDownDialog::OnCancel);
    m_ok.GetClickedEventProvider().AddListener(m_okListener);
    m_cancel.GetClickedEventProvider().AddListener(m_cancelListener);
  }
  // The list is not registered with the default button manager, so giving it the focus leaves Ok
  // as the default.
  m_list.SetFocus(true);
  return true;
}

void CDropDownDialog::OnOk() {
  m_accepted = true;
  // The index is read before Destroy, because GetSelectedIndex answers -1 once the list has no
  // view.
  m_chosenIndex = m_list.GetSelectedIndex();
  Destroy();
}

void CDropDownDialog::OnCancel() {
  m_accepted = false;
  m_chosenIndex = m_list.GetSelectedIndex();
  Destroy();
}

}  // namespace Vexlo::GUI::Dialogs
