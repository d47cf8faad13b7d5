/*
 * Binds one MIDI CC setting to a row of controls whose lifetime is shorter than that of the values
 * behind them. The constructor publishes the setting's fields once, as named parameters in a
 * private model; each creation of the native window then runs Build, which finds them by name and
 * makes the headers, controls and layout cells. An edit travels from the control through its
 * parameter to the setter, and a change of the setting returns through its changed event and the
 * timer proxies. ReleaseBuilt undoes a build when the window closes, while the published values
 * stay for the next one.
 */
#include "Vexlo/Audio/Plugin/GUI/GUIControlSetupDialog.h"

#include <string>

#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Audio/Plugin/GUI/MIDICCCurveNames.h"
#include "Vexlo/DataModel/CaptureValueWrapper.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Layout/TableLayoutCell.h"

namespace Vexlo::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using Layout::kLayoutColumn;
using Layout::kLayoutRow;
using SetupParam = DataModel::TICaptureObject<double, IConstParamInfo>;

constexpr unsigned kSetupBoolean = 0;
constexpr unsigned kSetupInteger = 1;
// The toolkit's system colour indexes.
constexpr int kSetupTextColor = 0;
constexpr int kSetupTextBackground = 1;
constexpr int kSetupControlBackground = 3;
constexpr int kSetupFontSize = 14;
constexpr int kSetupBoldWeight = 700;
constexpr int kSetupMargin = 10;
constexpr int kSetupColumnSpacing = 10;
constexpr int kSetupRowSpacing = 5;
constexpr int kSetupValueWidth = 70;
// Pointer travel of a value's whole range.
constexpr int kSetupValueDragPixels = 100;

Graphics::CColor SetupSystemColor(int index) {
  return Graphics::CColor::FromPacked(static_cast<uint32_t>(GUI::GetSystemColor(index)));
}

GUI::ILightWidget* NewSetupBackground() {
  return new GUI::LightWidgets::CGraphicsLightWidget(
      new Graphics::CColorDrawer(SetupSystemColor(kSetupControlBackground), false), true);
}

void DescribeSetupValue(CParamInfo& info, const char* name, unsigned type, double min, double max, double defaultValue) {
  info.SetName(name);
  info.SetType(type);
  info.SetMinValue(min);
  info.SetMaxValue(max);
  info.SetDefaultValue(defaultValue);
}

// Options are not copied: each use builds its own.
struct CSetupAligned : Layout::CLayoutOptions {
  CSetupAligned(Core::Align::EHAlign h, Core::Align::EVAlign v) {
    SetHAlign(h);
    SetVAlign(v);
  }
};

// An empty cell that keeps a column's place, so that the header row and the control row stay
// aligned.
Layout::CGroupLayoutCell* SetupSpacer() { return new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow); }

}  // namespace

// The published values: the setting's fields through wrappers, each behind
// a timer proxy because the setting may change on another thread (a preset
// the host loads) and the controls must hear of it on the window's; the
// learn switch is the dialog's own and changes on the window's thread only.
struct CGUIControlSetupDialog::CPublished {
  // Declared before the proxies, which refer to them: members are destroyed in reverse order, so
  // the proxies go first.
  std::vector<std::unique_ptr<AppEngine::ParamKind::WWrapper>> wrappers;
  std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamTimerProxy>> proxies;
};

CGUIControlSetupDialog::CGUIControlSetupDialog(IMIDICCSetting& setting, const IConstMIDICCMessage& source,
                                               const DataModel::Objects::IConstParamInfo* info,
                                               Core::ICapture& skinCapture, bool isOutput)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()),
      setting_(setting),
      info_(info),
      skinCapture_(skinCapture),
      isOutput_(isOutput),
      learner_(source, setting, false),
      published_(std::make_unique<CPublished>()),
      model_(&GetTimerProvider(), &GetThreadInvoker(), &log_),
      regularFont_(Graphics::GetFontManager(), Graphics::GetDefaultFont()),
      boldFont_(Graphics::GetFontManager(), Graphics::GetDefaultFont()),
      adapter_(NewSetupBackground(), true) {
  regularFont_.SetHeight(kSetupFontSize);
  boldFont_.SetHeight(kSetupFontSize);
  boldFont_.SetWeight(kSetupBoldWeight);
  SetCloseOnEscape(true);
  GetDestroyedEvent().AddListener(&destroyedCommand_);
  Publish();
}

