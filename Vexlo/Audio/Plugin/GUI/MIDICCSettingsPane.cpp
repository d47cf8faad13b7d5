#include "Vexlo/Audio/Plugin/GUI/MIDICCSettingsPane.h"

#include <algorithm>

#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"
#include "Vexlo/Layout/TableLayoutCell.h"

namespace Vexlo::Audio::Plugin {

namespace {

constexpr int kLineScrollH = 5;
constexpr int kLineScrollV = 20;

}  // namespace

CMIDICCSettingsPane::CMIDICCSettingsPane(const IConstMIDICCMessage& lastMessage, const Params* params,
                                         Settings& settings, Core::TIValue<bool>* useDefault)
    : CWidgetEventsTarget(&CWidget::GetEventsTarget()),
      settings_(settings),
      params_(params),
      lastMessage_(lastMessage),
      useDefault_(useDefault) {
  SetHorizontalLineScroll(kLineScrollH);
  SetVerticalLineScroll(kLineScrollV);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane() {
  SetContent(nullptr, false);
  Release();
  content_.RemoveAllLightWidgets();
  Destroy();
}

int CMIDICCSettingsPane::GetRowCount() const {
  const int params = params_ != nullptr ? params_->GetCount() : 0;
  return std::min(settings_.GetCount(), params);
}

void CMIDICCSettingsPane::Release() {
  rows_.clear();
  allRow_ = CRowWidgets();
  useGlobalBox_ = nullptr;
  labels_.clear();
  learnLinks_.clear();
  multipleLinks_.clear();
  useGlobalLink_ = nullptr;
  learnGroup_ = nullptr;
  for (auto*& link : allLinks_) link = nullptr;
  widgets_.clear();
  values_.clear();
}

bool CMIDICCSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
  CWidgetEventsTarget::OnCreate(event);
  Release();
  content_.RemoveAllLightWidgets();
  if (!content_.Create(*this)) return true;
  SetContent(&content_, false);
  FitContent();
  return true;
}

void CMIDICCSettingsPane::FitContent() {
  if (!content_.IsCreated()) return;
  const Core::C2DSize pane = GetSize();
  content_.SetSize(Core::C2DSize(std::max(laidOut_.width, pane.width), std::max(laidOut_.height, pane.height)));
}

void CMIDICCSettingsPane::OnFrameChanged() {
  CScrollablePane::OnFrameChanged();
  FitContent();
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent& event) {
  Release();
  content_.GetInputManager().SetFocus(nullptr);
  CWidgetEventsTarget::OnDestroy(event);
}

void CMIDICCSettingsPane::BindEnableToUseGlobal(Core::IEnable&) {}

const CMIDICCSettingsPane::CRowWidgets& CMIDICCSettingsPane::GetRowWidgets(int row) const {
  if (row >= 0 && row < static_cast<int>(rows_.size())) return rows_[static_cast<size_t>(row)];
  return allRow_;
}

std::vector<std::string> CMIDICCSettingsPane::GetLabels() const {
  std::vector<std::string> texts;
  for (const auto* label : labels_) texts.emplace_back(label->text.GetValue());
  return texts;
}

}  // namespace Vexlo::Audio::Plugin
