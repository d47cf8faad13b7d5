/*
 * Builds the settings window from members that live as long as the dialog, runs it modally and
 * reports how it ended. The window must be created before DoModal, because OnCreate fills the
 * tabs, lays out the buttons and connects their clicks. OnOk and OnCancel record the outcome in
 * accepted_ and destroy the window, and DoModal returns that flag once the run is over. OnDestroy
 * takes the panes out of the tab widget but keeps the click handlers, so the same dialog can be
 * created again. Serialize and DeSerialize carry the selected tab's index.
 */
#include "Vexlo/Audio/Plugin/GUI/PluginSettingsDialog.h"

#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::Plugin {

namespace {

using Layout::kLayoutColumn;
using Layout::kLayoutRow;

constexpr int32_t kDialogStateVersion = 0;
constexpr int kTabsWidth = 700;
constexpr int kTabsHeight = 540;
// A pane placed at (5, 24) ends at 690 by 534, inside the 700 by 540 of the tab widget.
constexpr int kPaneWidth = 685;
constexpr int kPaneHeight = 510;
constexpr int kPaneLeft = 5;
constexpr int kPaneTop = 24;

// The pointer shows the arrow while the window is built, whatever the
// host showed over its own window.
class CDialogArrowCursor {
 public:
  // The current cursor has to be read before the arrow replaces it, or the destructor would have
  // nothing to restore.
  CDialogArrowCursor() : kept_(GUI::GetCurrentCursor()) { GUI::SetCurrentCursor(GUI::GetStandardCursor(GUI::kCursorNormal)); }
  ~CDialogArrowCursor() { GUI::SetCurrentCursor(kept_); }
  CDialogArrowCursor(const CDialogArrowCursor&) = delete;
  CDialogArrowCursor& operator=(const CDialogArrowCursor&) = delete;

 private:
  unsigned long kept_;
};

}  // namespace