CGUIControlSetupDialog::~CGUIControlSetupDialog() {
  // The controls go with their views before the window does; the window's
  // own destruction tells nobody.
  Destroy();
  // Destroy may already have led here through OnWindowDestroyed. A second pass is harmless, since
  // the first leaves the lists empty and the pointers null.
  ReleaseBuilt();
  GetDestroyedEvent().RemoveListenerAll(&destroyedCommand_);
  learner_.Enable(false);
}

// Wraps each field in a parameter and registers it under the name that BuildControls looks up
// later, so the names in both functions must agree. Runs once, from the constructor; reopening the
// window reuses the same objects.
void CGUIControlSetupDialog::Publish() {
  CPublished& published = *published_;
  // T is the getter's return type, so one lambda serves switches, whole numbers and the two end
  // values. All the wrappers share the setting's single changed event.
  auto field = [&](const char* id, auto getter, auto setter, unsigned type, double min, double max,
                   double defaultValue, const IConstParamInfo* copied) {
    using T = decltype((setting_.*getter)());
    using Wrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, T, T>;
    auto* wrapper = new Wrapper(&setting_, getter, setter, nullptr, nullptr, &setting_.GetChangedEvent());
    published.wrappers.emplace_back(wrapper);
    if (copied != nullptr) {
      // The parameter's description, starting at the end the value stands for.
      wrapper->GetInfo().SetFrom(*copied);
      // The name and default must follow SetFrom, which brings in the parameter's own. For a
      // parameter from 20 to 20000, "min" defaults to 20 and "max" to 20000, while both keep the
      // whole range.
      wrapper->GetInfo().SetName(id);
      wrapper->GetInfo().SetDefaultValue(defaultValue);
    } else {
      DescribeSetupValue(wrapper->GetInfo(), id, type, min, max, defaultValue);
    }
    auto* proxy = new DataModel::Objects::CCaptureParamTimerProxy(*wrapper, model_.GetTimerProvider());
    published.proxies.emplace_back(proxy);
    model_.AddObject(id, static_cast<AppEngine::ParamKind::WTimerProxy*>(proxy), nullptr, 0);
  };
  if (isOutput_)
    field("automationEnabled", &IMIDICCSetting::IsAutomationEnabled, &IMIDICCSetting::SetAutomationEnabled,
          kSetupBoolean, 0.0, 1.0, 0.0, nullptr);
  field("midiEnabled", &IMIDICCSetting::IsMIDIEnabled, &IMIDICCSetting::SetMIDIEnabled, kSetupBoolean, 0.0, 1.0,
        0.0, nullptr);
  // Only an input follows every channel at once (channel 0).
  const double firstChannel = isOutput_ ? 1.0 : 0.0;
  // An input runs from 0 to 16 and defaults to 0; an output runs from 1 to 16 and defaults to 1.
  // The header text for the channel in BuildHeaders states the same limits.
  field("channel", &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, kSetupInteger, firstChannel, 16.0,
        firstChannel, nullptr);
  field("number", &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber, kSetupInteger, 0.0, 127.0, 65.0,
        nullptr);
  // The value is an index into the curves, hence the count minus one as its maximum.
  field("curve", &IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve, kSetupInteger, 0.0,
        kMIDICCCurveCount - 1.0, CMIDICCSetting::kLinearCurve, nullptr);
  static const CParamInfo kNoParameter;
  const IConstParamInfo& range = info_ != nullptr ? *info_ : kNoParameter;
  // The type and the two zeros are ignored here, because a description to copy is given. Without a
  // parameter, the range comes from a default-constructed description.
  field("min", &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, 0, 0.0, 0.0, range.GetMinValue(), &range);
  field("max", &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, 0, 0.0, 0.0, range.GetMaxValue(), &range);

  // Wraps the learner itself instead of a setting's field. Its enabled-changed event lets the
  // button follow when learning is switched from elsewhere. Having no proxy, it is registered as a
  // plain wrapper.
  auto* learn = new DataModel::CEnableWrapper(&learner_, &Core::IEnable::IsEnabled, &Core::IEnable::Enable, nullptr,
                                              nullptr, &learner_.GetEnabledChangedEvent());
  published.wrappers.emplace_back(learn);
  DescribeSetupValue(learn->GetInfo(), "learn", kSetupBoolean, 0.0, 1.0, 0.0);
  model_.AddObject("learn", static_cast<AppEngine::ParamKind::WWrapper*>(learn), nullptr, 0);
}

