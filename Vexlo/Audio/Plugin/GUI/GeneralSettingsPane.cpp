/*
 * Binds the values handed to the constructor to edit controls and lays them out in one scrolling
 * column. The parameters, links and control objects live as long as the pane; OnCreate gives the
 * controls their views, adds the labels and connects the enable bindings, and OnDestroy drops
 * those bindings again. A layout is computed once per creation, and later frame changes only
 * resize the content around the remembered size.
 */
#include "Vexlo/Audio/Plugin/GUI/GeneralSettingsPane.h"

#include <sys/stat.h>

#include <algorithm>

#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"

namespace Vexlo::Audio::Plugin {

namespace {

using Layout::kLayoutColumn;
using Layout::kLayoutRow;
using SettingsPage::CAligned;

constexpr int kPathBoxWidth = 450;
constexpr int kPathBoxHeight = 20;
constexpr int kRefreshBoxWidth = 35;
constexpr double kMinRefreshRate = 1.0;
constexpr double kMaxRefreshRate = 500.0;
constexpr double kDefaultRefreshRate = 20.0;

GUI::CWidgetLayoutCell* GeneralCell(GUI::IWidget& widget) { return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, kLayoutRow); }

GUI::CLightWidgetLayoutCell* GeneralCell(GUI::ILightWidget& widget) {
  return new GUI::CLightWidgetLayoutCell(&widget, 0, 0, 0, kLayoutRow);
}

Layout::CGroupLayoutCell* GeneralRow(int spacing) { return new Layout::CGroupLayoutCell(0, 0, 0, 0, spacing, kLayoutRow); }

}  // namespace

// A row's members are made only when its value is given, so a null link or box later means the row
// was not asked for.
CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TIValue<bool>* useGlobalSkin,
                                           Core::TIValue<double>* refreshRate)
    : CWidgetEventsTarget(&CWidget::GetEventsTarget()), skinPath_(skinPath), pathBox_(skinPath) {
  if (useGlobalSkin != nullptr) {
    useGlobalLink_ = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
    // Reversed: a ticked box (1) sends 0 to the enable parameters and greys the widgets out.
    useGlobalLink_->SetReverse(true);
    useGlobalLink_->Enable(true);
    useGlobalParam_ = SettingsPage::NewBoolValueParam(*useGlobalSkin, "Use global skin");
    useGlobalLink_->ConnectSource(useGlobalParam_.get());
    useGlobalBox_ = std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(*useGlobalParam_);
  }
  if (refreshRate != nullptr) {
    refreshParam_ = SettingsPage::NewDoubleValueParam(*refreshRate, "Output data refresh rate");
    SettingsPage::Describe(refreshParam_->GetInfo(), "Output data refresh rate", SettingsPage::kRealType,
                           kMinRefreshRate, kMaxRefreshRate, kDefaultRefreshRate);
    refreshBox_ = std::make_unique<DataModel::GUIWidgets::CGUISysParamTextEditBox>(*refreshParam_);
    DataModel::Objects::CParamDataToText& text = refreshBox_->GetTextControl().GetConverter();
    text.SetFormat("%.0f");
    text.SetTemplate("{value}");
  }
  browse_.GetClickedEventProvider().AddListener(&browseCommand_);
}

CGeneralSettingsPane::~CGeneralSettingsPane() {
  SetContent(nullptr, false);
  // browseCommand_ is declared last and so destroyed first; the button must not keep it as a
  // listener.
  browse_.GetClickedEventProvider().RemoveListenerAll(&browseCommand_);
  ReleaseBindings();
  // The link lets go of its source before the source goes.
  if (useGlobalLink_ != nullptr) useGlobalLink_->Disconnect();
  content_.RemoveAllLightWidgets();
  // The controls go with their views before the pane does.
  Destroy();
}

// Disconnecting also drops the source, so it is connected again for the next OnCreate. The
// bindings are freed last, because the link would otherwise still point at them.
void CGeneralSettingsPane::ReleaseBindings() {
  if (useGlobalLink_ != nullptr) useGlobalLink_->Disconnect();
  if (useGlobalLink_ != nullptr && useGlobalParam_ != nullptr) useGlobalLink_->ConnectSource(useGlobalParam_.get());
  bindings_.clear();
}

void CGeneralSettingsPane::BindEnableToUseGlobal(Core::IEnable& widget) {
  if (useGlobalLink_ == nullptr) return;
  // The vector owns the parameter; the link keeps a bare pointer, which stays valid when the
  // vector grows because only the unique_ptr moves.
  bindings_.push_back(SettingsPage::NewEnableParam(widget));
  useGlobalLink_->ConnectDestination(bindings_.back().get());
}

