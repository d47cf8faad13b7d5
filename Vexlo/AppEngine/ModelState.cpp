/*
 * Copies the values of a dictionary's objects into name-sorted lists, writes and reads those
 * lists, and gives the values back to objects found by name. Each object is asked which interfaces
 * it answers, and that decides which lists it enters. A group becomes a nested state, so
 * capturing, applying, writing and reading all recurse, with a depth carried along to bound them.
 * Applying follows a fixed order: collection counts, groups, defaults for unnamed objects, then
 * the stored values. Reading works on the present content, which lets an incremental stream change
 * part of a state.
 */
#include "Vexlo/AppEngine/ModelState.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <boost/unordered_set.hpp>

#include "Vexlo/AppEngine/ICollection.h"
#include "Vexlo/AppEngine/IObjectsGroup.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/StdContainerSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"

namespace Vexlo::AppEngine {

namespace {

// The reader gates its later lists on this number: collection counts from 2, properties from 3,
// groups from 4. A further list needs a higher version here and its own gate in
// CModelState::DeSerialize, or older states would fail to read.
constexpr int32_t kVersion = 4;

// The list's own sort relinks nodes and never assigns entries, which matters because typed and
// group entries have no assignment operator. It is stable, so entries of equal name keep their
// order.
template <class Entry>
void SortByName(std::list<Entry>& entries) {
  entries.sort([](const Entry& a, const Entry& b) { return std::strcmp(a.GetName(), b.GetName()) < 0; });
}

// Asks an object for one interface; callers take null to mean that the object is not of that kind.
// The type identifier and the cast both come from I, so they cannot drift apart.
template <class I>
I* Member(Runtime::IDynamicObject& object) {
  return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::kTypeId));
}

// Every (identifier, object) pair, taken before anything is changed: setting
// a value notifies listeners, which may change the dictionary.
std::vector<std::pair<std::string, Runtime::IDynamicObject*>> Entries(
    const IConstSkinDynamicObjectsDictionary& dictionary) {
  // The identifiers are copied into strings of their own, while the objects stay the dictionary's
  // and are only pointed at.
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> entries;
  Containers::IConstValueIterator<const char*>* ids = dictionary.GetObjectIds();
  for (ids->First(); !ids->IsDone(); ids->Next()) {
    const char* id = ids->GetValue();
    if (Runtime::IDynamicObject* object = dictionary.GetObject(id)) entries.emplace_back(id, object);
  }
  // The iterator is handed over by GetObjectIds and has to be deleted here.
  delete ids;
  return entries;
}

template <class List>
bool WriteList(Serialization::IWriteDataStream& stream, const char* key, const List& list, const char* item) {
  return stream.WriteObject(key, Serialization::TStdContainerSerializer<List>(list, item));
}

// The reader works directly on the given list, so entries already there can be updated in place.
template <class List>
bool ReadList(const Serialization::IReadDataStream& stream, const char* key, List& list, const char* item) {
  Serialization::TStdContainerDeSerializer<List> reader(list, item);
  return stream.ReadObject(key, reader);
}

// The number in the text repeats kMaxGroupDepth and has to be changed with it.
void LogTooDeep(const IConstSkinDynamicObjectsDictionary& dictionary, const char* id) {
  if (Core::IMessageLog* log = dictionary.GetMessageLog()) {
    Core::CCharString message(id);
    message.AppendText(": groups nested more than 16 levels deep are not stored.");
    log->AddMessage(Core::IMessageLog::kError, message.GetString(), 0);
  }
}

void LogCount(const IConstSkinDynamicObjectsDictionary& dictionary, const char* id, const char* text) {
  if (Core::IMessageLog* log = dictionary.GetMessageLog()) {
    Core::CCharString message(id);
    message.AppendText(text);
    log->AddMessage(Core::IMessageLog::kError, message.GetString(), 0);
  }
}

}  // namespace

