#pragma once
// The menu a click on a grid slot pops up: what it offers depends on
// whether the slot is empty, holds a plug-in that did not load, or holds a
// loaded one. Every entry names a slot command; the target runs it. The
// menu and its entries live only while it is shown.

#include <memory>

#include "Vexlo/Audio/PluginHost/GUI/SlotObjects.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {
class CPopupMenu;
}

namespace Vexlo::Audio::PluginHost {

enum class ESlotCommand {
  kToggleEditor,
  kCenterEditor,
  kToggleBypass,
  kRelocateVSTPlugin,
  kRelocateVST3Plugin,
  kLoadVSTPlugin,
  kLoadVST3Plugin,
  kLoadAUPlugin,
  kCutPlugin,
  kCopyPlugin,
  kPastePlugin,
  kPastePluginWithMap,
  kClearPlugin,
  kRenamePlugin,
  kToggleTrackUndo,
  kEditAudioIO,
  kMapAllParameters,
  kToggleLearnMode,
  // argument: the hosted parameter, -1 for every one of the slot
  kToggleParameterMapping,
  // arguments: the port (-1 every port) and the channel (0 all channels)
  kRemoveMIDIInput,
  kAddMIDIInput,
  // argument: the port (-1 every port)
  kRemoveMIDIOutput,
  kAddMIDIOutput,
};

struct CSlotChoice {
  ESlotCommand command;
  int index = 0;
  int channel = 0;
};

// The slot action as the menu sees it.
class ISlotMenuTarget {
 public:
  virtual bool IsPluginLoaded() const = 0;
  // Whether the editor entry reads "Hide Editor".
  virtual bool IsEditorShown() const = 0;
  virtual bool IsLearnMode() const = 0;
  virtual bool IsTrackUndo() const = 0;
  virtual bool CanPaste() const = 0;
  virtual bool CanPasteWithMap() const = 0;
  virtual void RunSlotCommand(const CSlotChoice& choice) = 0;
  virtual ~ISlotMenuTarget() = default;
};

// Builds the menu for the slot's present state; null without a plug-in
// property or a sample rate parameter. The menu owns its entries.
std::unique_ptr<GUI::CPopupMenu> BuildSlotMenu(const CSlotObjects& objects, ISlotMenuTarget& target);

// Builds the menu and pops it up at the mouse over the slot's widget; the
// chosen entry's command has run when this returns. Without a widget the
// menu is built but not shown. The position the menu opened at is written
// to menuPosition (when given).
void ShowSlotMenu(const CSlotObjects& objects, ISlotMenuTarget& target, Core::C2DPoint* menuPosition = nullptr);

}  // namespace Vexlo::Audio::PluginHost
