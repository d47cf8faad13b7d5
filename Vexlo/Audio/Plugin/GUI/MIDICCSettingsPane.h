#pragma once
// The "Control Input" and "Control Output" pages of the settings dialog: a
// table with one row per parameter of one direction, in which the user sets
// how received control changes drive each input parameter, or how each
// output parameter is sent as control changes and whether its automation is
// on. Every widget of a row edits that row's MIDI CC setting directly. The
// "All Parameters" row sets a column of every row at once, a row's "Learn"
// takes the channel and controller of the control changes received while
// it is on (one row of a page learns at a time), and "Use global setting",
// when offered, greys the whole table out. The table exists while the
// page's native view does. Every row's name and the values "All
// Parameters" sets are made with the page; the widgets of the rows below
// the part first shown follow once the page has been drawn, in line with
// the first row's, with the values and links only they use.

#include <memory>
#include <string>
#include <vector>

#include "Vexlo/Audio/Plugin/GUI/SettingsPaneParts.h"
#include "Vexlo/Audio/Plugin/MIDICCMessage.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Destroy.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Vexlo/GUI/ScrollablePane.h"
#include "Vexlo/Graphics/FontManager.h"

namespace Vexlo::GUI {
class CCursor;
}

namespace Vexlo::Layout {
class CTableLayoutCell;
}

namespace Vexlo::DataModel::GUIWidgets {
class CGUISysParamCheckBox;
class CGUISysParamDropDownList;
class CGUISysParamTextEditBox;
class CGUIParamTextControl;
}  // namespace Vexlo::DataModel::GUIWidgets

namespace Vexlo::Audio::Plugin {

class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
 public:
  using Params = Containers::IConstVector<Connections::CaptureParam>;
  using Settings = Containers::IVector<IMIDICCSetting>;

  // Nothing is owned. The parameters may be null (no rows); a null
  // use-default value leaves "Use global setting" out.
  CMIDICCSettingsPane(const IConstMIDICCMessage& lastMessage, const Params* params, Settings& settings,
                      Core::TIValue<bool>* useDefault);
  ~CMIDICCSettingsPane() override;
  CMIDICCSettingsPane(const CMIDICCSettingsPane&) = delete;
  CMIDICCSettingsPane& operator=(const CMIDICCSettingsPane&) = delete;

  // Set by the owner before the page is created: the page of outputs.
  void SetOutput(bool output) { output_ = output; }
  bool IsOutput() const { return output_; }
  // The rows a page shows: one per setting that has a parameter.
  int GetRowCount() const;
  bool HasRows() const { return GetRowCount() > 0; }

  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;
  void OnFrameChanged() override;
  // The widget is enabled while "Use global setting" is not ticked; nothing
  // without that box.
  void BindEnableToUseGlobal(Core::IEnable& widget);

  // Builds the widgets of the rows that have none yet; run on its own once
  // the page has been drawn.
  void CompleteRows();
  bool HasAllRowWidgets() const { return builtRows_ == static_cast<int>(rows_.size()); }

  // The table's widgets, for tests; null before the row's widgets are built.
  struct CRowWidgets {
    DataModel::GUIWidgets::CGUISysParamCheckBox* automation = nullptr;  // outputs only
    DataModel::GUIWidgets::CGUISysParamCheckBox* midi = nullptr;
    DataModel::GUIWidgets::CGUISysParamTextEditBox* channel = nullptr;
    DataModel::GUIWidgets::CGUISysParamTextEditBox* number = nullptr;  // not in "All Parameters"
    DataModel::GUIWidgets::CGUISysParamCheckBox* learn = nullptr;      // not in "All Parameters"
    DataModel::GUIWidgets::CGUISysParamDropDownList* curve = nullptr;
    DataModel::GUIWidgets::CGUIParamTextControl* min = nullptr;  // not in "All Parameters"
    DataModel::GUIWidgets::CGUIParamTextControl* max = nullptr;  // not in "All Parameters"
  };
  // Row -1 is "All Parameters".
  const CRowWidgets& GetRowWidgets(int row) const;
  DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalBox() const { return useGlobalBox_; }
  // The page's windowless texts in the order laid out (headings, names).
  std::vector<std::string> GetLabels() const;
  Core::C2DSize GetTableSize() const { return laidOut_; }