template <class I>
bool TModelStateTypedEntry<I>::Serialize(Serialization::IWriteDataStream& stream) const {
  // Both parts are written before the results are combined, so a failed name does not keep the
  // value from being written.
  const bool nameWritten = stream.WriteString("name", m_name.GetString());
  const bool valueWritten = stream.WriteObject("value", Serialization::CTypeSerializer(m_value.get()));
  return nameWritten && valueWritten;
}

template <class I>
bool TModelStateTypedEntry<I>::DeSerialize(const Serialization::IReadDataStream& stream) {
  const bool nameRead = Serialization::NamedValueText::Read(stream, "name", m_name);
  // The slot starts at the present object, so the reader can tell what is there already; comparing
  // the pointers afterwards shows whether it put another object in its place.
  const I* slot = m_value.get();
  Serialization::TRuntimeDeSerializer<I> reader(&slot);
  const bool valueRead = stream.ReadObject("value", reader);
  // The reader never destroys what its slot held: a new object replaces ours.
  if (slot != m_value.get()) m_value.reset(slot);
  // An incremental stream may carry only the name or only the value, so a missing part is no
  // failure there.
  return (nameRead && valueRead) || stream.IsIncremental();
}

// The member functions are defined in this source file, so other files can link only against the
// instantiations listed here. A new value type needs its own line.
template class TModelStateTypedEntry<Math::IFunction>;
template class TModelStateTypedEntry<Math::IBinaryFunction>;
template class TModelStateTypedEntry<DataModel::Objects::IDynamicPropertyValue>;

// An entry has a state from the start, since GetState, SetDepth and the serializers use m_state
// without a null test. Whoever passes a state to the next constructor must therefore pass one that
// is not null.
CModelStateGroupEntry::CModelStateGroupEntry() : m_state(std::make_unique<CModelState>()) {}

CModelStateGroupEntry::CModelStateGroupEntry(const char* name, std::unique_ptr<CModelState> state)
    : m_name(name), m_state(std::move(state)) {}

// Copies the nested state with everything below it, so the two entries share nothing.
CModelStateGroupEntry::CModelStateGroupEntry(const CModelStateGroupEntry& other)
    : m_name(other.m_name), m_state(std::make_unique<CModelState>(*other.m_state)) {}

CModelStateGroupEntry::CModelStateGroupEntry(CModelStateGroupEntry&& other) noexcept
    : m_name(other.m_name), m_state(std::move(other.m_state)) {
  // The source gets an empty state in exchange, which keeps m_state non-null in a moved-from entry
  // too.
  other.m_state = std::make_unique<CModelState>();
}

CModelStateGroupEntry::~CModelStateGroupEntry() = default;

// Has to be called before DeSerialize, which decides by this depth whether to read the nested
// state.
void CModelStateGroupEntry::SetDepth(int depth) { m_state->m_depth = depth; }

bool CModelStateGroupEntry::Serialize(Serialization::IWriteDataStream& stream) const {
  const bool nameWritten = stream.WriteString("name", m_name.GetString());
  const bool stateWritten = stream.WriteObject("value", *m_state);
  return nameWritten && stateWritten;
}

bool CModelStateGroupEntry::DeSerialize(const Serialization::IReadDataStream& stream) {
  const bool nameRead = Serialization::NamedValueText::Read(stream, "name", m_name);
  bool stateRead = false;
  if (m_state->m_depth < CModelState::kMaxGroupDepth) stateRead = stream.ReadObject("value", *m_state);
  return (nameRead && stateRead) || stream.IsIncremental();
}

// The copy is made in full before anything is swapped, so an exception while cloning leaves this
// state as it was. Swapping also avoids assigning entries, which the typed and group entries
// forbid. m_depth is left out: it tells where this state lies, not what it holds.
CModelState& CModelState::operator=(const CModelState& other) {
  if (this == &other) return *this;
  CModelState copy(other);
  m_params.swap(copy.m_params);
  m_curves.swap(copy.m_curves);
  m_surfaces.swap(copy.m_surfaces);
  m_strings.swap(copy.m_strings);
  m_counts.swap(copy.m_counts);
  m_properties.swap(copy.m_properties);
  m_groups.swap(copy.m_groups);
  return *this;
}