bool CGUIControlSetupDialog::CreateInNativeWindow(GUI::NativeWindow parent) {
  return CreateClosableUtilityPanel(parent);
}

// The base class handles the event first; the result of Build then becomes the result of the
// creation.
bool CGUIControlSetupDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
  CWidgetEventsTarget::OnCreate(event);
  return Build();
}

bool CGUIControlSetupDialog::Build() {
  // Clears what an earlier build left, so that no listener is registered twice and no old control
  // remains beside the new ones.
  ReleaseBuilt();
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal
  // added to a temporary string.
  const char* name = info_ != nullptr ? info_->GetName() : nullptr;
  std::string title = "\"";
  title += name != nullptr ? name : "";
  title += "\" - MIDI & Automation Setttings";
  SetTitle(title.c_str());
  GUI::IWidget* content = GetContent();
  // On failure nothing has been built yet: the table and the control pointers are still null from
  // the release above.
  if (content == nullptr || !adapter_.Create(*content)) return false;
  // What changed while the window was closed shows at once.
  for (auto& proxy : published_->proxies) proxy->UpdateValue();

  // The cells nest as content, adapter, background and table. Each outer one sizes itself
  // automatically, so the table's needs decide the window's size, and only this outermost cell
  // adds a margin.
  root_ = std::make_unique<GUI::CWidgetLayoutCell>(content, kSetupMargin, kSetupMargin, 0, kLayoutRow);
  root_->SetAutoWidth(true);
  root_->SetAutoHeight(true);
  auto* adapterCell = new GUI::CWidgetLayoutCell(&adapter_, 0, 0, 0, kLayoutRow);
  adapterCell->SetAutoWidth(true);
  adapterCell->SetAutoHeight(true);
  auto* backgroundCell = new GUI::CLightWidgetLayoutCell(adapter_.GetRootLightWidget(), 0, 0, 0, kLayoutRow);
  backgroundCell->SetAutoWidth(true);
  backgroundCell->SetAutoHeight(true);
  table_ = new Layout::CTableLayoutCell(0, 0, 0, 0, kSetupColumnSpacing, kSetupRowSpacing);
  const CSetupAligned topLeft(Core::Align::kLeft, Core::Align::kTop);
  backgroundCell->AddCell(table_, topLeft, 1);
  adapterCell->AddCell(backgroundCell, topLeft, 1);
  root_->AddCell(adapterCell, topLeft, 1);

  // AddCell is given no row, so each AddRow has to come right before the function that fills that
  // row.
  table_->AddRow(-1.0f, -1, 0.0f);
  BuildHeaders();
  table_->AddRow(-1.0f, -1, 0.0f);
  BuildControls();
  // Laid out once, after both rows are complete, because a column's width depends on its header as
  // well as its control.
  Relayout();
  return true;
}

