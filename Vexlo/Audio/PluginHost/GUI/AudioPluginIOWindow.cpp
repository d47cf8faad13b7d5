/*
 * Shows a modal window for choosing how many inputs and outputs a plug-in uses and which channel
 * feeds each. Both directions run through the same code, with their state in a CSide. Creating the
 * window runs Build, which makes the widgets and layout; a new count then goes through
 * OnCountChanged and a new channel through OnChannelChosen. Both write to map_ at once, and Cancel
 * does not restore it, so the result of ShowModal is what separates accepted edits from abandoned
 * ones. Listeners stay attached from constructor to destructor, while labels, count lists and
 * cells are rebuilt with the window.
 */
#include "Vexlo/Audio/PluginHost/GUI/AudioPluginIOWindow.h"

#include <cmath>
#include <string>

#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"

namespace Vexlo::Audio::PluginHost {

namespace {

using Layout::kLayoutColumn;
using Layout::kLayoutRow;

constexpr unsigned kIntegerType = 1;
constexpr int kCountLabelWidth = 120;
constexpr int kCountListWidth = 140;
constexpr int kChannelRowWidth = 140;
constexpr int kChannelListHeight = 420;

// Built before the host that shows it.
struct CLabelText {
  GUI::LightWidgets::CTextLightWidget text_{true};
};

// A line of text in a host of its own; fitted to the text unless a width
// is given.
class CLabel : private CLabelText, public GUI::CLightWidgetAdapter {
 public:
  // Bases are constructed in the order they are declared, so text_ already exists when its address
  // goes to the adapter. CLabelText must stay first in the base list.
  CLabel(const std::string& text, int width) : CLightWidgetAdapter(&text_, false), width_(width) {
    text_.textDrawer.SetTextFormat(
        Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Core::Align::kVCenter, Core::Align::kLeft));
    text_.textDrawer.SetAutoSizeFlags(width <= 0, true);
    text_.text.SetValue(text.c_str());
  }
  bool Make(GUI::IWidget& parent) {
    if (!Create(parent)) return false;
    // A fixed width is applied after creation and keeps the height the text has by then.
    if (width_ > 0) text_.SetSize(Core::C2DSize(width_, text_.GetSize().height));
    return true;
  }

 private:
  int width_;
};

// Options are not copied: each use builds its own.
struct CAligned : Layout::CLayoutOptions {
  CAligned(Core::Align::EHAlign h, Core::Align::EVAlign v, float flex = 0.0f) {
    SetHAlign(h);
    SetVAlign(v);
    // A flex of zero leaves the option at its own default instead of setting it.
    if (flex > 0.0f) SetFlex(flex);
  }
};

// A fixed gap in a column.
Layout::CGroupLayoutCell* Gap(int height) {
  // An empty group has no content to take a height from, so automatic height is turned off and the
  // given height holds.
  auto* gap = new Layout::CGroupLayoutCell(0, height, 0, 0, 0, kLayoutColumn);
  gap->SetAutoHeight(false);
  return gap;
}

// Builds the plural and cuts its last letter for one: 0 gives "0 Inputs", 1 gives "1 Input", 2
// gives "2 Inputs".
std::string CountText(int count, bool inputs) {
  std::string text = std::to_string(count) + (inputs ? " Inputs" : " Outputs");
  if (count == 1) text.pop_back();  // the singular
  return text;
}

}  // namespace

// State of one direction. maxCount is the number of channels the plug-in has, choices the number
// of channels offered in each list. channels and listeners run in parallel by index, which the
// destructor relies on when it detaches them.
struct CAudioPluginIOWindow::CSide {
  CSide(bool inputs, int maxCount, int choices, int value)
      : inputs(inputs), maxCount(maxCount < 0 ? 0 : maxCount), choices(choices < 0 ? 0 : choices) {
    count.GetInfo().SetType(kIntegerType);
    count.GetInfo().SetMinValue(-1.0);
    // The parameter of the same name hides the member here and may be negative; this-> picks the
    // value already raised to zero.
    count.GetInfo().SetMaxValue(static_cast<double>(this->maxCount));
    count.GetInfo().SetDefaultValue(-1.0);
    // Set before the window adds its listener, so the starting value is not reported as a change.
    count.SetValue(static_cast<double>(value));
    for (int i = 0; i < this->maxCount; ++i) channels.push_back(std::make_unique<GUI::Widgets::CDropDownList>());
  }