bool CModelState::Serialize(Serialization::IWriteDataStream& stream) const {
  // &= does not short-circuit, so the later lists are still written after one has failed, and the
  // result tells whether all succeeded.
  bool written = stream.WriteInt("version", kVersion);
  written &= WriteList(stream, "params", m_params, "p");
  written &= WriteList(stream, "curves", m_curves, "c");
  written &= WriteList(stream, "surfaces", m_surfaces, "s");
  written &= WriteList(stream, "strings", m_strings, "s");
  written &= WriteList(stream, "collectionCounts", m_counts, "c");
  written &= WriteList(stream, "properties", m_properties, "p");
  written &= WriteList(stream, "groups", m_groups, "g");
  return written;
}

bool CModelState::DeSerialize(const Serialization::IReadDataStream& stream) {
  int32_t version = 0;
  // A state without a version is read as 0, that is, with only the first four lists. An
  // incremental stream may leave the version out because it did not change, so the gates below let
  // it through whatever the number.
  if (!stream.ReadInt("version", version)) version = 0;
  const bool incremental = stream.IsIncremental();
  bool read = ReadList(stream, "params", m_params, "p");
  read &= ReadList(stream, "curves", m_curves, "c");
  read &= ReadList(stream, "surfaces", m_surfaces, "s");
  read &= ReadList(stream, "strings", m_strings, "s");
  // Older states lack the later lists; what they do not carry stays.
  if (version >= 2 || incremental) read &= ReadList(stream, "collectionCounts", m_counts, "c");
  // A version 3 state, for example, passes this gate but not the next, so m_groups keeps its
  // content.
  if (version >= 3 || incremental) read &= ReadList(stream, "properties", m_properties, "p");
  if (version >= 4 || incremental) {
    CGroupsReader groups(*this);
    read &= stream.ReadObject("groups", groups);
  }
  // Entries are read by position, and a read may change their names. Restoring name order after it
  // keeps positions predictable for a later incremental read.
  Sort();
  return read || incremental;
}

// The container reader's rules, with every entry told its depth before it
// reads its nested state.
bool CModelState::CGroupsReader::DeSerialize(const Serialization::IReadDataStream& stream) {
  std::list<GroupEntry>& list = m_state.m_groups;
  const bool incremental = stream.IsIncremental();
  int32_t count = 0;
  bool allRead = stream.ReadInt("gCount", count);
  // Checked before the list is touched, so a refused count leaves the present groups alone.
  if (allRead && count > Serialization::kMaxStoredListCount) return false;
  // Without a count, an incremental stream is taken to keep the present number: entries are
  // updated in place, and none is added or erased.
  if (!allRead) count = static_cast<int32_t>(list.size());
  if (!allRead && !incremental) return false;
  int index = 0;
  auto element = list.begin();
  // Present entries are reused first. With three groups and a count of 2, two are read in place
  // and the third is erased below; with one group and a count of 3, the second loop adds g1 and
  // g2.
  for (; element != list.end() && index < count; ++element, ++index) {
    element->SetDepth(m_state.m_depth + 1);
    allRead &= stream.ReadObject(Serialization::StdContainerNames::ItemName("g", index).GetString(), *element);
  }
  list.erase(element, list.end());
  for (; index < count; ++index) {
    // In a full read the first failure stops the adding, and the entry that failed is not kept.
    if (!allRead && !incremental) break;
    GroupEntry added;
    added.SetDepth(m_state.m_depth + 1);
    const bool entryRead =
        stream.ReadObject(Serialization::StdContainerNames::ItemName("g", index).GetString(), added);
    allRead &= entryRead;
    if (allRead || incremental) list.push_back(std::move(added));
    // An incremental stream gives no reason to stop: a missing entry ends
    // what it can carry.
    if (!entryRead && incremental) break;
  }
  return allRead || incremental;
}

