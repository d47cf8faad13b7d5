/*
 * Shows a table of MIDI settings, one row per parameter, below an "All Parameters" row that writes
 * a whole column at once. Parameters wrap the fields of each setting, the widgets edit those
 * parameters, and links carry changes between them: from the top row to the rows, from the last
 * message to a learning row, and from the global switch to the enabled state. OnCreate makes all
 * names and shared values but widgets only for the rows in view; the first drawing starts a timer
 * whose CompleteRows makes the rest. Release tears the page down, users before what they use.
 */
#include "Vexlo/Audio/Plugin/GUI/MIDICCSettingsPane.h"

#include <algorithm>

#include "Vexlo/Audio/Plugin/GUI/MIDICCCurveNames.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"
#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"
#include "Vexlo/Layout/TableLayoutCell.h"

namespace Vexlo::Audio::Plugin {

namespace {

using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using Layout::kLayoutColumn;
using Layout::kLayoutRow;
using SettingsPage::CAligned;
using SettingsPage::CParamInfo;

constexpr int kLineScrollH = 5;
constexpr int kLineScrollV = 20;
constexpr int kFontHeight = 14;
constexpr int kBoldWeight = 700;
constexpr int kNumberBoxWidth = 30;
constexpr int kNumberBoxHeight = 20;
constexpr int kLearnWidth = 60;
constexpr int kLearnHeight = 25;
constexpr int kCurveListWidth = 72;
constexpr int kCurveListHeight = 22;
constexpr int kRangeTextWidth = 70;
constexpr int kRangeDragPixels = 100;
constexpr double kMaxController = 127.0;
constexpr double kDefaultController = 65.0;
constexpr double kLastCurve = 12.0;
constexpr double kLinearCurve = 6.0;
// The columns of the "All Parameters" row whose value it sets in every row.
enum EAllColumn { kAllAutomation, kAllMIDI, kAllChannel, kAllCurve };
const Graphics::CColor kDisabledText(0x90, 0x90, 0x90);

// One field of a setting as a parameter.
template <class T>
using CFieldParam = DataModel::TCaptureValueWrapper<IMIDICCSetting, SettingsPage::IConstParamInfo, CParamInfo, T, T>;
// A field of the last message received, read only.
using CMessageParam =
    DataModel::TConstCaptureValueWrapper<const IConstMIDICCMessage, SettingsPage::IConstParamInfo, CParamInfo, int32_t>;

// No learn value may stay on beside the one just switched.
double AlwaysOff(DataModel::Objects::ILinkedValueIterator&) { return 0.0; }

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

// Destroy may come back through OnDestroy and run Release again, which then finds empty containers
// and null pointers.
CMIDICCSettingsPane::~CMIDICCSettingsPane() {
  SetContent(nullptr, false);
  Release();
  Destroy();
}

// Row i pairs setting i with parameter i, so the shorter list decides: 10 settings and 8
// parameters make 8 rows, and no parameter list makes none.
int CMIDICCSettingsPane::GetRowCount() const {
  const int params = params_ != nullptr ? params_->GetCount() : 0;
  return std::min(settings_.GetCount(), params);
}

template <class W>
W* CMIDICCSettingsPane::Keep(W* widget) {
  widgets_.push_back(std::make_unique<CoreUtilities::TDestroyAdapter<W>>(widget));
  return widget;
}

// Values have a vector of their own because Release must free them after the widgets that show
// them.
template <class T>
T* CMIDICCSettingsPane::KeepValue(T* value) {
  values_.push_back(std::make_unique<CoreUtilities::TDestroyAdapter<T>>(value));
  return value;
}

// What refers to something goes before it: the links, then the enable
// bindings (on widgets and learn links), the learn links, the windowless
// widgets, the native ones, and last the values they all show.
void CMIDICCSettingsPane::Release() {
  // Stopped first, so that no timer or drawing callback arrives while the page is half gone.
  StopCompletion();
  rows_.clear();
  rowValues_.clear();
  builtRows_ = 0;
  allRow_ = CRowWidgets();
  useGlobalBox_ = nullptr;
  labels_.clear();
  multipleLinks_.clear();
  // These pointers refer to links that multipleLinks_ owned and has just freed. Null here also
  // tells CompleteRows that there is no page to finish.
  useGlobalLink_ = nullptr;
  learnGroup_ = nullptr;
  for (auto*& link : allLinks_) link = nullptr;
  enables_.clear();
  learnLinks_.clear();
  // Must happen while the widgets still exist, as one of them may hold the focus.
  content_.GetInputManager().SetFocus(nullptr);
  content_.RemoveAllLightWidgets();
  widgets_.clear();
  values_.clear();
  channelInfo_ = nullptr;
  messageChannel_ = nullptr;
  messageNumber_ = nullptr;
}

// The lower bound doubles as the default: 1 of 1 to 16 for an output, 0 of 0 to 16 for an input.
void CMIDICCSettingsPane::DescribeChannel(CParamInfo& info, const char* name) const {
  SettingsPage::Describe(info, name, SettingsPage::kIntegerType, output_ ? 1.0 : 0.0, 16.0, output_ ? 1.0 : 0.0);
}

CMultipleCaptureParamLink* CMIDICCSettingsPane::NewLink() {
  multipleLinks_.push_back(std::make_unique<CMultipleCaptureParamLink>());
  return multipleLinks_.back().get();
}

// Without a global switch nothing is bound and the widget stays as it is. While the link is
// paused, as during building, the new binding is written when the pause ends.
void CMIDICCSettingsPane::BindEnableToUseGlobal(Core::IEnable& widget) {
  if (useDefault_ == nullptr || useGlobalLink_ == nullptr) return;
  enables_.push_back(SettingsPage::NewEnableParam(widget));
  useGlobalLink_->ConnectDestination(enables_.back().get());
}

// labels_ records the texts in the order they are made; the "Use global setting" label bypasses
// this method and so is absent from GetLabels.
GUI::LightWidgets::CTextLightWidget* CMIDICCSettingsPane::Label(const char* text, const Graphics::IFont& font) {
  GUI::LightWidgets::CTextLightWidget* label = SettingsPage::AddLabel(content_.GetRoot(), text, &font);
  labels_.push_back(label);
  return label;
}

bool CMIDICCSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
  CWidgetEventsTarget::OnCreate(event);
  Release();