  bool inputs;
  int maxCount;
  int choices;
  DataModel::Objects::CCaptureParam count;
  // Points at a widget owned by built_; null until Build and again after ReleaseBuilt.
  DataModel::GUIWidgets::CGUISysParamDropDownList* countList = nullptr;
  std::vector<std::unique_ptr<GUI::Widgets::CDropDownList>> channels;
  std::vector<std::unique_ptr<CChannelListener>> listeners;
  // The title and row pointers refer to cells in the layout tree under root_, so ReleaseBuilt must
  // clear them along with it.
  Layout::ILayoutCell* title = nullptr;
  std::vector<Layout::ILayoutCell*> rows;
};

// Execute receives no arguments, so a listener per list remembers which side and row it stands
// for.
class CAudioPluginIOWindow::CChannelListener : public Core::ICommand {
 public:
  CChannelListener(CAudioPluginIOWindow& window, CSide& side, int index) : window_(window), side_(side), index_(index) {}
  void Execute() override { window_.OnChannelChosen(side_, index_); }

 private:
  CAudioPluginIOWindow& window_;
  CSide& side_;
  int index_;
};

CAudioPluginIOWindow::CAudioPluginIOWindow(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor& processor,
                                           int inputChoices, int outputChoices)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), map_(map), processor_(processor) {
  const DSP::CProcessInfo& process = processor.GetProcessInfo();
  inputs_ = std::make_unique<CSide>(true, process.GetInputs().GetCount(), inputChoices, map.GetInputsCount());
  outputs_ = std::make_unique<CSide>(false, process.GetOutputs().GetCount(), outputChoices, map.GetOutputsCount());
  inputs_->count.GetValueChangedEvent().AddListener(&inputsCountChanged_);
  outputs_->count.GetValueChangedEvent().AddListener(&outputsCountChanged_);
  for (CSide* side : {inputs_.get(), outputs_.get()}) {
    for (int i = 0; i < side->maxCount; ++i) {
      // The listener keeps a reference to the side, which holds because the CSide sits on the heap
      // and is not replaced during the window's life.
      side->listeners.push_back(std::make_unique<CChannelListener>(*this, *side, i));
      side->channels[static_cast<size_t>(i)]->GetSelectionChangedEventProvider().AddListener(side->listeners.back().get());
    }
  }
  GetDefaultButtonManager().AddButton(&ok_);
  GetDefaultButtonManager().AddButton(&cancel_);
  ok_.GetClickedEventProvider().AddListener(&okCommand_);
  cancel_.GetClickedEventProvider().AddListener(&cancelCommand_);
  SetCloseOnEscape(true);
}

// Listeners are detached before anything is torn down, so no event raised by closing controls can
// reach the handlers of a half-destroyed window.
CAudioPluginIOWindow::~CAudioPluginIOWindow() {
  GetDefaultButtonManager().RemoveAllButtons();
  ok_.GetClickedEventProvider().RemoveListenerAll(&okCommand_);
  cancel_.GetClickedEventProvider().RemoveListenerAll(&cancelCommand_);
  inputs_->count.GetValueChangedEvent().RemoveListenerAll(&inputsCountChanged_);
  outputs_->count.GetValueChangedEvent().RemoveListenerAll(&outputsCountChanged_);
  for (CSide* side : {inputs_.get(), outputs_.get()})
    for (size_t i = 0; i < side->channels.size(); ++i)
      side->channels[i]->GetSelectionChangedEventProvider().RemoveListenerAll(side->listeners[i].get());
  // The controls go with their views before the window does.
  Destroy();
  // Comes after Destroy so that the widget objects outlive the removal of their views.
  ReleaseBuilt();
}

bool CAudioPluginIOWindow::CreateInNativeWindow(GUI::NativeWindow parent) { return CreateTitledWindow(parent); }

