/*
 * Passes messages on to the target and counts them, so that once the limit is reached one closing
 * notice follows and then silence. Without a target, calls do nothing and counts are 0.
 */
#include "Vexlo/AppEngine/SkinParserMessageLog.h"

namespace Vexlo::AppEngine {

void CSkinParserMessageLog::AddMessage(int32_t type, const char* text, uint32_t level) {
  if (!m_target) return;
  if (m_passed < kMaxMessagesPerParse) {
    ++m_passed;
    m_target->AddMessage(type, text, level);
  } else if (m_passed == kMaxMessagesPerParse) {
    // Stepping past the limit makes later messages match neither branch.
    ++m_passed;
    m_target->AddMessage(kError, "More than 10000 messages while reading this document: the rest are not logged", 0);
  }
}

void CSkinParserMessageLog::Clear() {
  if (m_target) m_target->Clear();
}

void CSkinParserMessageLog::RemoveMessages(int32_t type) {
  if (m_target) m_target->RemoveMessages(type);
}

uint32_t CSkinParserMessageLog::GetCount() const { return m_target ? m_target->GetCount() : 0; }

uint32_t CSkinParserMessageLog::GetMessagesCount(int32_t type) const {
  return m_target ? m_target->GetMessagesCount(type) : 0;
}

}  // namespace Vexlo::AppEngine