  // 1. What learning reads of the last message received.
  auto* channel = KeepValue(new CMessageParam(&lastMessage_, &IConstMIDICCMessage::GetChannel,
                                              &lastMessage_.GetChangedEvent()));
  DescribeChannel(channel->GetInfo(), "Channel");
  messageChannel_ = channel;
  channelInfo_ = &channel->GetInfo();
  auto* number = KeepValue(new CMessageParam(&lastMessage_, &IConstMIDICCMessage::GetNumber,
                                             &lastMessage_.GetChangedEvent()));
  SettingsPage::Describe(number->GetInfo(), "CC", SettingsPage::kIntegerType, 0.0, kMaxController, 0.0);
  messageNumber_ = number;

  // 2. One row of the page learns at a time.
  learnGroup_ = NewLink();
  // A row's learn value becomes both source and destination of this link. Switching row 3 on
  // therefore writes 0 to the learn values of the others, whatever their state.
  learnGroup_->SetCombiningFunction(&AlwaysOff);
  learnGroup_->SetModifyOnly(true);
  learnGroup_->Enable(true);

  // 3. The page.
  if (!content_.Create(*this)) return true;
  SetContent(&content_, false);

  Layout::CGroupLayoutCell column(0, 0, 15, 5, 15, kLayoutColumn);
  const CAligned left(Core::Align::kLeft, Core::Align::kVCenter);

  // Made even without a global switch, because CompleteRows takes a null link as the sign of a
  // released page.
  useGlobalLink_ = NewLink();
  useGlobalLink_->SetReverse(true);
  useGlobalLink_->Enable(true);
  // Each destination connected to a running link would have every one
  // written again; paused, they are all written once when the table is done.
  useGlobalLink_->Pause(true);
  if (useDefault_ != nullptr) {
    SettingsPage::CBoolValueParam* useGlobal =
        KeepValue(SettingsPage::NewBoolValueParam(*useDefault_, "Use global setting").release());
    useGlobalLink_->ConnectSource(useGlobal);
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, kLayoutRow);
    useGlobalBox_ = Keep(new CGUISysParamCheckBox(*useGlobal));
    useGlobalBox_->Create(content_);
    useGlobalBox_->RequestRedraw();
    row->AddCell(new GUI::CWidgetLayoutCell(useGlobalBox_, 0, 0, 0, kLayoutRow), left, 1);
    row->AddCell(new GUI::CLightWidgetLayoutCell(SettingsPage::AddLabel(content_.GetRoot(), "Use global setting", nullptr),
                                                 0, 0, 0, kLayoutRow),
                 left, 1);
    column.AddCell(row, left, 1);
  }