// Fills the first row, left to right, with nine columns for an input and ten for an output, which
// starts with the automation switch. BuildControls must add its cells in the same order and
// number.
void CGUIControlSetupDialog::BuildHeaders() {
  struct CLine {
    const char* text;
    bool bold;
  };
  struct CHeader {
    CLine first, second;
  };
  std::vector<CHeader> headers;
  if (isOutput_) headers.push_back({{"Enable", true}, {"Autom.", true}});
  headers.push_back({{"Enable", true}, {"MIDI", true}});
  headers.push_back({{"Channel", true}, {isOutput_ ? "(1-16)" : "(0-16)", false}});
  headers.push_back({{"CC", true}, {"(0-127)", false}});
  // Three columns without a header: the first stands above the learn button, the other two above
  // the spacers that BuildControls adds after it.
  for (int i = 0; i < 3; ++i) headers.push_back({{nullptr, false}, {nullptr, false}});
  headers.push_back({{"Control", true}, {"Response", true}});
  headers.push_back({{"Control", true}, {"Min", true}});
  headers.push_back({{"Control", true}, {"Max", true}});

  GUI::ILightWidget& background = *adapter_.GetRootLightWidget();
  const CSetupAligned centredTop(Core::Align::kHCenter, Core::Align::kTop);
  for (const CHeader& header : headers) {
    // Added for blank columns as well, so that an index into headers_ is also the table's column
    // number.
    headers_.emplace_back();
    if (header.first.text == nullptr) {
      table_->AddCell(SetupSpacer(), centredTop, 1);
      continue;
    }
    auto* column = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutColumn);
    for (const CLine& line : {header.first, header.second}) {
      auto* text = new GUI::LightWidgets::CTextLightWidget(true);
      text->textDrawer.SetFont(line.bold ? boldFont_ : regularFont_);
      text->textDrawer.SetTextColor(SetupSystemColor(kSetupTextColor));
      text->textDrawer.SetTextFormat(
          Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Core::Align::kTop, Core::Align::kHCenter));
      text->textDrawer.SetAutoSizeFlags(true, true);
      text->text.SetValue(line.text);
      background.AddChild(text, true);
      column->AddCell(new GUI::CLightWidgetLayoutCell(text, 0, 0, 0, kLayoutRow),
                      CSetupAligned(Core::Align::kHCenter, Core::Align::kTop), 1);
      headers_.back().emplace_back(line.text);
    }
    table_->AddCell(column, centredTop, 1);
  }
}

// Fills the second row; the order of the calls is the order of the columns. Each helper returns
// null when the model has no such value, and the matching pointer in controls_ then stays null.
void CGUIControlSetupDialog::BuildControls() {
  namespace W = DataModel::GUIWidgets;
  const AppEngine::IConstSkinDynamicObjectsDictionary& dictionary = model_.GetObjectsDictionary();
  GUI::ILightWidget& background = *adapter_.GetRootLightWidget();
  const CSetupAligned centred(Core::Align::kHCenter, Core::Align::kVCenter);
  // A native control in the adapter, at the size given.
  auto place = [&](GUI::IWidget* widget, int width, int height) {
    // Takes ownership of the control. The layout cell made below only points to it, which is why
    // ReleaseBuilt drops the cells before the widgets.
    widgets_.emplace_back(widget);
    widget->SetSize(Core::C2DSize(width, height));
    auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, kLayoutRow);
    cell->SetOwner(&background);
    table_->AddCell(cell, centred, 1);
  };
  // Looking a value up also subscribes to its edits, so each name should be looked up once per
  // build; a second time would open the skin's capture twice for one edit.
  auto find = [&](const char* id) -> SetupParam* {
    SetupParam* param = AppEngine::FindParamCaptureObject(dictionary, id, true);
    if (param != nullptr) Listen(*param);
    return param;
  };
  auto checkBox = [&](const char* id) -> W::CGUISysParamCheckBox* {
    SetupParam* param = find(id);
    if (param == nullptr) return nullptr;
    auto* box = new W::CGUISysParamCheckBox(*param);
    box->Create(adapter_);
    place(box, 16, 20);
    return box;
  };
  auto editBox = [&](const char* id) -> W::CGUISysParamTextEditBox* {
    SetupParam* param = find(id);
    if (param == nullptr) return nullptr;
    auto* box = new W::CGUISysParamTextEditBox(*param);
    box->GetTextControl().GetConverter().SetTemplate("{value}");
    box->Create(adapter_);
    place(box, 30, 20);
    return box;
  };
  auto valueText = [&](const char* id) -> W::CGUIParamTextControl* {
    SetupParam* param = find(id);
    if (param == nullptr) return nullptr;
    auto* control = new W::CGUIParamTextControl(*param, false);
    const char* unit = param->GetInfo().GetUnit();
    // A unit such as "Hz" is shown after the value. With a null or empty unit the shorter template
    // avoids a trailing space.
    control->GetViewer().GetConverter().SetTemplate(unit != nullptr && *unit != '\0' ? "{text_value} {unit}"
                                                                                     : "{text_value}");
    control->SetPixelRange(kSetupValueDragPixels);
    Graphics::CTextDrawer& drawer = control->GetTextGraphics().GetDrawer();
    drawer.SetFont(regularFont_);
    drawer.SetTransparent(false);
    drawer.SetBackgroundColor(SetupSystemColor(kSetupTextBackground));
    drawer.SetTextFormat(
        Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Core::Align::kVCenter, Core::Align::kHCenter));
    // The width stays fixed while the height follows the text. The next line reads that height, so
    // the font must be set before it.
    drawer.SetAutoSizeFlags(false, true);
    control->GetTextGraphics().SetSize(Core::C2DSize(kSetupValueWidth, drawer.GetSize().height));
    // This control is drawn in the adapter's light widget tree, not as a native window, so it goes
    // under the background and not into widgets_.
    background.AddChild(control, true);
    table_->AddCell(new GUI::CLightWidgetLayoutCell(control, 0, 0, 0, kLayoutRow), centred, 1);
    return control;
  };
  // A control whose value is missing is left out with its cell.
  if (isOutput_) controls_.automation = checkBox("automationEnabled");
  controls_.midi = checkBox("midiEnabled");
  controls_.channel = editBox("channel");
  controls_.number = editBox("number");
  if (SetupParam* param = find("learn")) {
    auto* learn = new W::CGUISysParamCheckBox(*param);
    learn->SetPushButtonStyle(true);
    learn->SetText("Learn");
    learn->Create(adapter_);
    place(learn, 60, 25);
    controls_.learn = learn;
  }
  // Fill the two remaining columns without a header, so that the curve list lands under "Control
  // Response".
  for (int i = 0; i < 2; ++i) table_->AddCell(SetupSpacer(), centred, 1);
  if (SetupParam* param = find("curve")) {
    auto* list = new W::CGUISysParamDropDownList(*param, false);
    list->Create(adapter_);
    // Items are added in index order, so that an item's position equals the curve value stored in
    // the setting. The names differ between inputs and outputs.
    for (int curve = 0; curve < kMIDICCCurveCount; ++curve)
      list->AddItem(GetMIDICCCurveDisplayName(curve, isOutput_));
    list->RequestRedraw();
    place(list, 72, 22);
    controls_.curve = list;
  }
  controls_.min = valueText("min");
  controls_.max = valueText("max");
}

