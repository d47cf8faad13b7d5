/*
 * Implements a property value without contents, recognised by its class id. GetMember returns the
 * object for that id and null for any other key, and IsEqual relies on this to learn the other
 * value's type. Reading and writing leave the stream untouched and succeed.
 */
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include <cstring>

#include "Vexlo/Runtime/StaticFactory.h"

// Initialising this flag is what calls Register, so no explicit call is needed.
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::DataModel::Objects::CEmptyDynamicPropertyValue,
                                    Vexlo::DataModel::Objects::IDynamicPropertyValue>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::DataModel::Objects::CEmptyDynamicPropertyValue,
                                   Vexlo::DataModel::Objects::IDynamicPropertyValue>::Register();

namespace Vexlo::DataModel::Objects {

namespace {

bool IsOwnClassId(const char* key) {
  return key != nullptr && std::strcmp(key, CEmptyDynamicPropertyValue::kClassId) == 0;
}

}  // namespace

// The result is untyped and points to a CEmptyDynamicPropertyValue; cast it to that class, not
// directly to the virtual base.
void* CEmptyDynamicPropertyValue::GetMember(const char* key) {
  return IsOwnClassId(key) ? this : nullptr;
}

const void* CEmptyDynamicPropertyValue::GetMember(const char* key) const {
  return IsOwnClassId(key) ? this : nullptr;
}

IDynamicPropertyValue* CEmptyDynamicPropertyValue::Clone() const {
  return new CEmptyDynamicPropertyValue();
}

bool CEmptyDynamicPropertyValue::IsEqual(const IDynamicPropertyValue& other) const {
  return other.GetMember(kClassId) != nullptr;
}

bool CEmptyDynamicPropertyValue::Serialize(Serialization::IWriteDataStream& /*stream*/) const {
  return true;
}

bool CEmptyDynamicPropertyValue::DeSerialize(const Serialization::IReadDataStream& /*stream*/) {
  return true;
}

bool AreDynamicPropertyValueFactoriesRegistered() {
  return Runtime::TStaticFactory<CEmptyDynamicPropertyValue, IDynamicPropertyValue>::registered;
}

}  // namespace Vexlo::DataModel::Objects
