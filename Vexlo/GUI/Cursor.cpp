/*
 * Keeps a native cursor in a counted record that a cursor and its clones point to, so they read
 * the same value.
 */
#include "Vexlo/GUI/Cursor.h"

#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::GUI {

CCursor::CCursor(NativeCursor cursor) : m_record(new CRecord{false, {}, cursor, 1}) {}

CCursor::~CCursor() { Drop(); }

// Gives up this object's share. The count change is told before the record can be deleted, because
// countChanged lives inside it.
void CCursor::Drop() {
  if (m_record == nullptr)
    return;
  --m_record->count;
  m_record->countChanged.Notify();
  // X cursors here are font cursors kept for the connection, or cursors of
  // others: no share releases one.
  if (m_record->count == 0)
    delete m_record;
  m_record = nullptr;
}

NativeCursor CCursor::GetNativeCursor() const { return m_record != nullptr ? m_record->cursor : 0; }

CCursor* CCursor::Clone() const {
  if (m_record == nullptr)
    return new CCursor(NativeCursor(0));
  ++m_record->count;
  m_record->countChanged.Notify();
  return new CCursor(m_record);
}

// Leaves the shared record instead of writing to it: clones keep the old cursor, and this object
// starts again with a count of 1.
void CCursor::SetNativeCursor(NativeCursor cursor) {
  Drop();
  m_record = new CRecord{false, {}, cursor, 1};
}

int CCursor::GetShareCount() const { return m_record != nullptr ? m_record->count : 0; }

CCursor* CCursor::CreateStandard(int kind) {
  const NativeCursor cursor = GetStandardCursor(kind);
  return cursor != 0 ? new CCursor(cursor) : nullptr;
}

CCursor* CCursor::CreateFromFile(const char*) { return nullptr; }

}  // namespace Vexlo::GUI
