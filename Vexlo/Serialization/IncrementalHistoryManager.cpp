#include "Vexlo/Serialization/IncrementalHistoryManager.h"

#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Serialization {

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target) : m_target(target) {
  // Lets objects tell an undo capture from a preset or a clipboard copy.
  m_context.SetValue("ApplicativeContext", "Undo");
}

CIncrementalHistoryManager::~CIncrementalHistoryManager() { Clear(); }

CIncrementalMemDataObject* CIncrementalHistoryManager::GetCurrent() const {
  return m_current >= 0 ? m_states[m_current].get() : nullptr;
}

bool CIncrementalHistoryManager::CanUndo() const { return m_current > 0; }

bool CIncrementalHistoryManager::CanRedo() const {
  return m_current >= 0 && m_current + 1 < static_cast<int32_t>(m_states.size());
}

bool CIncrementalHistoryManager::SaveState() {
  const bool couldUndo = CanUndo();
  const bool couldRedo = CanRedo();
  if (m_target == nullptr || m_maxStates == 0) return true;

  auto snapshot = std::make_unique<CIncrementalMemDataObject>(GetCurrent(), false, &m_context);
  // A partial capture restored later would reset whatever it lacks.
  if (!m_target->Serialize(*snapshot)) return false;
  if (snapshot->IsUnchanged()) return true;

  m_states.resize(m_current + 1);  // a new edit ends the redo states
  m_count = static_cast<int32_t>(m_states.size());
  m_states.push_back(std::move(snapshot));
  m_current = m_count;
  ++m_count;
  // Down to the limit, not just one state: the limit may have been lowered
  // since the last save.
  if (m_maxStates > 0 && m_count > m_maxStates) {
    const int32_t excess = m_count - m_maxStates;
    m_states.erase(m_states.begin(), m_states.begin() + excess);
    m_count -= excess;
    m_current -= excess;
    // The new oldest state was written against one just dropped.
    m_states.front()->SetBase(nullptr);
  }

  m_stateSaved.Notify();
  // Dropping states for a lowered limit can also end the undo.
  if (couldUndo != CanUndo()) m_undoChanged.Notify();
  if (couldRedo) m_redoChanged.Notify();
  return true;
}

void CIncrementalHistoryManager::Restore(const CIncrementalMemDataObject& left,
                                         const CIncrementalMemDataObject& restored) {
  if (m_incremental) {
    CIncrementalMemDataObject difference(&m_context);
    if (CIncrementalMemDataObject::MakeDifference(left, restored, difference)) {
      m_target->DeSerialize(difference);
      return;
    }
  }
  m_target->DeSerialize(restored);
}

void CIncrementalHistoryManager::Undo() {
  if (!CanUndo() || m_target == nullptr) return;
  const bool couldRedo = CanRedo();
  m_restoring = true;
  const CIncrementalMemDataObject& left = *m_states[m_current];
  --m_current;
  Restore(left, *m_states[m_current]);
  if (!CanUndo()) m_undoChanged.Notify();
  if (!couldRedo) m_redoChanged.Notify();
  m_restoring = false;
}

void CIncrementalHistoryManager::Redo() {
  if (!CanRedo() || m_target == nullptr) return;
  const bool couldUndo = CanUndo();
  m_restoring = true;
  const CIncrementalMemDataObject& left = *m_states[m_current];
  ++m_current;
  Restore(left, *m_states[m_current]);
  if (!CanRedo()) m_redoChanged.Notify();
  if (!couldUndo) m_undoChanged.Notify();
  m_restoring = false;
}

bool CIncrementalHistoryManager::UpdateCurrentState() {
  if (m_target == nullptr) return true;
  CIncrementalMemDataObject* current = GetCurrent();
  if (current == nullptr) return SaveState();
  // Captured aside first, so that a failed capture leaves the state whole.
  // The base stays: unchanged values are again shared with the older state.
  CIncrementalMemDataObject fresh(current->GetBase(), false, &m_context);
  if (!m_target->Serialize(fresh)) return false;
  current->SwapValues(fresh);
  return true;
}

void CIncrementalHistoryManager::Clear() {
  const bool couldUndo = CanUndo();
  const bool couldRedo = CanRedo();
  m_states.clear();
  m_count = 0;
  m_current = -1;
  if (couldRedo) m_redoChanged.Notify();
  if (couldUndo) m_undoChanged.Notify();
}

}  // namespace Vexlo::Serialization