  resizeCursor_.reset(GUI::CCursor::CreateStandard(GUI::kCursorSizeV));
  // 6. The fonts.
  regular_ = std::make_unique<Graphics::CSharedFont>(Graphics::GetFontManager(), Graphics::GetDefaultFont());
  regular_->SetHeight(kFontHeight);
  // Each font copies the one before, so the height set on the regular font reaches both others and
  // the weight reaches the bold italic. The setters must run before the copy is taken.
  bold_ = std::make_unique<Graphics::CSharedFont>(*regular_);
  bold_->SetWeight(kBoldWeight);
  boldItalic_ = std::make_unique<Graphics::CSharedFont>(*bold_);
  boldItalic_->SetItalic(true);

  // 7 to 12. The table.
  auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
  column.AddCell(table, left, 1);
  BuildHeadings(*table);
  table->AddRow(-1.0f, -1, 0.0f);
  table->AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow), left, 1);
  // Must come before the parameter rows, which connect their values to the links made here.
  BuildAllParametersRow(*table);
  table->AddRow(-1.0f, 5, 0.0f);
  table->AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow), left, 1);
  const int count = GetRowCount();
  // Sized in full before the first row is built, since the builders keep references into both
  // vectors.
  rows_.resize(static_cast<size_t>(count));
  rowValues_.resize(static_cast<size_t>(count));
  // Row 0 has to be first: it measures the height that the spacers of the later rows take.
  for (int i = 0; i < count; ++i) BuildParameterRow(*table, i);

  // 13. Laid out once: the widgets keep their frames, the cells go.
  column.SetLayoutEnabled(true);
  column.UpdateSize();
  column.Arrange(Core::C2DPoint(), Core::C2DPoint());
  laidOut_ = column.GetSize();
  FitContent();
  ShowVerticalScroller(true);
  ShowHorizontalScroller(true);

  // The rows that show get their widgets before the page is first drawn;
  // a page of many rows would otherwise make hundreds of widgets nobody
  // sees yet. A row shows when its top, at most a row's height above its
  // name, lies above the pane's bottom.
  builtRows_ = std::min(count, 1);
  // Row 0 has its widgets already, so the loop starts at 1. With no scrolling, a pane 300 high and
  // rows 25 high, a row whose name is at y 320 gets its widgets (295 < 300) and one at 350 does
  // not (325).
  const int shownBottom = GetScrollOffset().y + GetSize().height;
  const int rowHeight = GetFirstRowHeight();
  while (builtRows_ < count &&
         rowValues_[static_cast<size_t>(builtRows_)].name->GetPosition().y - rowHeight < shownBottom)
    BuildRowWidgets(builtRows_++, nullptr);
  useGlobalLink_->Pause(false);
  if (builtRows_ < count) content_.SetDrawnCommand(&drawnCommand_);
  return true;
}

void CMIDICCSettingsPane::OnPageDrawn() {
  if (completionScheduled_ || HasAllRowWidgets()) return;
  // Not from inside the drawing: on the loop's next pass.
  completionScheduled_ = true;
  GetTimerProvider().AddTimer(0, &completeCommand_);
}

// Undoes both halves of the wait. Release and the timer's own callback call it, so it must also
// work when nothing is pending.
void CMIDICCSettingsPane::StopCompletion() {
  content_.SetDrawnCommand(nullptr);
  if (completionScheduled_) GetTimerProvider().RemoveTimer(&completeCommand_, false);
  completionScheduled_ = false;
}

// Runs from the timer; StopCompletion first takes the timer out, so it does not fire again, and
// ends the reports of drawing.
void CMIDICCSettingsPane::CompleteRows() {
  StopCompletion();
  if (HasAllRowWidgets() || useGlobalLink_ == nullptr) return;
  // As while the page was made: every new enable binding is written once.
  useGlobalLink_->Pause(true);
  while (!HasAllRowWidgets()) BuildRowWidgets(builtRows_++, nullptr);
  useGlobalLink_->Pause(false);
}