// Clears the page first, so that a view created again gets no second set of labels or bindings.
bool CGeneralSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
  CWidgetEventsTarget::OnCreate(event);
  ReleaseBindings();
  content_.RemoveAllLightWidgets();
  if (!content_.Create(*this)) return true;
  SetContent(&content_, false);
  GUI::ILightWidget& root = content_.GetRoot();
  const CAligned left(Core::Align::kLeft, Core::Align::kVCenter);

  Layout::CGroupLayoutCell column(0, 0, 15, 5, 5, kLayoutColumn);
  if (useGlobalBox_ != nullptr) {
    Layout::CGroupLayoutCell* row = GeneralRow(5);
    useGlobalBox_->Create(content_);
    useGlobalBox_->RequestRedraw();
    row->AddCell(GeneralCell(*useGlobalBox_), left, 1);
    row->AddCell(GeneralCell(*SettingsPage::AddLabel(root, "Use global skin", nullptr)), left, 1);
    column.AddCell(row, left, 1);
  }
  // An empty row, there to widen the gap above the path.
  column.AddCell(GeneralRow(0), left, 1);
  column.AddCell(GeneralCell(*SettingsPage::AddLabel(root, "Skin file path:", nullptr)), left, 1);

  Layout::CGroupLayoutCell* pathRow = GeneralRow(10);
  pathBox_.Create(content_);
  pathBox_.SetSize(Core::C2DSize(kPathBoxWidth, kPathBoxHeight));
  pathBox_.RequestRedraw();
  browse_.Create(content_);
  browse_.SetText("Browse...");
  browse_.RequestRedraw();
  pathRow->AddCell(GeneralCell(pathBox_), left, 1);
  pathRow->AddCell(GeneralCell(browse_), left, 1);
  column.AddCell(pathRow, left, 1);
  BindEnableToUseGlobal(pathBox_);
  BindEnableToUseGlobal(browse_);

  if (refreshBox_ != nullptr) {
    Layout::CGroupLayoutCell* row = GeneralRow(5);
    row->AddCell(GeneralCell(*SettingsPage::AddLabel(root, "Output data refresh rate:", nullptr)), left, 1);
    refreshBox_->Create(content_);
    refreshBox_->RequestRedraw();
    // Fixes the width and keeps the height the box has after its creation.
    refreshBox_->SetSize(Core::C2DSize(kRefreshBoxWidth, refreshBox_->GetSize().height));
    row->AddCell(GeneralCell(*refreshBox_), left, 1);
    row->AddCell(GeneralCell(*SettingsPage::AddLabel(root, "Hz", nullptr)), left, 1);
    column.AddCell(row, left, 1);
  }

  column.SetLayoutEnabled(true);
  column.UpdateSize();
  column.Arrange(Core::C2DPoint(), Core::C2DPoint());
  // Kept for FitContent, which must size the content after the cells are gone.
  laidOut_ = column.GetSize();
  FitContent();
  return true;
}

void CGeneralSettingsPane::FitContent() {
  if (!content_.IsCreated()) return;
  // The content fills what shows beside the scroll bars; filled under the
  // vertical bar it would bring a needless horizontal one.
  content_.SetSize(GetFillingSize(laidOut_));
}

void CGeneralSettingsPane::OnFrameChanged() {
  CScrollablePane::OnFrameChanged();
  FitContent();
}

void CGeneralSettingsPane::OnDestroy(const GUI::IEvent& event) {
  ReleaseBindings();
  // The focus must not stay on a control whose view is about to go.
  content_.GetInputManager().SetFocus(nullptr);
  CWidgetEventsTarget::OnDestroy(event);
}

// The path is written only after a choice, so a cancelled dialog changes nothing; the box shows
// the same value and needs no update from here.
void CGeneralSettingsPane::Browse() {
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetFilter("Skin Files (*.xml)", "*.xml");
  const char* shown = skinPath_.GetValue();
  struct stat info {};
  // An empty or vanished path gives the dialog no starting point; otherwise a directory opens as
  // the folder and a file is preselected.
  if (shown[0] != '\0' && stat(shown, &info) == 0) {
    if (S_ISDIR(info.st_mode))
      dialog.SetInitialDirectory(shown);
    else
      dialog.SetInitialFile(shown);
  }
  char* chosen = nullptr;
  if (!dialog.DoModal(nullptr, &chosen) || chosen == nullptr) return;
  skinPath_.SetValue(chosen);
  delete[] chosen;
}

}  // namespace Vexlo::Audio::Plugin
