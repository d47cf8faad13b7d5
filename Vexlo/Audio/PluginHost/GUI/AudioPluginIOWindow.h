#pragma once
// The modal window that sets how many audio inputs and outputs of a hosted
// plug-in are used and which of the slot's channels feeds each input and
// takes each output. It edits, in place, a copy of the I/O map that its
// caller hands in; the caller keeps the copy only when the window ends
// with "Ok" and the map changed. Its controls exist while its native window
// does.

#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/ProcessorIOMap.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotRoutingCommands.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/DropDownList.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/WidgetRoot.h"

namespace Vexlo::Audio::Plugin {
class IAudioProcessor;
}

namespace Vexlo::DataModel::GUIWidgets {
class CGUISysParamDropDownList;
}

namespace Vexlo::GUI {
class CWidgetLayoutCell;
}

namespace Vexlo::Layout {
class CGroupLayoutCell;
}

namespace Vexlo::Audio::PluginHost {

class CAudioPluginIOWindow : public GUI::CWindow, public GUI::CWidgetEventsTarget {
 public:
  // Neither the map nor the processor is owned. The choices are the slot
  // channels each input's and each output's list offers besides "None".
  CAudioPluginIOWindow(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor& processor, int inputChoices,
                       int outputChoices);
  ~CAudioPluginIOWindow() override;

  // Creates the window over the widget's window (or without an owner),
  // centres and runs it; true when it ended with "Ok".
  bool ShowModal(GUI::IWidget* owner);

  bool CreateInNativeWindow(GUI::NativeWindow parent) override;
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;

  // The controls, for tests; the lists exist while the window does.
  DataModel::GUIWidgets::CGUISysParamDropDownList* GetCountList(bool inputs);
  GUI::Widgets::CDropDownList& GetChannelList(bool inputs, int index);
  // Whether the list's row is laid out (a hidden row takes no room).
  bool IsRowDisplayed(bool inputs, int index) const;
  bool IsTitleDisplayed(bool inputs) const;
  GUI::Widgets::CButton& GetOkButton() { return ok_; }
  GUI::Widgets::CButton& GetCancelButton() { return cancel_; }

 private:
  struct CSide;
  class CChannelListener;

  void Build();
  void ReleaseBuilt();
  void BuildSide(CSide& side, Layout::CGroupLayoutCell& column);
  void OnCountChanged(CSide& side);
  void UpdateRows();
  void RefillChannels();
  void Relayout();
  void OnChannelChosen(CSide& side, int index);
  void OnInputsCountChanged();
  void OnOutputsCountChanged();
  void OnOk();
  void OnCancel();

  DSP::CProcessorIOMap& map_;
  Plugin::IAudioProcessor& processor_;
  std::unique_ptr<CSide> inputs_;
  std::unique_ptr<CSide> outputs_;
  std::unique_ptr<GUI::CWidgetLayoutCell> root_;
  std::vector<std::unique_ptr<GUI::IWidget>> built_;
  Core::TCommand<CAudioPluginIOWindow> inputsCountChanged_{this, &CAudioPluginIOWindow::OnInputsCountChanged};
  Core::TCommand<CAudioPluginIOWindow> outputsCountChanged_{this, &CAudioPluginIOWindow::OnOutputsCountChanged};
  Core::TCommand<CAudioPluginIOWindow> okCommand_{this, &CAudioPluginIOWindow::OnOk};
  Core::TCommand<CAudioPluginIOWindow> cancelCommand_{this, &CAudioPluginIOWindow::OnCancel};
  GUI::Widgets::CButton ok_;
  GUI::Widgets::CButton cancel_;
  bool accepted_ = false;
  bool updating_ = false;
};

// The slot's audio I/O command shows this window.
class CAudioPluginIOWindowEditor : public IAudioIOEditor {
 public:
  bool Edit(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor& processor, int inputChoices, int outputChoices,
            const char* title, GUI::IWidget* owner) override {
    CAudioPluginIOWindow window(map, processor, inputChoices, outputChoices);
    window.SetTitle(title);
    return window.ShowModal(owner);
  }
};

}  // namespace Vexlo::Audio::PluginHost
