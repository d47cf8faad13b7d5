#pragma once
// The small floating window that edits one parameter's MIDI CC setting:
// the automation switch (outputs only), MIDI on or off, channel, controller
// number, a learn switch of its own, the response curve and the values the
// parameter takes at both ends of the controller's range. Every control
// writes straight into the setting. The editable values are published in a
// private skin model and the controls are bound to them by name, as a
// skin's are; the controls exist while the native window does.

#include <memory>
#include <vector>

#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/Audio/Plugin/MIDICCMessage.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/WidgetRoot.h"
#include "Vexlo/Graphics/FontManager.h"

namespace Vexlo::DataModel::GUIWidgets {
class CGUIParamTextControl;
class CGUISysParamCheckBox;
class CGUISysParamDropDownList;
class CGUISysParamTextEditBox;
}  // namespace Vexlo::DataModel::GUIWidgets

namespace Vexlo::Layout {
class CTableLayoutCell;
}

namespace Vexlo::GUI {
class CWidgetLayoutCell;
}

namespace Vexlo::Audio::Plugin {

class CGUIControlSetupDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
 public:
  // The controls of the open window, null while it is closed or when their
  // value could not be found.
  struct CControls {
    DataModel::GUIWidgets::CGUISysParamCheckBox* automation = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* midi = nullptr;
    DataModel::GUIWidgets::CGUISysParamTextEditBox* channel = nullptr;
    DataModel::GUIWidgets::CGUISysParamTextEditBox* number = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* learn = nullptr;
    DataModel::GUIWidgets::CGUISysParamDropDownList* curve = nullptr;
    DataModel::GUIWidgets::CGUIParamTextControl* min = nullptr;
    DataModel::GUIWidgets::CGUIParamTextControl* max = nullptr;
  };

  // None is owned. The parameter's description (may be null) gives the
  // title's name and the range, unit and texts of the two value controls.
  // The skin capture brackets every edit, so that each is one gesture of
  // the skin. Creates no window.
  CGUIControlSetupDialog(IMIDICCSetting& setting, const IConstMIDICCMessage& source,
                         const DataModel::Objects::IConstParamInfo* info, Core::ICapture& skinCapture,
                         bool isOutput);
  CGUIControlSetupDialog(const CGUIControlSetupDialog&) = delete;
  CGUIControlSetupDialog& operator=(const CGUIControlSetupDialog&) = delete;
  ~CGUIControlSetupDialog() override;

  // A titled, closable utility panel without minimize and zoom buttons.
  bool CreateInNativeWindow(GUI::NativeWindow parent) override;
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;

  // Told when the user starts editing any of the controls.
  Core::IEventProvider& GetChangedEvent() { return changed_; }

  bool IsOutput() const { return isOutput_; }
  bool IsLearning() const { return learner_.IsEnabled(); }
  const CControls& GetControls() const { return controls_; }
  // The table of headers and controls; null while the window is closed.
  Layout::CTableLayoutCell* GetTable() const { return table_; }
  // The two lines of a column's header, empty for a column without one.
  std::vector<std::string> GetHeader(int column) const;
  AppEngine::CSkinModel& GetModel() { return model_; }
  const CoreUtilities::CMemMessageLog& GetLog() const { return log_; }

 private:
  struct CPublished;

  void Publish();
  bool Build();
  void BuildHeaders();
  void BuildControls();
  void Relayout();
  void ReleaseBuilt();
  void Listen(DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>& param);
  void OnWindowDestroyed();
  void OnCaptureBegin();
  void OnCaptureEnd() { skinCapture_.EndCapture(); }

  IMIDICCSetting& setting_;
  const DataModel::Objects::IConstParamInfo* info_;
  Core::ICapture& skinCapture_;
  const bool isOutput_;

  CMIDILearner learner_;
  std::unique_ptr<CPublished> published_;
  CoreUtilities::CMemMessageLog log_;
  // After the published values, which it refers to: it goes first.
  AppEngine::CSkinModel model_;

  Graphics::CSharedFont regularFont_;
  Graphics::CSharedFont boldFont_;
  GUI::CLightWidgetAdapter adapter_;

  Core::TCommand<CGUIControlSetupDialog> beginCommand_{this, &CGUIControlSetupDialog::OnCaptureBegin};
  Core::TCommand<CGUIControlSetupDialog> endCommand_{this, &CGUIControlSetupDialog::OnCaptureEnd};
  Core::TCommand<CGUIControlSetupDialog> destroyedCommand_{this, &CGUIControlSetupDialog::OnWindowDestroyed};
  mutable Core::CEventProvider changed_;

  // What a build made: the native controls, the header texts (owned by
  // the adapter's light widget tree) and the values listened to.
  std::vector<std::unique_ptr<GUI::IWidget>> widgets_;
  std::vector<std::vector<std::string>> headers_;
  std::vector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>*> listened_;
  std::unique_ptr<GUI::CWidgetLayoutCell> root_;
  Layout::CTableLayoutCell* table_ = nullptr;
  CControls controls_;
};

}  // namespace Vexlo::Audio::Plugin
