/*
 * Describes a custom property by its texts, a default value and an optional factory, holding its
 * own clones of the last two. The Replace functions swap a clone without notifying; the public
 * setters add the notification, so that SetFrom can replace everything and notify once.
 */
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"

#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Vexlo/Runtime/NamedObjectsFactory.h"

namespace Vexlo::DataModel::Objects {

namespace {

Runtime::IClonableNamedObjectsFactory* CloneOf(const Runtime::IClonableNamedObjectsFactory* factory) {
  return factory != nullptr ? factory->Clone() : nullptr;
}

}  // namespace

// Starting with an empty value lets GetDefaultValue dereference the pointer without a check.
CCustomPropertyInfo::CCustomPropertyInfo(const Runtime::IClonableNamedObjectsFactory* factory)
    : m_defaultValue(new CEmptyDynamicPropertyValue()), m_extra(CloneOf(factory)) {}

// A copy keeps the texts too: a description copied across threads must still
// name its property.
CCustomPropertyInfo::CCustomPropertyInfo(const IConstCustomPropertyInfo& other)
    : CObjectInfo(other.GetName(), other.GetDescription()),
      m_defaultValue(other.GetDefaultValue().Clone()),
      m_extra(CloneOf(other.GetExtra())) {}

// The constructor from the interface does not count as a copy constructor. The implicit one would
// copy both raw pointers, and two objects would delete them. The cast selects the other
// constructor instead of this one again.
CCustomPropertyInfo::CCustomPropertyInfo(const CCustomPropertyInfo& other)
    : CCustomPropertyInfo(static_cast<const IConstCustomPropertyInfo&>(other)) {}

CCustomPropertyInfo::~CCustomPropertyInfo() {
  delete m_defaultValue;
  delete m_extra;
}

const IDynamicPropertyValue& CCustomPropertyInfo::GetDefaultValue() const { return *m_defaultValue; }

const Runtime::IClonableNamedObjectsFactory* CCustomPropertyInfo::GetExtra() const { return m_extra; }

void CCustomPropertyInfo::SetDefaultValue(const IDynamicPropertyValue& value) {
  ReplaceDefaultValue(value);
  NotifyChanged();
}

void CCustomPropertyInfo::SetExtra(const Runtime::IClonableNamedObjectsFactory* factory) {
  ReplaceExtra(factory);
  NotifyChanged();
}

void CCustomPropertyInfo::SetFrom(const IConstCustomPropertyInfo& other) {
  CopyTextsFrom(other);
  ReplaceDefaultValue(other.GetDefaultValue());
  ReplaceExtra(other.GetExtra());
  NotifyChanged();
}

// Clone before destroying: the value given may be the current one.
void CCustomPropertyInfo::ReplaceDefaultValue(const IDynamicPropertyValue& value) {
  IDynamicPropertyValue* copy = value.Clone();
  delete m_defaultValue;
  m_defaultValue = copy;
}

// Cloned before the delete for the same reason as the default value; null simply clears the
// factory.
void CCustomPropertyInfo::ReplaceExtra(const Runtime::IClonableNamedObjectsFactory* factory) {
  Runtime::IClonableNamedObjectsFactory* copy = CloneOf(factory);
  delete m_extra;
  m_extra = copy;
}

}  // namespace Vexlo::DataModel::Objects