bool CAudioPluginIOWindow::ShowModal(GUI::IWidget* owner) {
  // Starts as refused, so a run that ends without OnOk, such as by Escape, returns false, even
  // when the window was accepted in an earlier run.
  accepted_ = false;
  if (GUI::IModalResponder* responder = GUI::GetModalResponder()) {
    int answer = -1;
    // A responder may answer in place of the user, in which case no window is created. Zero or
    // more counts as accepted; the initial -1 makes an answer left unset read as cancelled. If it
    // declines, the real window is shown.
    if (responder->Answer(GUI::CModalRequest{GUI::EModalKind::kDialog, this}, answer)) return answer >= 0;
  }
  const bool created = owner != nullptr ? Create(static_cast<GUI::IObject&>(*owner)) : Create();
  if (!created) return false;
  Center();
  Show(true);
  BringToFront();
  RunModal();
  // However the run ended, the window does not stay behind.
  Destroy();
  return accepted_;
}

// Building here gives every creation a fresh set of widgets, so the window can be shown again
// after Destroy.
bool CAudioPluginIOWindow::OnCreate(const GUI::IWindowCreateEvent& event) {
  CWidgetEventsTarget::OnCreate(event);
  Build();
  return true;
}

// The cells refer to the widgets, so the layout tree goes before built_ deletes them. The side
// pointers are cleared because they would otherwise dangle. The channel lists and buttons are
// members and survive.
void CAudioPluginIOWindow::ReleaseBuilt() {
  root_.reset();
  for (CSide* side : {inputs_.get(), outputs_.get()}) {
    side->title = nullptr;
    side->rows.clear();
    side->countList = nullptr;
  }
  built_.clear();
}

void CAudioPluginIOWindow::Build() {
  ReleaseBuilt();
  GUI::IWidget* content = GetContent();
  // Without a content widget the window stays empty; the side pointers are then null, which
  // UpdateRows and the display queries allow for.
  if (content == nullptr) return;
  root_ = std::make_unique<GUI::CWidgetLayoutCell>(content, 15, 10, 4, kLayoutColumn);
  root_->SetAutoWidth(true);
  root_->SetAutoHeight(true);
  const CAligned left(Core::Align::kLeft, Core::Align::kVCenter);

  for (CSide* side : {inputs_.get(), outputs_.get()}) {
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow);
    auto* label = new CLabel(side->inputs ? "Audio Inputs:" : "Audio Outputs:", kCountLabelWidth);
    // Ownership passes to built_ at once, before the label is created in the window.
    built_.emplace_back(label);
    label->Make(*content);
    auto* list = new DataModel::GUIWidgets::CGUISysParamDropDownList(side->count, false);
    built_.emplace_back(list);
    list->Create(*content);
    list->SetSize(Core::C2DSize(kCountListWidth, list->GetSize().height));
    side->countList = list;
    const int current = side->inputs ? processor_.GetIOConfiguration().GetInputs().GetCount()
                                     : processor_.GetIOConfiguration().GetOutputs().GetCount();
    const int value = side->inputs ? map_.GetInputsCount() : map_.GetOutputsCount();
    // "Automatic" shows the plug-in's present count, as in "Automatic (2)", while the map leaves
    // the count open. The temporary string lives until the call ends, so the pointer from c_str()
    // stays valid for it.
    list->AddItem(value == -1 ? ("Automatic (" + std::to_string(current) + ")").c_str() : "Automatic");
    // Items must match the parameter's range from -1 to maxCount: for a maximum of 2 these are
    // Automatic, 0, 1 and 2, four entries for four values.
    for (int k = 0; k <= side->maxCount; ++k) list->AddItem(CountText(k, side->inputs).c_str());
    // Item 0 stands for -1, so the index is the count plus one: a count of 2 selects item 3.
    list->SelectItem(value + 1);
    row->AddCell(new GUI::CWidgetLayoutCell(label, 0, 0, 0, kLayoutRow), left, 1);
    row->AddCell(new GUI::CWidgetLayoutCell(list, 0, 0, 0, kLayoutRow), left, 1);
    root_->AddCell(row, left, 1);
  }
  root_->AddCell(Gap(8), left, 1);

  auto* channels = new Layout::CGroupLayoutCell(0, 0, 0, 0, 4, kLayoutRow);
  for (CSide* side : {inputs_.get(), outputs_.get()}) {
    auto* column = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutColumn);
    BuildSide(*side, *column);
    channels->AddCell(column, CAligned(Core::Align::kLeft, Core::Align::kTop), 1);
  }
  root_->AddCell(channels, CAligned(Core::Align::kHCenter, Core::Align::kTop), 1);
  root_->AddCell(Gap(4), left, 1);

  ok_.Create(*content);
  cancel_.Create(*content);
  ok_.SetText("Ok");
  cancel_.SetText("Cancel");
  GetDefaultButtonManager().SetDefaultButton(&ok_);
  auto* buttons = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow);
  buttons->AddCell(new GUI::CWidgetLayoutCell(&ok_, 0, 0, 0, kLayoutRow), left, 1);
  buttons->AddCell(new GUI::CWidgetLayoutCell(&cancel_, 0, 0, 0, kLayoutRow), left, 1);
  root_->AddCell(buttons, CAligned(Core::Align::kRight, Core::Align::kVCenter), 1);

  // Rows are shown or hidden and lists filled before the layout runs, so that it works from the
  // final contents.
  UpdateRows();
  RefillChannels();
  Relayout();
}

