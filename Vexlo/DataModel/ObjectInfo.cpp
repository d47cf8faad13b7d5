/*
 * Keeps a name and a description as text and tells listeners about each write. The setters and
 * CopyFrom store first and notify last, so a listener that reads back sees the new text.
 * CopyTextsFrom is the silent half of CopyFrom, which Assign goes through as well.
 */
#include "Vexlo/DataModel/ObjectInfo.h"

namespace Vexlo::DataModel {

CObjectInfo::CObjectInfo(const char* name, const char* description)
    : m_name(name), m_description(description) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), m_name(other.m_name), m_description(other.m_description) {}

CObjectInfo::~CObjectInfo() = default;

const char* CObjectInfo::GetName() const { return m_name.GetString(); }

const char* CObjectInfo::GetDescription() const { return m_description.GetString(); }

Core::IEventProvider& CObjectInfo::GetChangedEvent() const { return m_changedEvent; }

void CObjectInfo::SetName(const char* name) {
  m_name.AssignString(name);
  NotifyChanged();
}

void CObjectInfo::SetDescription(const char* description) {
  m_description.AssignString(description);
  NotifyChanged();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other) {
  CopyTextsFrom(other);
  NotifyChanged();
}

CObjectInfo& CObjectInfo::Assign(const IConstObjectInfo& other) {
  CopyFrom(other);
  return *this;
}

// Compares the two texts only; listeners play no part, so an object and its fresh copy are equal.
bool CObjectInfo::IsEqual(const IConstObjectInfo& other) const {
  return m_name.IsEqualToText(other.GetName()) && m_description.IsEqualToText(other.GetDescription());
}

void CObjectInfo::CopyTextsFrom(const IConstObjectInfo& other) {
  m_name.AssignString(other.GetName());
  m_description.AssignString(other.GetDescription());
}

}  // namespace Vexlo::DataModel