// Takes the tallest item of row 0. The "Learn" button is set to 25, above the number boxes at 20
// and the curve list at 22, so it outweighs those. Null entries are skipped, such as the
// automation box of an input.
int CMIDICCSettingsPane::GetFirstRowHeight() const {
  if (rows_.empty()) return 0;
  const CRowWidgets& row = rows_.front();
  int height = rowValues_.front().name->GetGraphics()->GetSize().height;
  for (GUI::IWidget* widget : std::initializer_list<GUI::IWidget*>{row.automation, row.midi, row.channel, row.number,
                                                                  row.learn, row.curve})
    if (widget != nullptr) height = std::max(height, widget->GetSize().height);
  for (GUI::ILightWidget* text : std::initializer_list<GUI::ILightWidget*>{row.min, row.max})
    if (text != nullptr) height = std::max(height, text->GetGraphics()->GetSize().height);
  return height;
}

// Gives a late row the columns of row 0: x and size are copied, y is shifted by the distance
// between the two names. With names at y 100 and 175, a box at (200, 98) in row 0 puts its
// counterpart at (200, 173). The layout must have run, as both names need their final positions.
void CMIDICCSettingsPane::PlaceLikeFirstRow(int index) {
  const CRowWidgets& first = rows_.front();
  const CRowWidgets& row = rows_[static_cast<size_t>(index)];
  const int dy = rowValues_[static_cast<size_t>(index)].name->GetPosition().y - rowValues_.front().name->GetPosition().y;
  auto place = [dy](auto* widget, auto* model) {
    if (widget == nullptr || model == nullptr) return;
    Core::C2DPoint at = model->GetPosition();
    at.y += dy;
    widget->SetPosition(at);
  };
  // The three check boxes are grouped by their common member type. Automation may be null, so the
  // size is guarded as well.
  for (auto member : {&CRowWidgets::automation, &CRowWidgets::midi, &CRowWidgets::learn}) {
    place(row.*member, first.*member);
    if (row.*member != nullptr) (row.*member)->SetSize((first.*member)->GetSize());
  }
  for (auto member : {&CRowWidgets::channel, &CRowWidgets::number}) {
    place(row.*member, first.*member);
    (row.*member)->SetSize((first.*member)->GetSize());
  }
  place(row.curve, first.curve);
  row.curve->SetSize(first.curve->GetSize());
  for (auto member : {&CRowWidgets::min, &CRowWidgets::max}) {
    place(row.*member, first.*member);
    (row.*member)->GetGraphics()->SetSize((first.*member)->GetGraphics()->GetSize());
  }
}

// Makes one cell per column, in the same order in which BuildRowWidgets fills them; a column added
// to one has to be added to the other. The automation column exists for outputs only.
void CMIDICCSettingsPane::BuildHeadings(Layout::CTableLayoutCell& table) {
  const CAligned top(Core::Align::kHCenter, Core::Align::kTop);
  table.AddRow(-1.0f, -1, 0.0f);
  auto heading = [&](const char* first, const char* second, bool range) {
    if (first == nullptr) {
      table.AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow), top, 1);
      return;
    }
    if (second == nullptr) {
      table.AddCell(new GUI::CLightWidgetLayoutCell(Label(first, *bold_), 0, 0, 0, kLayoutRow), top, 1);
      return;
    }
    auto* lines = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutColumn);
    lines->AddCell(new GUI::CLightWidgetLayoutCell(Label(first, *bold_), 0, 0, 0, kLayoutRow), top, 1);
    lines->AddCell(new GUI::CLightWidgetLayoutCell(Label(second, range ? *regular_ : *bold_), 0, 0, 0, kLayoutRow),
                   top, 1);
    table.AddCell(lines, top, 1);
  };
  heading("Parameter Name", nullptr, false);
  heading(nullptr, nullptr, false);
  if (output_) heading("Enable", "Autom.", false);
  heading("Enable", "MIDI", false);
  heading("Channel", output_ ? "(1-16)" : "(0-16)", true);
  heading("CC", "(0-127)", true);
  // Of these three blank headings the first stands above the "Learn" buttons and the others above
  // two empty columns.
  heading(nullptr, nullptr, false);
  heading(nullptr, nullptr, false);
  heading(nullptr, nullptr, false);
  heading("Control", "Response", false);
  heading("Control", "Min", false);
  heading("Control", "Max", false);
}