// The qualified CWindow::GetEventsTarget() gets the window's own target; the override would return
// this dialog and chain it to itself. Which tabs exist is decided here from the setting counts, so
// settings added later bring no new tab.
CPluginSettingsDialog::CPluginSettingsDialog(const IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinPath,
                                             const Params* inputParams, Settings& inputSettings,
                                             const Params* outputParams, Settings& outputSettings,
                                             Core::TIValue<double>* refreshRate, Core::TIValue<bool>* useGlobalSkin,
                                             Core::TIValue<bool>* inputUsesGlobal,
                                             Core::TIValue<bool>* outputUsesGlobal)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()),
      general_(skinPath, useGlobalSkin, refreshRate),
      inputs_(lastMessage, inputParams, inputSettings, inputUsesGlobal),
      outputs_(lastMessage, outputParams, outputSettings, outputUsesGlobal),
      hasInputTab_(inputSettings.GetCount() > 0),
      hasOutputTab_(outputSettings.GetCount() > 0) {
  outputs_.SetOutput(true);
  SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog() {
  // The listeners are removed before the commands are deleted, since the buttons outlive this body
  // and would keep dangling pointers. Both commands are null if OnCreate never got as far as
  // connecting them.
  if (okCommand_ != nullptr) ok_.GetClickedEventProvider().RemoveListenerAll(okCommand_);
  if (cancelCommand_ != nullptr) cancel_.GetClickedEventProvider().RemoveListenerAll(cancelCommand_);
  delete okCommand_;
  delete cancelCommand_;
  okCommand_ = cancelCommand_ = nullptr;
  // The panes and buttons go with their views before the window does.
  Destroy();
}

bool CPluginSettingsDialog::CreateInNativeWindow(GUI::NativeWindow parent) { return CreateTitledWindow(parent); }

// Ranges from 1 to 3. Indices count only the tabs present: with output settings but no input
// settings the count is 2 and "Control Output" is tab 1, not 2.
int CPluginSettingsDialog::GetTabCount() const { return 1 + (hasInputTab_ ? 1 : 0) + (hasOutputTab_ ? 1 : 0); }

int CPluginSettingsDialog::GetSelectedTab() const { return tabs_.GetSelectedTab(); }

bool CPluginSettingsDialog::DoModal() {
  // Clears the result of an earlier run, so a window that was never created, or one closed without
  // OnOk, gives false.
  accepted_ = false;
  if (IsCreated()) RunModal();
  // However the run ended, the window does not stay behind.
  Destroy();
  return accepted_;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const {
  const bool version = stream.WriteInt("v", kDialogStateVersion);
  const int32_t tab = GetSelectedTab();
  // The tab is written even if the version failed, but the result is true only when both writes
  // succeeded.
  return stream.WriteInt("tab", tab) && version;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream) {
  int32_t version = 0;
  int32_t tab = 0;
  const bool read = stream.ReadInt("v", version) && stream.ReadInt("tab", tab);
  // A stored index with no tab now, such as 2 when only two tabs exist, leaves the selection
  // alone, and the read still counts as successful.
  if (read) SelectTab(tab);
  return read;
}

void CPluginSettingsDialog::SelectTab(int index) {
  // An index past the tabs present would be remembered as the one shown.
  if (index < 0 || index >= GetTabCount()) return;
  tabs_.SelectTab(index);
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
  // Restores the previous cursor on every way out, including the early return below.
  const CDialogArrowCursor arrow;
  CWidgetEventsTarget::OnCreate(event);
  GUI::IWidget* content = GetContent();
  if (content == nullptr) return false;

  GUI::CWidgetLayoutCell column(content, 4, 4, 4, kLayoutColumn);
  column.SetAutoWidth(true);
  column.SetAutoHeight(true);
  tabs_.SetSize(Core::C2DSize(kTabsWidth, kTabsHeight));
  tabs_.Create(*content);
  Layout::CLayoutOptions plain;
  column.AddCell(new GUI::CWidgetLayoutCell(&tabs_, 0, 0, 0, kLayoutColumn), plain, 1);
  // The order here fixes the tab indices, and skipped pages shift the later ones down.
  struct {
    GUI::IWidget& pane;
    const char* label;
    bool shown;
  } const pages[] = {
      {general_, "General", true},
      {inputs_, "Control Input", hasInputTab_},
      {outputs_, "Control Output", hasOutputTab_},
  };
  tabLabels_.clear();
  for (const auto& page : pages) {
    if (!page.shown) continue;
    tabLabels_.emplace_back(page.label);
    page.pane.SetSize(Core::C2DSize(kPaneWidth, kPaneHeight));
    page.pane.SetPosition(Core::C2DPoint(kPaneLeft, kPaneTop));
    tabs_.AddTab(page.pane, page.label);
  }
  tabs_.SetSize(Core::C2DSize(kTabsWidth, kTabsHeight));

  ok_.Create(*content);
  cancel_.Create(*content);
  ok_.SetText("Ok");
  cancel_.SetText("Cancel");
  auto* buttons = new Layout::CGroupLayoutCell(0, 0, 2, 2, 5, kLayoutRow);
  buttons->AddCell(new GUI::CWidgetLayoutCell(&ok_, 0, 0, 0, kLayoutRow), plain, 1);
  buttons->AddCell(new GUI::CWidgetLayoutCell(&cancel_, 0, 0, 0, kLayoutRow), plain, 1);
  SettingsPage::CAligned right(Core::Align::kRight, Core::Align::kVCenter);
  column.AddCell(buttons, right, 1);
  column.SetLayoutEnabled(true);
  column.UpdateSize();
  column.Arrange(Core::C2DPoint(), Core::C2DPoint());
  // The window takes the size its content needs.
  SetSize(content->GetSize());

  // A second creation of the window finds the handlers subscribed.
  if (okCommand_ == nullptr) {
    okCommand_ = new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnOk);
    cancelCommand_ = new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnCancel);
    ok_.GetClickedEventProvider().AddListener(okCommand_);
    cancel_.GetClickedEventProvider().AddListener(cancelCommand_);
  }
  return true;
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event) {
  // The window base passes its end on to its events target, this dialog.
  if (ending_) return;
  // Stops the nested call that CWindow::OnDestroy makes from removing the tabs and ending the
  // window a second time. It is reset afterwards so that a window created later can be torn down
  // too.
  ending_ = true;
  tabs_.RemoveAllTabs();
  tabLabels_.clear();
  CWindow::OnDestroy(event);
  ending_ = false;
}

void CPluginSettingsDialog::OnOk() {
  // Set before Destroy, which ends the window whose modal run DoModal is waiting on.
  accepted_ = true;
  Destroy();
}

void CPluginSettingsDialog::OnCancel() {
  accepted_ = false;
  Destroy();
}

}  // namespace Vexlo::Audio::Plugin
