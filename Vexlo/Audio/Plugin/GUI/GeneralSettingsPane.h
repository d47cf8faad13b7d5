#pragma once
// The "General" page of the settings dialog: the skin file the editor
// shows, a "Browse..." button that picks one, and, as its opener asks,
// "Use global skin" (a preset's settings: ticked, the path and the button
// grey out) or the output data refresh rate in Hz (the global settings).
// The page edits only the values it is given; its opener decides what they
// mean. Its widgets exist while its native view does.

#include <memory>
#include <vector>

#include "Vexlo/Audio/Plugin/GUI/SettingsPaneParts.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/CaptureText.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/ScrollablePane.h"
#include "Vexlo/GUI/TextEditBox.h"

namespace Vexlo::Audio::Plugin {

class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
 public:
  // Nothing is owned; a null value leaves its row out.
  CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TIValue<bool>* useGlobalSkin,
                       Core::TIValue<double>* refreshRate);
  ~CGeneralSettingsPane() override;
  CGeneralSettingsPane(const CGeneralSettingsPane&) = delete;
  CGeneralSettingsPane& operator=(const CGeneralSettingsPane&) = delete;

  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;
  void OnFrameChanged() override;

  // Picks a skin file in a file dialog that opens on the path shown.
  void Browse();
  // The widget is enabled while "Use global skin" is not ticked; nothing
  // without that row.
  void BindEnableToUseGlobal(Core::IEnable& widget);

  // The controls, for tests.
  GUI::Widgets::CTextEditBoxBase& GetSkinPathBox() { return pathBox_; }
  GUI::Widgets::CButton& GetBrowseButton() { return browse_; }
  DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalSkinBox() { return useGlobalBox_.get(); }
  DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshRateBox() { return refreshBox_.get(); }

 private:
  void ReleaseBindings();
  // The page fills the pane at least, so that no bare strip shows beside it.
  void FitContent();

  DataModel::CCaptureText& skinPath_;
  SettingsPage::CPageContent content_;
  GUI::Widgets::CTextEditBoxBase pathBox_;
  GUI::Widgets::CButton browse_;
  std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> useGlobalLink_;
  std::unique_ptr<SettingsPage::CBoolValueParam> useGlobalParam_;
  std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> useGlobalBox_;
  std::unique_ptr<SettingsPage::CDoubleValueParam> refreshParam_;
  std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> refreshBox_;
  std::vector<std::unique_ptr<SettingsPage::CEnableParam>> bindings_;
  Core::C2DSize laidOut_;
  Core::TCommand<CGeneralSettingsPane> browseCommand_{this, &CGeneralSettingsPane::Browse};
};

}  // namespace Vexlo::Audio::Plugin