// The curve's value is an item index, so the names are added in curve order; for an output the
// texts are reversed but the indices are not.
CGUISysParamDropDownList* CMIDICCSettingsPane::AddCurveList(Layout::CTableLayoutCell* table,
                                                             DataModel::Objects::ICaptureParam& curve) {
  auto* list = Keep(new CGUISysParamDropDownList(curve, false));
  list->Create(content_);
  for (int k = 0; k < kMIDICCCurveCount; ++k) list->AddItem(GetMIDICCCurveDisplayName(k, output_));
  list->RequestRedraw();
  list->SetSize(Core::C2DSize(kCurveListWidth, kCurveListHeight));
  // With no table the widget gets no cell; PlaceLikeFirstRow positions it later. The helpers for
  // check and number boxes work the same way.
  if (table != nullptr)
    table->AddCell(new GUI::CWidgetLayoutCell(list, 0, 0, 0, kLayoutRow),
                   CAligned(Core::Align::kHCenter, Core::Align::kVCenter), 1);
  BindEnableToUseGlobal(*list);
  return list;
}

CGUISysParamCheckBox* CMIDICCSettingsPane::AddCheckBox(Layout::CTableLayoutCell* table,
                                                       DataModel::Objects::ICaptureParam& value) {
  auto* box = Keep(new CGUISysParamCheckBox(value));
  box->Create(content_);
  box->RequestRedraw();
  if (table != nullptr)
    table->AddCell(new GUI::CWidgetLayoutCell(box, 0, 0, 0, kLayoutRow),
                   CAligned(Core::Align::kHCenter, Core::Align::kVCenter), 1);
  BindEnableToUseGlobal(*box);
  return box;
}

CGUISysParamTextEditBox* CMIDICCSettingsPane::AddNumberBox(Layout::CTableLayoutCell* table,
                                                           DataModel::Objects::ICaptureParam& value) {
  auto* box = Keep(new CGUISysParamTextEditBox(value));
  DataModel::Objects::CParamDataToText& text = box->GetTextControl().GetConverter();
  // Whole numbers only: 65.0 shows as "65".
  text.SetFormat("%.0f");
  text.SetTemplate("{value}");
  box->Create(content_);
  box->RequestRedraw();
  box->SetSize(Core::C2DSize(kNumberBoxWidth, kNumberBoxHeight));
  if (table != nullptr)
    table->AddCell(new GUI::CWidgetLayoutCell(box, 0, 0, 0, kLayoutRow),
                   CAligned(Core::Align::kHCenter, Core::Align::kVCenter), 1);
  BindEnableToUseGlobal(*box);
  return box;
}

// Cells fill a row from left to right, so a skipped column needs a placeholder.
void CMIDICCSettingsPane::AddEmpty(Layout::CTableLayoutCell& table) {
  table.AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow), CAligned(Core::Align::kHCenter, Core::Align::kVCenter), 1);
}

// The values made here belong to no setting and start at defaults; they do not reflect what the
// rows hold. Changing one sends it through its link to that column of every row, including rows
// whose widgets are not made yet.
void CMIDICCSettingsPane::BuildAllParametersRow(Layout::CTableLayoutCell& table) {
  table.AddRow(-1.0f, -1, 0.0f);
  table.AddCell(new GUI::CLightWidgetLayoutCell(Label("All Parameters ", *boldItalic_), 0, 0, 0, kLayoutRow),
                CAligned(Core::Align::kLeft, Core::Align::kVCenter), 1);
  AddEmpty(table);
  auto newValue = [&](const char* name, unsigned type, double maximum, double value) {
    auto* param = KeepValue(new CCaptureParam);
    SettingsPage::Describe(param->GetInfo(), name, type, 0.0, maximum, value);
    param->SetValue(value);
    return param;
  };
  // Each value of the row feeds its column in every row, but only when it
  // changes: building the table leaves the rows as they are.
  auto newAllLink = [&](EAllColumn column, CCaptureParam& source) {
    CMultipleCaptureParamLink* link = NewLink();
    link->SetModifyOnly(true);
    link->Enable(true);
    link->ConnectSource(&source);
    allLinks_[column] = link;
  };
  if (output_) {
    CCaptureParam* automation = newValue("Automation", SettingsPage::kBooleanType, 1.0, 0.0);
    allRow_.automation = AddCheckBox(&table, *automation);
    newAllLink(kAllAutomation, *automation);
  }
  CCaptureParam* midi = newValue("MIDI", SettingsPage::kBooleanType, 1.0, 0.0);
  allRow_.midi = AddCheckBox(&table, *midi);
  newAllLink(kAllMIDI, *midi);
  // Not made with newValue, because the lower bound depends on output_.
  auto* channel = KeepValue(new CCaptureParam);
  DescribeChannel(channel->GetInfo(), "Channel");
  channel->SetValue(channel->GetInfo().GetDefaultValue());
  allRow_.channel = AddNumberBox(&table, *channel);
  newAllLink(kAllChannel, *channel);
  // Stand in for the CC, "Learn" and two empty columns, which puts the curve list under "Control
  // Response". The row ends there, without Min and Max.
  for (int i = 0; i < 4; ++i) AddEmpty(table);
  CCaptureParam* curve = newValue("Response", SettingsPage::kIntegerType, kLastCurve, kLinearCurve);
  allRow_.curve = AddCurveList(&table, *curve);
  newAllLink(kAllCurve, *curve);
}

