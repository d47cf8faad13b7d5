#pragma once
// The modal window in which the user edits the plug-in's settings, for the
// current preset or for the global defaults: the tabs "General" (the skin,
// and the output data refresh rate of the global settings), "Control Input"
// and "Control Output" (the MIDI and automation settings of the input and
// output parameters; a tab without rows is left out), with "Ok" and
// "Cancel". It edits only the copies its opener hands in; the opener writes
// them back when the run ends with "Ok". "Cancel", Escape and the close box
// leave the accepted flag false. The state it remembers between openings is
// the tab last shown.

#include <string>
#include <vector>

#include "Vexlo/Audio/Plugin/GUI/GeneralSettingsPane.h"
#include "Vexlo/Audio/Plugin/GUI/MIDICCSettingsPane.h"
#include "Vexlo/Audio/Plugin/MIDICCMessage.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/CaptureText.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/TabWidget.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::Plugin {

class CPluginSettingsDialog : public Serialization::ISerializable,
                              public GUI::CWindow,
                              public GUI::CWidgetEventsTarget {
 public:
  using Params = CMIDICCSettingsPane::Params;
  using Settings = CMIDICCSettingsPane::Settings;

  // Nothing is owned and everything must outlive the dialog. The parameter
  // lists may be null (no rows); a null value leaves out the row that would
  // show it.
  CPluginSettingsDialog(const IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinPath,
                        const Params* inputParams, Settings& inputSettings, const Params* outputParams,
                        Settings& outputSettings, Core::TIValue<double>* refreshRate,
                        Core::TIValue<bool>* useGlobalSkin, Core::TIValue<bool>* inputUsesGlobal,
                        Core::TIValue<bool>* outputUsesGlobal);
  ~CPluginSettingsDialog() override;

  bool CreateInNativeWindow(GUI::NativeWindow parent) override;
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  // Runs the window modally; whether it ended with "Ok".
  bool DoModal();
  // "v" (0) and "tab", the tab shown.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;
  // A tab among those present; any other index leaves the tab shown.
  void SelectTab(int index);

  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;
  void OnOk();
  void OnCancel();

  // The parts, for tests.
  GUI::Widgets::CTabWidget& GetTabs() { return tabs_; }
  CGeneralSettingsPane& GetGeneralPane() { return general_; }
  CMIDICCSettingsPane& GetInputPane() { return inputs_; }
  CMIDICCSettingsPane& GetOutputPane() { return outputs_; }
  GUI::Widgets::CButton& GetOkButton() { return ok_; }
  GUI::Widgets::CButton& GetCancelButton() { return cancel_; }
  int GetTabCount() const;
  int GetSelectedTab() const;
  // The labels of the tabs the window shows, in order.
  const std::vector<std::string>& GetTabLabels() const { return tabLabels_; }

 private:
  Core::TCommand<CPluginSettingsDialog>* okCommand_ = nullptr;
  Core::TCommand<CPluginSettingsDialog>* cancelCommand_ = nullptr;
  mutable GUI::Widgets::CTabWidget tabs_;
  CGeneralSettingsPane general_;
  CMIDICCSettingsPane inputs_;
  CMIDICCSettingsPane outputs_;
  GUI::Widgets::CButton ok_;
  GUI::Widgets::CButton cancel_;
  std::vector<std::string> tabLabels_;
  bool accepted_ = false;
  bool hasInputTab_;
  bool hasOutputTab_;
  // Set while the window's end is passed on, which comes back here.
  bool ending_ = false;
};

}  // namespace Vexlo::Audio::Plugin