// Creates a row for every channel the plug-in has, whatever the current count. UpdateRows then
// shows or hides them, so a changed count needs no rebuild.
void CAudioPluginIOWindow::BuildSide(CSide& side, Layout::CGroupLayoutCell& column) {
  GUI::IWidget& content = *GetContent();
  const CAligned left(Core::Align::kLeft, Core::Align::kVCenter);
  auto* title = new CLabel(side.inputs ? "Input Channels" : "Output Channels", 0);
  built_.emplace_back(title);
  title->Make(content);
  auto* titleCell = new GUI::CWidgetLayoutCell(title, 0, 0, 0, kLayoutRow);
  column.AddCell(titleCell, left, 1);
  side.title = titleCell;

  // Rows that would pass the height wrap into a further column.
  auto* list = new Layout::CGroupLayoutCell(0, 0, 4, 4, 0, kLayoutColumn);
  list->SetReflow(true);
  list->SetMaximumSize(Core::C2DSize(-1, kChannelListHeight));
  const CAligned flex(Core::Align::kLeft, Core::Align::kVCenter, 1.0f);
  for (int i = 0; i < side.maxCount; ++i) {
    auto* row = new Layout::CGroupLayoutCell(kChannelRowWidth, 0, 0, 0, 1, kLayoutRow);
    row->SetAutoWidth(false);
    char number[16];
    // Numbers start at one and are padded to two digits: index 0 gives "01.", index 9 gives "10.".
    std::snprintf(number, sizeof number, "%02d.", i + 1);
    auto* label = new CLabel(number, 0);
    built_.emplace_back(label);
    label->Make(content);
    // The list belongs to the side and already has its listener from the constructor; just its
    // view is created here.
    GUI::Widgets::CDropDownList& channel = *side.channels[static_cast<size_t>(i)];
    channel.Create(content);
    row->AddCell(new GUI::CWidgetLayoutCell(label, 0, 0, 0, kLayoutRow), left, 1);
    row->AddCell(new GUI::CWidgetLayoutCell(&channel, 0, 0, 0, kLayoutRow), flex, 1);
    // The position in rows equals the channel index, which UpdateRows and IsRowDisplayed depend
    // on.
    side.rows.push_back(row);
    list->AddCell(row, left, 1);
  }
  column.AddCell(list, CAligned(Core::Align::kLeft, Core::Align::kTop), 1);
}

void CAudioPluginIOWindow::UpdateRows() {
  for (CSide* side : {inputs_.get(), outputs_.get()}) {
    const int count = side->inputs ? map_.GetInputsCount() : map_.GetOutputsCount();
    if (side->title != nullptr) side->title->SetDisplay(count > 0);
    // With a count of 2 rows 0 and 1 show; with -1, automatic, none do and the title is hidden
    // too. The index is cast to int because an unsigned comparison would turn -1 into a huge
    // number and show every row.
    for (size_t i = 0; i < side->rows.size(); ++i) side->rows[i]->SetDisplay(static_cast<int>(i) < count);
  }
}

