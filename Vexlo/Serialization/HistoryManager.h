#pragma once
// Undo and redo over successive states of one object. The user interface
// binds its Undo and Redo actions to these operations and refreshes them on
// the two events.

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Serialization {

class IHistoryManager {
 public:
  virtual bool CanRedo() const = 0;
  virtual bool CanUndo() const = 0;
  virtual void Redo() = 0;
  virtual void Undo() = 0;
  // Records the target's current state unless it equals the last one. False
  // when the target failed to write itself: nothing is recorded then.
  virtual bool SaveState() = 0;
  // Replaces the current state with the target's, without adding a state.
  // False when the target failed to write itself: the state stays as it was.
  virtual bool UpdateCurrentState() = 0;
  virtual void Clear() = 0;
  // True while a state is being restored into the target, so that the
  // target's own change handling does not record it as a new edit.
  virtual bool IsRestoring() const = 0;
  virtual Core::IEventProvider& GetRedoChangedEvent() const = 0;
  virtual Core::IEventProvider& GetUndoChangedEvent() const = 0;
  virtual ~IHistoryManager() = default;
};

}  // namespace Vexlo::Serialization
