/*
 * Saves, loads and names the type of one model object's value by asking the object which kinds it
 * has. Saving and naming probe the read-only interfaces, loading probes the writable ones, and the
 * first match decides how the value is stored. Parameters and strings go to the stream as plain
 * values; curves, surfaces and custom properties go through typed serializers. Groups recurse:
 * Save and Load hand a group to a content serializer, which calls them back for every member and
 * carries the depth along, so that a chain of groups ends at CObjectsGroup::kMaxNesting.
 */
#include "Vexlo/AppEngine/ObjectValue.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/IObjectsGroup.h"
#include "Vexlo/AppEngine/ObjectsGroup.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace Vexlo::AppEngine {

namespace {

// The identifier and the cast both come from I, so the answer is cast to the very type that was
// asked for. Callers take null to mean that the object lacks the kind.
template <class I>
I* Member(Runtime::IDynamicObject& object) {
  return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::kTypeId));
}

// A typed value read into a temporary object, which the capture object
// copies; without one the object returns to its default unless the stream
// carries only changes.
template <class Kind, class I>
void LoadTyped(const Serialization::IReadDataStream& stream, const char* name, typename Kind::W& target) {
  const I* value = nullptr;
  Serialization::TRuntimeDeSerializer<I> reader(&value);
  stream.ReadObject(name, reader);
  // The result of ReadObject is not used: a pointer still null is what marks that nothing was
  // read. The temporary belongs to this function and is freed once SetValue has returned.
  std::unique_ptr<const I> read(value);
  if (read)
    target.SetValue(*read);
  else if (!stream.IsIncremental())
    target.SetValue(target.GetInfo().GetDefaultValue());
}

// The members as (alias, object) pairs, taken before any is changed: a
// member's listeners may change the group.
std::vector<std::pair<std::string, Runtime::IDynamicObject*>> Members(const DataModel::IConstObjectsGroup& group) {
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> members;
  const IConstSkinDynamicObjectsDictionary& dictionary = group.GetMembers();
  // The iterator belongs to this function, hence the delete below. Aliases are copied into
  // strings, while the objects stay plain pointers that must outlive the caller's loop.
  Containers::IConstValueIterator<const char*>* ids = dictionary.GetObjectIds();
  for (ids->First(); !ids->IsDone(); ids->Next())
    if (Runtime::IDynamicObject* object = dictionary.GetObject(ids->GetValue()))
      members.emplace_back(ids->GetValue(), object);
  delete ids;
  return members;
}

}  // namespace

namespace ObjectValueDetail {

// The depth is that of the object itself, and only a group passes on one more. From
// SaveObjectValue, which starts at 0, the outermost group's content has depth 1; the seventeenth
// group in a chain gets 17, which exceeds 16, and Serialize refuses it. ValueTypeOf repeats this
// order of tests: the two must change together, or the stored type would not match the stored
// value.
bool Save(Serialization::IWriteDataStream& stream, const char* name, Runtime::IDynamicObject& object, int depth) {
  if (auto* param = Member<ParamKind::R>(object)) return stream.WriteDouble(name, param->GetValue());
  if (auto* string = Member<StringKind::R>(object)) return stream.WriteString(name, string->GetValue());
  if (auto* curve = Member<CurveKind::R>(object))
    return stream.WriteObject(name, Serialization::CTypeSerializer(&curve->GetValue()));
  if (auto* surface = Member<SurfaceKind::R>(object))
    return stream.WriteObject(name, Serialization::CTypeSerializer(&surface->GetValue()));
  if (auto* property = Member<CustomPropertyKind::R>(object))
    return stream.WriteObject(name, Serialization::CTypeSerializer(&property->GetValue()));
  if (auto* group = Member<DataModel::IConstObjectsGroup>(object))
    return stream.WriteObject(name, CObjectsGroupContentSerializer(*group, depth + 1));
  return false;
}

// True tells that a writable kind was found, not that the stream held a value: a missing number
// still gives true, with the parameter at its default or, for an incremental stream, unchanged.
bool Load(const Serialization::IReadDataStream& stream, const char* name, Runtime::IDynamicObject& object, int depth) {
  const bool incremental = stream.IsIncremental();
  if (auto* param = Member<ParamKind::W>(object)) {
    double value = 0.0;
    if (stream.ReadDouble(name, value))
      param->SetValue(value);
    else if (!incremental)
      param->SetValue(param->GetInfo().GetDefaultValue());
    return true;
  }
  if (auto* string = Member<StringKind::W>(object)) {
    Core::CCharString text;
    if (Serialization::NamedValueText::Read(stream, name, text))
      string->SetValue(text.GetString());
    else if (!incremental)
      string->SetValue(string->GetInfo().GetDefaultValue());
    return true;
  }
  if (auto* curve = Member<CurveKind::W>(object)) {
    LoadTyped<CurveKind, Math::IFunction>(stream, name, *curve);
    return true;
  }
  if (auto* surface = Member<SurfaceKind::W>(object)) {
    LoadTyped<SurfaceKind, Math::IBinaryFunction>(stream, name, *surface);
    return true;
  }
  if (auto* property = Member<CustomPropertyKind::W>(object)) {
    LoadTyped<CustomPropertyKind, DataModel::Objects::IDynamicPropertyValue>(stream, name, *property);
    return true;
  }
  if (auto* group = Member<DataModel::IObjectsGroup>(object)) {
    // A group beyond the nesting limit keeps its values: at that depth DeSerialize refuses even
    // the empty document before it reaches a member.
    CObjectsGroupContentDeSerializer reader(*group, depth + 1);
    // Content that cannot be read gives every member its default: an empty
    // document has none of their values.
    if (!stream.ReadObject(name, reader)) {
      const Serialization::CXmlDataObject empty("Root");
      reader.DeSerialize(empty);
    }
    return true;
  }
  return false;
}

}  // namespace ObjectValueDetail