void CModelState::Capture(const IConstSkinDynamicObjectsDictionary& dictionary) { CaptureAt(dictionary, 0); }

void CModelState::CaptureAt(const IConstSkinDynamicObjectsDictionary& dictionary, int depth) {
  // Also makes a repeated capture start afresh instead of adding to the previous one.
  Clear();
  const auto entries = Entries(dictionary);
  for (const auto& [id, object] : entries) {
    if (auto* collection = Member<DataModel::ICollection>(*object)) {
      // A collection "voices" is stored as "voices.count"; ApplyAt cuts the same six characters
      // off again.
      const std::string name = id + ".count";
      m_counts.emplace_back(name.c_str(), collection->GetCount());
    }
  }
  for (const auto& [id, object] : entries) {
    const char* name = id.c_str();
    // The tests are independent, not a chain of else: an object that answers several interfaces
    // gets an entry in each matching list. Curves, surfaces and properties are cloned because the
    // entry owns its value.
    if (auto* param = Member<ParamKind::W>(*object)) m_params.emplace_back(name, param->GetValue());
    if (auto* curve = Member<CurveKind::W>(*object)) m_curves.emplace_back(name, curve->GetValue().Clone());
    if (auto* surface = Member<SurfaceKind::W>(*object)) m_surfaces.emplace_back(name, surface->GetValue().Clone());
    if (auto* string = Member<StringKind::W>(*object)) m_strings.emplace_back(name, string->GetValue());
    if (auto* property = Member<CustomPropertyKind::R>(*object))
      m_properties.emplace_back(name, property->GetValue().Clone());
    if (auto* group = Member<DataModel::IConstObjectsGroup>(*object)) {
      if (depth + 1 > kMaxGroupDepth) {
        LogTooDeep(dictionary, name);
        continue;
      }
      auto nested = std::make_unique<CModelState>();
      nested->CaptureAt(group->GetMembers(), depth + 1);
      m_groups.emplace_back(name, std::move(nested));
    }
  }
  // Sorts this level only; each nested state has sorted itself at the end of its own CaptureAt.
  Sort();
}

void CModelState::Apply(const IConstSkinDynamicObjectsDictionary& dictionary, bool merge) const {
  ApplyAt(dictionary, merge, 0);
}

