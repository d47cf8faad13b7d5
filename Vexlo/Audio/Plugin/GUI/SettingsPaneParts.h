#pragma once
// What the settings panes build their pages from: the page itself (windowless
// widgets on the control background), its labels, the descriptions of their
// captured values, and a widget's enabled state seen as a boolean parameter,
// so that a link can grey a whole page out.

#include <memory>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/CaptureValueWrapper.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/Graphics/IFont.h"
#include "Vexlo/Layout/LayoutCell.h"

namespace Vexlo::Audio::Plugin::SettingsPage {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

constexpr unsigned kBooleanType = 0;
constexpr unsigned kIntegerType = 1;
constexpr unsigned kRealType = 2;

// A flag of a widget or of the caller, read and written as 0 or 1.
using CEnableParam = DataModel::TCaptureValueWrapper<Core::IEnable, IConstParamInfo, CParamInfo, bool, bool>;
using CBoolValueParam = DataModel::TCaptureValueWrapper<Core::TIValue<bool>, IConstParamInfo, CParamInfo, bool, bool>;
using CDoubleValueParam =
    DataModel::TCaptureValueWrapper<Core::TIValue<double>, IConstParamInfo, CParamInfo, double, double>;

void Describe(CParamInfo& info, const char* name, unsigned type, double minimum, double maximum,
              double defaultValue);

std::unique_ptr<CEnableParam> NewEnableParam(Core::IEnable& flag);
std::unique_ptr<CBoolValueParam> NewBoolValueParam(Core::TIValue<bool>& value, const char* name);
std::unique_ptr<CDoubleValueParam> NewDoubleValueParam(Core::TIValue<double>& value, const char* name);

// The root of a page: a plain fill in the control background colour that
// the page's windowless widgets are children of.
class CPageBackground : public GUI::LightWidgets::CGraphicsLightWidget {
 public:
  CPageBackground();
  // Run each time the page is drawn (not owned; null: none): a page can
  // leave what does not show yet until it is on screen.
  void SetDrawnCommand(Core::ICommand* command);

 private:
  class CFill;
  CFill* fill_;
};

// The native host of a page's windowless widgets, owning its background.
class CPageContent : public GUI::CLightWidgetAdapter {
 public:
  CPageContent();
  GUI::ILightWidget& GetRoot() { return *GetRootLightWidget(); }
  void SetDrawnCommand(Core::ICommand* command) { background_->SetDrawnCommand(command); }

 private:
  CPageBackground* background_;
};

// A line of text on the page's root, sized to the text in the font (the
// default font when null); owned by the root.
GUI::LightWidgets::CTextLightWidget* AddLabel(GUI::ILightWidget& root, const char* text,
                                              const Graphics::IFont* font);

// Layout options for one alignment.
struct CAligned : Layout::CLayoutOptions {
  CAligned(Core::Align::EHAlign h, Core::Align::EVAlign v) {
    SetHAlign(h);
    SetVAlign(v);
  }
};

}  // namespace Vexlo::Audio::Plugin::SettingsPage