bool SaveObjectValue(Serialization::IWriteDataStream& stream, const char* name, Runtime::IDynamicObject& object) {
  return ObjectValueDetail::Save(stream, name, object, 0);
}

bool LoadObjectValue(const Serialization::IReadDataStream& stream, const char* name, Runtime::IDynamicObject& object) {
  return ObjectValueDetail::Load(stream, name, object, 0);
}

namespace {

const Runtime::IRTTypeInfo* ValueTypeOf(Runtime::IDynamicObject& object) {
  if (Member<ParamKind::R>(object)) return &Runtime::TTypeInfo<ParamKind::R>::GetInstance();
  if (Member<StringKind::R>(object)) return &Runtime::TTypeInfo<StringKind::R>::GetInstance();
  if (Member<CurveKind::R>(object)) return &Runtime::TTypeInfo<CurveKind::R>::GetInstance();
  if (Member<SurfaceKind::R>(object)) return &Runtime::TTypeInfo<SurfaceKind::R>::GetInstance();
  if (Member<CustomPropertyKind::R>(object)) return &Runtime::TTypeInfo<CustomPropertyKind::R>::GetInstance();
  if (Member<DataModel::IConstObjectsGroup>(object))
    return &Runtime::TTypeInfo<DataModel::IConstObjectsGroup>::GetInstance();
  return nullptr;
}

}  // namespace

const char* GetObjectValueTypeInfo(Runtime::IDynamicObject& object) {
  const Runtime::IRTTypeInfo* type = ValueTypeOf(object);
  return type ? type->GetTypeId() : nullptr;
}

const char* GetObjectValueTypeName(Runtime::IDynamicObject& object) {
  const Runtime::IRTTypeInfo* type = ValueTypeOf(object);
  return type ? type->GetTypeName() : nullptr;
}

bool CObjectsGroupContentSerializer::Serialize(Serialization::IWriteDataStream& stream) const {
  if (m_depth > CObjectsGroup::kMaxNesting) return false;
  bool written = true;
  // Save stands left of && so that it runs even when an earlier member has failed; swapped, the
  // first failure would skip the members after it.
  for (const auto& [alias, object] : Members(*m_group))
    written = ObjectValueDetail::Save(stream, alias.c_str(), *object, m_depth) && written;
  return written;
}

bool CObjectsGroupContentDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream) {
  if (m_depth > CObjectsGroup::kMaxNesting) return false;
  bool read = true;
  // Loading one member may lead listeners to add others; the loop keeps to the list taken at the
  // start, so those are not read.
  for (const auto& [alias, object] : Members(*m_group))
    read = ObjectValueDetail::Load(stream, alias.c_str(), *object, m_depth) && read;
  return read;
}

}  // namespace Vexlo::AppEngine
