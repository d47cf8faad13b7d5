/*
 * Adds an owned default text to the name and description kept by the base class. Changes are
 * stored first and announced through the base's NotifyChanged afterwards, so listeners read the
 * new text.
 */
#include "Vexlo/DataModel/Objects/StringInfo.h"

namespace Vexlo::DataModel::Objects {

CStringInfo::CStringInfo(const char* name, const char* description, const char* defaultValue)
    : CObjectInfo(name, description), m_defaultValue(defaultValue) {}

CStringInfo::CStringInfo(const CStringInfo& other)
    : IConstObjectInfo(), IObjectInfo(), IConstStringInfo(), CObjectInfo(other),
      m_defaultValue(other.m_defaultValue) {}

CStringInfo::~CStringInfo() = default;

const char* CStringInfo::GetDefaultValue() const { return m_defaultValue.GetString(); }

void CStringInfo::SetDefaultValue(const char* defaultValue) {
  m_defaultValue.AssignString(defaultValue);
  NotifyChanged();
}

void CStringInfo::CopyFrom(const IConstStringInfo& other) {
  CopyTextsFrom(other);
  m_defaultValue.AssignString(other.GetDefaultValue());
  NotifyChanged();
}

CStringInfo& CStringInfo::Assign(const CStringInfo& other) {
  // Only texts are assigned; listeners stay with their object and are notified.
  CopyFrom(other);
  return *this;
}

}  // namespace Vexlo::DataModel::Objects
