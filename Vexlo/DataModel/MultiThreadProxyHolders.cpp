/*
 * Keeps a locked copy of a text and treats null as empty throughout.
 */
#include "Vexlo/DataModel/MultiThreadProxyHolders.h"

#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::DataModel::Objects {

void CStringValueHolder::Set(const char* text) {
  Core::CAutoLock lock(m_lock);
  m_text = text != nullptr ? text : "";
}

const char* CStringValueHolder::Get() const {
  Core::CAutoLock lock(m_lock);
  return m_text.GetString();
}

bool CStringValueHolder::Equals(const char* text) const {
  Core::CAutoLock lock(m_lock);
  // After Set(nullptr), both Equals("") and Equals(nullptr) are true.
  return m_text == (text != nullptr ? text : "");
}

}  // namespace Vexlo::DataModel::Objects
