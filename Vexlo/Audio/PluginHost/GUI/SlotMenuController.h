#pragma once
// What a click on a grid slot runs: the slot menu over the slot action's
// objects, the entry's command dispatched to the slot commands, the
// routing commands or the action, and the menu's own small commands
// (editor, bypass, rename, track undo). Lives for one menu.

#include <memory>

#include "Vexlo/Audio/PluginHost/GUI/SlotMenu.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotPluginCommands.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotRoutingCommands.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Runtime/NamedObjectsFactory.h"

namespace Vexlo::Audio::PluginHost {

class CLoadAudioPluginAction;

class CSlotMenuController : public ISlotMenuTarget {
 public:
  explicit CSlotMenuController(CLoadAudioPluginAction& action);
  ~CSlotMenuController() override;

  // Pops the menu up at the mouse; the chosen command has run on return.
  void Show();

  bool IsPluginLoaded() const override;
  bool IsEditorShown() const override;
  bool IsLearnMode() const override;
  bool IsTrackUndo() const override;
  bool CanPaste() const override { return commands_.CanPaste(); }
  bool CanPasteWithMap() const override { return commands_.CanPasteWithMap(); }
  void RunSlotCommand(const CSlotChoice& choice) override;

  // The menu's own commands.
  void ToggleEditor();
  void CenterEditor();
  void ToggleBypass();
  void RenamePlugin();
  void ToggleTrackUndo();

  const CSlotObjects& GetObjects() const { return objects_; }

 private:
  CLoadAudioPluginAction& action_;
  // The application's named objects for new hosted plug-ins, while the
  // menu runs.
  std::unique_ptr<Runtime::INamedObjectsFactory> named_;
  CSlotObjects objects_;
  CSlotPluginCommands commands_;
  CSlotRoutingCommands routing_;
  Core::C2DPoint menuPosition_;
};

}  // namespace Vexlo::Audio::PluginHost