void CAudioPluginIOWindow::RefillChannels() {
  // Clearing and selecting items can raise selection events; the flag makes OnChannelChosen ignore
  // them, so refilling never writes to the map.
  updating_ = true;
  for (CSide* side : {inputs_.get(), outputs_.get()}) {
    for (int i = 0; i < static_cast<int>(side->channels.size()); ++i) {
      GUI::Widgets::CDropDownList& list = *side->channels[static_cast<size_t>(i)];
      list.RemoveAllItems();
      list.AddItem("None");
      for (int k = 1; k <= side->choices; ++k) list.AddItem(("Channel " + std::to_string(k)).c_str());
      const int channel = side->inputs ? map_.GetInputChannel(i) : map_.GetOutputChannel(i);
      // Item 0 is "None" for channel -1, and channel 0 is item 1, "Channel 1". With 2 choices
      // there are 3 items, so channel 1 selects item 2, while channel 5 would need item 6 and
      // shows as "None". The map keeps its 5 until the user picks something.
      list.SelectItem(channel >= -1 && channel + 1 < list.GetItemCount() ? channel + 1 : 0);
    }
  }
  updating_ = false;
}

void CAudioPluginIOWindow::Relayout() { GUI::RelayoutWindowContent(*this, root_.get()); }

void CAudioPluginIOWindow::OnCountChanged(CSide& side) {
  // The parameter stores a double, so it is rounded to the nearest integer instead of cut off
  // towards zero.
  const int count = static_cast<int>(std::lround(side.count.GetValue()));
  if (side.inputs)
    map_.SetInputsCount(count);
  else
    map_.SetOutputsCount(count);
  UpdateRows();
  RefillChannels();
  Relayout();
}

void CAudioPluginIOWindow::OnInputsCountChanged() { OnCountChanged(*inputs_); }
void CAudioPluginIOWindow::OnOutputsCountChanged() { OnCountChanged(*outputs_); }

// Reverses the mapping of RefillChannels: "None", item 0, stores -1 and "Channel 3", item 3,
// stores 2.
void CAudioPluginIOWindow::OnChannelChosen(CSide& side, int index) {
  if (updating_) return;
  const int channel = side.channels[static_cast<size_t>(index)]->GetSelectedIndex() - 1;
  if (side.inputs)
    map_.SetInputChannel(index, channel);
  else
    map_.SetOutputChannel(index, channel);
}

void CAudioPluginIOWindow::OnOk() {
  // The answer is recorded before the window goes, ready for ShowModal to return. ShowModal calls
  // Destroy once more after the run, so a repeated call has to be harmless.
  accepted_ = true;
  Destroy();
}

void CAudioPluginIOWindow::OnCancel() {
  accepted_ = false;
  Destroy();
}

// Null while no widgets are built.
DataModel::GUIWidgets::CGUISysParamDropDownList* CAudioPluginIOWindow::GetCountList(bool inputs) {
  return (inputs ? inputs_ : outputs_)->countList;
}

// The index is not checked and must lie from 0 to maxCount - 1. The lists exist from construction
// on, even before the window is created.
GUI::Widgets::CDropDownList& CAudioPluginIOWindow::GetChannelList(bool inputs, int index) {
  return *(inputs ? inputs_ : outputs_)->channels[static_cast<size_t>(index)];
}

bool CAudioPluginIOWindow::IsRowDisplayed(bool inputs, int index) const {
  const CSide& side = inputs ? *inputs_ : *outputs_;
  // A negative index becomes a huge unsigned value and fails the bound, so it yields false, as
  // does any index before Build.
  return static_cast<size_t>(index) < side.rows.size() && side.rows[static_cast<size_t>(index)]->IsDisplayed();
}

bool CAudioPluginIOWindow::IsTitleDisplayed(bool inputs) const {
  const CSide& side = inputs ? *inputs_ : *outputs_;
  return side.title != nullptr && side.title->IsDisplayed();
}

}  // namespace Vexlo::Audio::PluginHost