// A row's values: fields of the row's setting, named after its parameter
// and kept with the pane's other values.
class CMIDICCSettingsPane::CRowValueMaker {
public:
  // index must be below GetRowCount, since it is looked up in both lists and params_ is not
  // checked for null here.
  CRowValueMaker(CMIDICCSettingsPane& pane, int index)
      : pane_(pane), setting_(pane.settings_.GetItem(index)), param_(pane.params_->GetItem(index).GetInfo()),
        name_(param_.GetName()) {}
  const SettingsPage::IConstParamInfo& Param() const { return param_; }
  const char* Name() const { return name_.GetString(); }
  // The prefix and the parameter's name, valid until the next call.
  const char* Named(const char* prefix) {
    named_.AssignString(prefix);
    named_.AppendString(name_);
    return named_.GetString();
  }
  // The getter's return type fixes the wrapper's value type, so one helper serves all fields. Each
  // parameter is given the setting's changed event, which lets a change made elsewhere reach the
  // widgets.
  template <class Getter, class Setter>
  auto* Field(Getter getter, Setter setter) {
    using T = decltype((setting_.*getter)());
    return pane_.KeepValue(
        new CFieldParam<T>(&setting_, getter, setter, nullptr, nullptr, &setting_.GetChangedEvent()));
  }

private:
  CMIDICCSettingsPane& pane_;
  IMIDICCSetting& setting_;
  const SettingsPage::IConstParamInfo& param_;
  const Core::CCharString name_;
  Core::CCharString named_;
};

// Makes the name and the values that "All Parameters" writes, and finishes the widgets only for
// row 0. Other rows get a spacer now and their widgets from BuildRowWidgets, once the layout is
// done.
void CMIDICCSettingsPane::BuildParameterRow(Layout::CTableLayoutCell& table, int index) {
  CRowValueMaker make(*this, index);
  CRowValues& values = rowValues_[static_cast<size_t>(index)];
  table.AddRow(-1.0f, -1, 0.0f);

  // 2, 3. The name.
  values.name = Label(make.Name(), *regular_);
  table.AddCell(new GUI::CLightWidgetLayoutCell(values.name, 0, 0, 0, kLayoutRow),
                CAligned(Core::Align::kLeft, Core::Align::kVCenter), 1);

  // What "All Parameters" sets in every row is there from the start; what
  // only the row's own widgets use comes with them.
  // 4, 5. The switches.
  if (output_) {
    auto* automation = make.Field(&IMIDICCSetting::IsAutomationEnabled, &IMIDICCSetting::SetAutomationEnabled);
    SettingsPage::Describe(automation->GetInfo(), make.Named("Automation "), SettingsPage::kBooleanType, 0.0, 1.0, 0.0);
    // Not null here: BuildAllParametersRow made this link under the same output_ test.
    allLinks_[kAllAutomation]->ConnectDestination(automation);
    values.automation = automation;
  }
  auto* midi = make.Field(&IMIDICCSetting::IsMIDIEnabled, &IMIDICCSetting::SetMIDIEnabled);
  SettingsPage::Describe(midi->GetInfo(), make.Named("MIDI "), SettingsPage::kBooleanType, 0.0, 1.0, 0.0);
  allLinks_[kAllMIDI]->ConnectDestination(midi);
  values.midi = midi;

  // 6. The channel.
  auto* channel = make.Field(&IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel);
  DescribeChannel(channel->GetInfo(), make.Named("Channel "));
  allLinks_[kAllChannel]->ConnectDestination(channel);
  values.channel = channel;

  // 9, 10. The response curve.
  auto* curve = make.Field(&IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve);
  SettingsPage::Describe(curve->GetInfo(), make.Named("Response "), SettingsPage::kIntegerType, 0.0, kLastCurve,
                         kLinearCurve);
  allLinks_[kAllCurve]->ConnectDestination(curve);
  values.curve = curve;

  // The first row's widgets set the columns; every other row holds its
  // height until its own widgets take the first row's places.
  if (index == 0) {
    BuildRowWidgets(0, &table);
    firstRowHeight_ = GetFirstRowHeight();
  } else {
    auto* spacer = new Layout::CGroupLayoutCell(Core::C2DSize(0, firstRowHeight_), 0, 0, 0, kLayoutRow);
    // An empty group sized automatically would have no height, and the names would sit too close
    // for the widgets that come later.
    spacer->SetAutoWidth(false);
    spacer->SetAutoHeight(false);
    table.AddCell(spacer, CAligned(Core::Align::kHCenter, Core::Align::kVCenter), 1);
  }
}