 private:
  // What a row's widgets show and edit, made with the page.
  struct CRowValues {
    DataModel::Objects::ICaptureParam* automation = nullptr;  // outputs only
    DataModel::Objects::ICaptureParam* midi = nullptr;
    DataModel::Objects::ICaptureParam* channel = nullptr;
    DataModel::Objects::ICaptureParam* number = nullptr;
    DataModel::Objects::ICaptureParam* learn = nullptr;
    DataModel::Objects::ICaptureParam* curve = nullptr;
    DataModel::Objects::ICaptureParam* min = nullptr;
    DataModel::Objects::ICaptureParam* max = nullptr;
    bool hasUnit = false;
    GUI::LightWidgets::CTextLightWidget* name = nullptr;
  };

  class CRowValueMaker;

  void Release();
  void BuildHeadings(Layout::CTableLayoutCell& table);
  void BuildAllParametersRow(Layout::CTableLayoutCell& table);
  void BuildParameterRow(Layout::CTableLayoutCell& table, int index);
  // The values and links only the row's own widgets use: made with them.
  void BuildRowOwnValues(int index);
  // The widgets of a row: in cells of the table, or without a table at the
  // first row's places, moved down to the row's own name.
  void BuildRowWidgets(int index, Layout::CTableLayoutCell* table);
  void PlaceLikeFirstRow(int index);
  int GetFirstRowHeight() const;
  void OnPageDrawn();
  void StopCompletion();
  void DescribeChannel(SettingsPage::CParamInfo& info, const char* name) const;
  DataModel::Objects::CMultipleCaptureParamLink* NewLink();
  GUI::LightWidgets::CTextLightWidget* Label(const char* text, const Graphics::IFont& font);
  // A cell of the current row of the table with its widget, bound to
  // "Use global setting".
  DataModel::GUIWidgets::CGUISysParamCheckBox* AddCheckBox(Layout::CTableLayoutCell* table,
                                                           DataModel::Objects::ICaptureParam& value);
  DataModel::GUIWidgets::CGUISysParamTextEditBox* AddNumberBox(Layout::CTableLayoutCell* table,
                                                               DataModel::Objects::ICaptureParam& value);
  DataModel::GUIWidgets::CGUISysParamDropDownList* AddCurveList(Layout::CTableLayoutCell* table,
                                                                DataModel::Objects::ICaptureParam& curve);
  void AddEmpty(Layout::CTableLayoutCell& table);
  template <class W>
  W* Keep(W* widget);
  template <class T>
  T* KeepValue(T* value);
  // The page fills the pane at least, so that no bare strip shows beside it.
  void FitContent();

  Settings& settings_;
  const Params* params_;
  const IConstMIDICCMessage& lastMessage_;
  bool output_ = false;
  Core::TIValue<bool>* useDefault_;
  SettingsPage::CPageContent content_;
  // What OnCreate built, released by OnDestroy: the native widgets (the
  // windowless ones belong to the page), the captured values and wrappers,
  // the enable bindings, the learn links and the multiple links.
  std::vector<std::unique_ptr<Core::IDestroy>> widgets_;
  std::vector<std::unique_ptr<Core::IDestroy>> values_;
  std::vector<std::unique_ptr<SettingsPage::CEnableParam>> enables_;
  std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> learnLinks_;
  std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> multipleLinks_;
  DataModel::Objects::CMultipleCaptureParamLink* useGlobalLink_ = nullptr;
  DataModel::Objects::CMultipleCaptureParamLink* learnGroup_ = nullptr;
  DataModel::Objects::CMultipleCaptureParamLink* allLinks_[4] = {};
  const SettingsPage::CParamInfo* channelInfo_ = nullptr;
  DataModel::Objects::IConstCaptureParam* messageChannel_ = nullptr;
  DataModel::Objects::IConstCaptureParam* messageNumber_ = nullptr;
  std::unique_ptr<GUI::CCursor> resizeCursor_;
  std::unique_ptr<Graphics::CSharedFont> regular_;
  std::unique_ptr<Graphics::CSharedFont> bold_;
  std::unique_ptr<Graphics::CSharedFont> boldItalic_;
  DataModel::GUIWidgets::CGUISysParamCheckBox* useGlobalBox_ = nullptr;
  CRowWidgets allRow_;
  std::vector<CRowWidgets> rows_;
  std::vector<CRowValues> rowValues_;
  // The rows from the first that have their widgets.
  int builtRows_ = 0;
  int firstRowHeight_ = 0;
  bool completionScheduled_ = false;
  Core::TCommand<CMIDICCSettingsPane> drawnCommand_{this, &CMIDICCSettingsPane::OnPageDrawn};
  Core::TCommand<CMIDICCSettingsPane> completeCommand_{this, &CMIDICCSettingsPane::CompleteRows};
  std::vector<GUI::LightWidgets::CTextLightWidget*> labels_;
  Core::C2DSize laidOut_;
};

}  // namespace Vexlo::Audio::Plugin