// The values belong to the model and outlive the window. They are remembered here so that
// ReleaseBuilt can unsubscribe; otherwise every reopening would add another pair of listeners.
void CGUIControlSetupDialog::Listen(SetupParam& param) {
  param.GetCaptureBeginEvent().AddListener(&beginCommand_);
  param.GetCaptureEndEvent().AddListener(&endCommand_);
  listened_.push_back(&param);
}

void CGUIControlSetupDialog::Relayout() { GUI::RelayoutWindowContent(*this, root_.get()); }

void CGUIControlSetupDialog::OnWindowDestroyed() {
  // Learning is the window's: it stops with it.
  learner_.Enable(false);
  // The controls and light widgets live inside the adapter, so they are released before it is
  // destroyed. The published values remain, and the window can be created again.
  ReleaseBuilt();
  adapter_.Destroy();
}

// The order matters: listeners go first, then the bare pointers handed out by GetControls and
// GetTable, then the layout cells, and only then the widgets those cells point to. Calling it with
// nothing built does nothing harmful.
void CGUIControlSetupDialog::ReleaseBuilt() {
  for (SetupParam* param : listened_) {
    param->GetCaptureBeginEvent().RemoveListenerAll(&beginCommand_);
    param->GetCaptureEndEvent().RemoveListenerAll(&endCommand_);
  }
  listened_.clear();
  controls_ = CControls();
  table_ = nullptr;
  root_.reset();
  widgets_.clear();
  headers_.clear();
  adapter_.RemoveAllLightWidgets();
}

void CGUIControlSetupDialog::OnCaptureBegin() {
  // The capture opens before the listeners are told, so whatever they do in response already falls
  // inside the gesture that OnCaptureEnd closes.
  skinCapture_.BeginCapture();
  changed_.Notify();
}

std::vector<std::string> CGUIControlSetupDialog::GetHeader(int column) const {
  // An index outside the table gives an empty result, as does a blank column. For an input, column
  // 2 gives "CC" and "(0-127)" and columns 3 to 5 are blank; for an output everything sits one
  // column further right.
  if (column < 0 || column >= static_cast<int>(headers_.size())) return {};
  return headers_[static_cast<size_t>(column)];
}

}  // namespace Vexlo::Audio::Plugin
