#include "Vexlo/AppEngine/ModelState.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <boost/unordered_set.hpp>

#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Serialization/StdContainerSerializer.h"

namespace Vexlo::AppEngine {

namespace {

constexpr int32_t kVersion = 4;

template <class Entry>
void SortByName(std::list<Entry>& entries) {
  entries.sort([](const Entry& a, const Entry& b) { return std::strcmp(a.GetName(), b.GetName()) < 0; });
}

template <class I>
I* Member(Runtime::IDynamicObject& object) {
  return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::kTypeId));
}

// Every (identifier, object) pair, taken before anything is changed: setting
// a value notifies listeners, which may change the dictionary.
std::vector<std::pair<std::string, Runtime::IDynamicObject*>> Entries(
    const IConstSkinDynamicObjectsDictionary& dictionary) {
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> entries;
  Containers::IConstValueIterator<const char*>* ids = dictionary.GetObjectIds();
  for (ids->First(); !ids->IsDone(); ids->Next()) {
    const char* id = ids->GetValue();
    if (Runtime::IDynamicObject* object = dictionary.GetObject(id)) entries.emplace_back(id, object);
  }
  delete ids;
  return entries;
}

}  // namespace

bool CModelState::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = stream.WriteInt("version", kVersion);
  written &= stream.WriteObject("params", Serialization::TStdContainerSerializer<std::list<ParamEntry>>(m_params, "p"));
  written &=
      stream.WriteObject("strings", Serialization::TStdContainerSerializer<std::list<StringEntry>>(m_strings, "s"));
  return written;
}

bool CModelState::DeSerialize(const Serialization::IReadDataStream& stream) {
  // Every list held here is read whatever the version; the version only
  // gates lists that older states lack.
  [[maybe_unused]] int32_t version = 0;
  if (!stream.ReadInt("version", version)) version = 0;
  Serialization::TStdContainerDeSerializer<std::list<ParamEntry>> params(m_params, "p");
  Serialization::TStdContainerDeSerializer<std::list<StringEntry>> strings(m_strings, "s");
  bool read = stream.ReadObject("params", params);
  read &= stream.ReadObject("strings", strings);
  Sort();
  return read || stream.IsIncremental();
}

void CModelState::Capture(const IConstSkinDynamicObjectsDictionary& dictionary) {
  Clear();
  for (const auto& [id, object] : Entries(dictionary)) {
    if (auto* param = Member<ParamKind::W>(*object)) m_params.emplace_back(id.c_str(), param->GetValue());
    if (auto* string = Member<StringKind::W>(*object)) m_strings.emplace_back(id.c_str(), string->GetValue());
  }
  Sort();
}

void CModelState::Apply(const IConstSkinDynamicObjectsDictionary& dictionary, bool merge) const {
  if (!merge) {
    boost::unordered_set<std::string> named;
    for (const ParamEntry& entry : m_params) named.insert(entry.GetName());
    for (const StringEntry& entry : m_strings) named.insert(entry.GetName());
    for (const auto& [id, object] : Entries(dictionary)) {
      if (named.count(id)) continue;
      if (auto* param = Member<ParamKind::W>(*object)) param->SetValue(param->GetInfo().GetDefaultValue());
      if (auto* string = Member<StringKind::W>(*object)) string->SetValue(string->GetInfo().GetDefaultValue());
    }
  }
  for (const ParamEntry& entry : m_params)
    if (auto* param = GetTypedObject<ParamKind::W>(dictionary, entry.GetName(), true)) param->SetValue(entry.GetValue());
  for (const StringEntry& entry : m_strings)
    if (auto* string = GetTypedObject<StringKind::W>(dictionary, entry.GetName(), true))
      string->SetValue(entry.GetValue());
}

void CModelState::Clear() {
  m_params.clear();
  m_strings.clear();
}

void CModelState::Sort() {
  SortByName(m_params);
  SortByName(m_strings);
}

}  // namespace Vexlo::AppEngine