// Adds the values that "All Parameters" does not write. It relies on values.channel from
// BuildParameterRow and is to run once per row, as it appends links and bindings on each call.
void CMIDICCSettingsPane::BuildRowOwnValues(int index) {
  CRowValueMaker make(*this, index);
  const SettingsPage::IConstParamInfo& param = make.Param();
  CRowValues& values = rowValues_[static_cast<size_t>(index)];

  // 7. The controller number.
  auto* number = make.Field(&IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber);
  SettingsPage::Describe(number->GetInfo(), make.Named("CC "), SettingsPage::kIntegerType, 0.0, kMaxController,
                         kDefaultController);
  values.number = number;
  // Learning: a link from the last message to each, off until "Learn".
  CCaptureParamLink* learnChannel =
      learnLinks_.emplace_back(std::make_unique<CCaptureParamLink>(messageChannel_, values.channel)).get();
  CCaptureParamLink* learnNumber =
      learnLinks_.emplace_back(std::make_unique<CCaptureParamLink>(messageNumber_, number)).get();

  // 8. "Learn", one row at a time, switching the row's two links.
  auto* learn = KeepValue(new CCaptureParam);
  SettingsPage::Describe(learn->GetInfo(), make.Named("Learn "), SettingsPage::kBooleanType, 0.0, 1.0, 0.0);
  values.learn = learn;
  learnGroup_->ConnectSource(learn);
  learnGroup_->ConnectDestination(learn);
  // The learn value switches both links on and off through enable parameters. While it is on, a
  // message with channel 3 and number 7 sets the row's channel to 3 and its controller to 7.
  CMultipleCaptureParamLink* learning = NewLink();
  learning->Enable(true);
  learning->ConnectSource(learn);
  for (CCaptureParamLink* link : {learnChannel, learnNumber}) {
    enables_.push_back(SettingsPage::NewEnableParam(*link));
    learning->ConnectDestination(enables_.back().get());
  }

  // 11. The range, in the parameter's own terms.
  values.hasUnit = param.GetUnit() != nullptr && param.GetUnit()[0] != '\0';
  for (const bool isMin : {true, false}) {
    auto* bound = isMin ? make.Field(&IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin)
                        : make.Field(&IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax);
    CParamInfo& info = bound->GetInfo();
    // Takes over the parameter's description, so the name and default must be set after it. For a
    // parameter from -60 to 0, Min defaults to -60 and Max to 0.
    info.SetFrom(param);
    info.SetName(make.Named(isMin ? "Min " : "Max "));
    info.SetDefaultValue(isMin ? param.GetMinValue() : param.GetMaxValue());
    (isMin ? values.min : values.max) = bound;
  }
}

