#pragma once
// One object's value under one name, by the object's kind: what object
// files, the clipboard and the contents of objects groups store. A
// parameter is a number, a string a text, a curve, surface or custom
// property a typed value ("isNull", "type", the content), an objects group
// an object holding every member's value under its alias.

#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::AppEngine {

// By the first read-only kind the object has; false (nothing written) for
// an object of none.
bool SaveObjectValue(Serialization::IWriteDataStream& stream, const char* name, Runtime::IDynamicObject& object);
// By the first writable kind the object has. A value the stream lacks
// resets the object to its default, unless the stream is incremental; a
// group whose content cannot be read has every member reset. False only
// for an object of no writable kind.
bool LoadObjectValue(const Serialization::IReadDataStream& stream, const char* name, Runtime::IDynamicObject& object);
// The interface identifier of the object's first read-only kind (parameter,
// string, curve, surface, custom property, objects group), stored as the
// data type of what SaveObjectValue wrote; null for an object of none.
const char* GetObjectValueTypeInfo(Runtime::IDynamicObject& object);
// The name of that interface ("IConstCaptureParam", "IConstCaptureString",
// ...): the data type that object files and the clipboard store.
const char* GetObjectValueTypeName(Runtime::IDynamicObject& object);

namespace ObjectValueDetail {
// The same for an object found depth groups deep: groups nested deeper than
// the groups' limit are neither written nor read.
bool Save(Serialization::IWriteDataStream& stream, const char* name, Runtime::IDynamicObject& object, int depth);
bool Load(const Serialization::IReadDataStream& stream, const char* name, Runtime::IDynamicObject& object, int depth);
}  // namespace ObjectValueDetail

}  // namespace Vexlo::AppEngine
