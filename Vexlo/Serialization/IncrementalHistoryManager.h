#pragma once
// The undo history of one serializable object as a list of snapshots, each
// written against the one before it, so that a history of many states costs
// memory only for the values that changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Serialization/HistoryManager.h"
#include "Vexlo/Serialization/IncrementalDataObject.h"

namespace Vexlo::Serialization {

class ISerializable;

class CIncrementalHistoryManager : public IHistoryManager {
 public:
  static constexpr int32_t kNoLimit = -1;

  // The target is not owned; without one nothing is saved or restored.
  explicit CIncrementalHistoryManager(ISerializable* target = nullptr);
  CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
  CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;
  // Clears the history, with its notifications.
  ~CIncrementalHistoryManager() override;

  bool CanRedo() const override;
  bool CanUndo() const override;
  void Redo() override;
  void Undo() override;
  bool SaveState() override;
  bool UpdateCurrentState() override;
  void Clear() override;
  bool IsRestoring() const override { return m_restoring; }
  Core::IEventProvider& GetRedoChangedEvent() const override { return m_redoChanged; }
  Core::IEventProvider& GetUndoChangedEvent() const override { return m_undoChanged; }
  Core::IEventProvider& GetStateSavedEvent() const { return m_stateSaved; }

  // kNoLimit (the default; any negative count), 0 to stop saving, or the
  // most states kept; a lowered limit drops the oldest states at the next
  // save.
  void SetMaxStates(int32_t count) { m_maxStates = count; }
  // On: a restore hands the target only the values that differ from the
  // state it leaves, on an incremental stream.
  void SetIncremental(bool incremental) { m_incremental = incremental; }

 private:
  CIncrementalMemDataObject* GetCurrent() const;
  void Restore(const CIncrementalMemDataObject& left, const CIncrementalMemDataObject& restored);

  std::vector<std::unique_ptr<CIncrementalMemDataObject>> m_states;  // oldest first
  int32_t m_current = -1;  // -1 when there is no state
  ISerializable* m_target;
  mutable Core::CEventProvider m_undoChanged;
  mutable Core::CEventProvider m_redoChanged;
  mutable Core::CEventProvider m_stateSaved;
  Containers::CNamedAttributes m_context;  // handed to every snapshot
  int32_t m_count = 0;
  int32_t m_maxStates = kNoLimit;
  bool m_incremental = false;
  bool m_restoring = false;
};

}  // namespace Vexlo::Serialization