// With a table the widgets get cells in column order; without one, as for all rows but the first,
// they are placed directly. BuildParameterRow must have filled the row's shared values before.
void CMIDICCSettingsPane::BuildRowWidgets(int index, Layout::CTableLayoutCell* table) {
  BuildRowOwnValues(index);
  const CRowValues& values = rowValues_[static_cast<size_t>(index)];
  CRowWidgets& row = rows_[static_cast<size_t>(index)];
  if (table != nullptr) AddEmpty(*table);
  if (values.automation != nullptr) row.automation = AddCheckBox(table, *values.automation);
  row.midi = AddCheckBox(table, *values.midi);
  row.channel = AddNumberBox(table, *values.channel);
  row.number = AddNumberBox(table, *values.number);

  auto* learnBox = Keep(new CGUISysParamCheckBox(*values.learn));
  learnBox->SetPushButtonStyle(true);
  learnBox->SetText("Learn");
  learnBox->Create(content_);
  learnBox->RequestRedraw();
  learnBox->SetSize(Core::C2DSize(kLearnWidth, kLearnHeight));
  if (table != nullptr)
    table->AddCell(new GUI::CWidgetLayoutCell(learnBox, 0, 0, 0, kLayoutRow),
                   CAligned(Core::Align::kHCenter, Core::Align::kVCenter), 1);
  BindEnableToUseGlobal(*learnBox);
  row.learn = learnBox;

  if (table != nullptr) {
    AddEmpty(*table);
    AddEmpty(*table);
  }
  row.curve = AddCurveList(table, *values.curve);

  // The range, dragged like a knob.
  for (const bool isMin : {true, false}) {
    auto* text = new CGUIParamTextControl(*(isMin ? values.min : values.max), true);
    content_.GetRoot().AddChild(text, true);
    Graphics::CTextDrawer& drawer = text->GetTextGraphics().GetDrawer();
    drawer.SetFont(*regular_);
    drawer.SetTextFormat(
        Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Core::Align::kVCenter, Core::Align::kHCenter));
    DataModel::Objects::CParamDataToText& converter = text->GetViewer().GetConverter();
    // The unit is left out of the template when there is none, which avoids a trailing space.
    converter.SetTemplate(values.hasUnit ? "{text_value} {unit}" : "{text_value}");
    converter.SetUseUnitPrefixes(true);
    text->GetViewer().Update();
    text->GetTextGraphics().SetStateTextColor(DataModel::GUIWidgets::PushableWidget::kDisabled, kDisabledText);
    drawer.SetAutoSizeFlags(false, true);
    // Only the height comes from the text; the width stays 70, so the columns do not shift while a
    // value is dragged.
    const Core::C2DSize size = drawer.ComputeTextSize(kRangeTextWidth, nullptr);
    text->GetGraphics()->SetSize(Core::C2DSize(kRangeTextWidth, size.height));
    text->SetPixelRange(kRangeDragPixels);
    if (resizeCursor_ != nullptr) text->SetCursor(resizeCursor_.get());
    if (table != nullptr)
      table->AddCell(new GUI::CLightWidgetLayoutCell(text, 0, 0, 0, kLayoutRow),
                     CAligned(Core::Align::kHCenter, Core::Align::kVCenter), 1);
    BindEnableToUseGlobal(*text);
    (isMin ? row.min : row.max) = text;
  }
  // Last, because it resizes all widgets of the row and expects them to exist.
  if (table == nullptr) PlaceLikeFirstRow(index);
}

void CMIDICCSettingsPane::FitContent() {
  if (!content_.IsCreated()) return;
  // The content fills what shows beside the scroll bars; filled under the
  // vertical bar it would bring a needless horizontal one.
  content_.SetSize(GetFillingSize(laidOut_));
}

void CMIDICCSettingsPane::OnFrameChanged() {
  CScrollablePane::OnFrameChanged();
  FitContent();
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent& event) {
  // Release needs the timer provider and the content, so it runs before the base handles the
  // destruction.
  Release();
  CWidgetEventsTarget::OnDestroy(event);
}

// An index outside the rows, such as -1, selects the "All Parameters" row. A row still waiting for
// its widgets returns null pointers.
const CMIDICCSettingsPane::CRowWidgets& CMIDICCSettingsPane::GetRowWidgets(int row) const {
  if (row >= 0 && row < static_cast<int>(rows_.size())) return rows_[static_cast<size_t>(row)];
  return allRow_;
}

// Follows the order of creation: headings, "All Parameters ", then the parameter names.
std::vector<std::string> CMIDICCSettingsPane::GetLabels() const {
  std::vector<std::string> texts;
  for (const auto* label : labels_) texts.emplace_back(label->text.GetValue());
  return texts;
}

}  // namespace Vexlo::Audio::Plugin