void CModelState::ApplyAt(const IConstSkinDynamicObjectsDictionary& dictionary, bool merge, int depth) const {
  // Counts first: the items of collections, and their objects, must exist
  // before values are given to them.
  for (const CountEntry& entry : m_counts) {
    std::string id = entry.GetName();
    // Shorter names cannot end in ".count", and the subtraction below would wrap around for them.
    // "voices.count" has 12 characters, so 6 remain: "voices".
    if (id.size() < 6) continue;
    id.resize(id.size() - 6);
    auto* collection = GetTypedObject<DataModel::ICollection>(dictionary, id.c_str(), true);
    if (!collection) continue;
    // A stored count builds that many items: a damaged or hostile one must
    // neither be negative nor build without bound.
    int32_t count = entry.GetValue();
    if (count < 0) {
      LogCount(dictionary, id.c_str(), ": a negative collection count is refused.");
      continue;
    }
    if (count > kMaxCollectionCount) {
      LogCount(dictionary, id.c_str(), ": the collection count is capped to 4096.");
      count = kMaxCollectionCount;
    }
    // A collection that already has the right number of items is not asked to build them again.
    if (collection->GetCount() != count) collection->SetCount(count);
  }
  for (const GroupEntry& entry : m_groups) {
    // All groups of this list lie at the same depth, so the first one too deep ends the loop and
    // is logged once.
    if (depth + 1 > kMaxGroupDepth) {
      LogTooDeep(dictionary, entry.GetName());
      break;
    }
    if (auto* group = GetTypedObject<DataModel::IObjectsGroup>(dictionary, entry.GetName(), true))
      entry.GetState().ApplyAt(group->GetMembers(), merge, depth + 1);
  }
  if (!merge) {
    // One set serves all kinds, so a name stored under one kind keeps its object from being reset
    // under any other. An entry without a value counts as well: its object is neither reset here
    // nor set below.
    boost::unordered_set<std::string> named;
    for (const ParamEntry& entry : m_params) named.insert(entry.GetName());
    for (const CurveEntry& entry : m_curves) named.insert(entry.GetName());
    for (const SurfaceEntry& entry : m_surfaces) named.insert(entry.GetName());
    for (const StringEntry& entry : m_strings) named.insert(entry.GetName());
    for (const PropertyEntry& entry : m_properties) named.insert(entry.GetName());
    // A count's name also protects the count parameter of its collection.
    for (const CountEntry& entry : m_counts) named.insert(entry.GetName());
    // Taken after the counts were applied, so objects of newly built items are reset too unless
    // the state names them.
    for (const auto& [id, object] : Entries(dictionary)) {
      if (named.count(id)) continue;
      // Only the writable interfaces are asked for, so an object that offers none of them is
      // passed over.
      if (auto* param = Member<ParamKind::W>(*object)) param->SetValue(param->GetInfo().GetDefaultValue());
      if (auto* curve = Member<CurveKind::W>(*object)) curve->SetValue(curve->GetInfo().GetDefaultValue());
      if (auto* surface = Member<SurfaceKind::W>(*object)) surface->SetValue(surface->GetInfo().GetDefaultValue());
      if (auto* string = Member<StringKind::W>(*object)) string->SetValue(string->GetInfo().GetDefaultValue());
      if (auto* property = Member<CustomPropertyKind::W>(*object))
        property->SetValue(property->GetInfo().GetDefaultValue());
    }
  }
  // Each object is looked up again by name, not taken from the list used for the defaults. Coming
  // last, the stored values also replace what a listener wrote to a named object while the
  // defaults were being set.
  for (const ParamEntry& entry : m_params)
    if (auto* param = GetTypedObject<ParamKind::W>(dictionary, entry.GetName(), true)) param->SetValue(entry.GetValue());
  for (const CurveEntry& entry : m_curves)
    if (entry.GetValue())
      if (auto* curve = GetTypedObject<CurveKind::W>(dictionary, entry.GetName(), true)) curve->SetValue(*entry.GetValue());
  for (const SurfaceEntry& entry : m_surfaces)
    if (entry.GetValue())
      if (auto* surface = GetTypedObject<SurfaceKind::W>(dictionary, entry.GetName(), true))
        surface->SetValue(*entry.GetValue());
  for (const StringEntry& entry : m_strings)
    if (auto* string = GetTypedObject<StringKind::W>(dictionary, entry.GetName(), true))
      string->SetValue(entry.GetValue());
  for (const PropertyEntry& entry : m_properties)
    if (entry.GetValue())
      if (auto* property = GetTypedObject<CustomPropertyKind::W>(dictionary, entry.GetName(), true))
        property->SetValue(*entry.GetValue());
}

// Leaves m_depth alone, since the position of the state does not change with its content.
void CModelState::Clear() {
  m_params.clear();
  m_curves.clear();
  m_surfaces.clear();
  m_strings.clear();
  m_counts.clear();
  m_properties.clear();
  m_groups.clear();
}

// Nested states are not entered: each is sorted by its own capture or read.
void CModelState::Sort() {
  SortByName(m_params);
  SortByName(m_curves);
  SortByName(m_surfaces);
  SortByName(m_strings);
  SortByName(m_counts);
  SortByName(m_properties);
  SortByName(m_groups);
}

}  // namespace Vexlo::AppEngine
