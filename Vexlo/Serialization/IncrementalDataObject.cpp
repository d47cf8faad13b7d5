/*
 * Builds snapshots as maps from names to reference-counted entries, so that one stored value can
 * sit in several snapshots at once. A write looks up the same name in the base: an equal value
 * puts the base's own entry into this map, while a different one gets a new entry and clears the
 * unchanged flag. Since equal values thus end up as the same pointer, MakeDifference can compare
 * two adjacent snapshots by entry address and descend into nested objects where the addresses
 * differ. The base must be alive while values are written, but reading needs just the entries,
 * which are kept alive by their own references.
 */
#include "Vexlo/Serialization/IncrementalDataObject.h"

#include <memory>
#include <utility>

#include "Vexlo/Serialization/IncrementalDataBuffer.h"

namespace Vexlo::Serialization {
namespace Detail {

// A value shared by the snapshots that hold it; the last release frees it.
struct CIncrementalEntry {
  explicit CIncrementalEntry(CIncrementalDataBuffer* value) : buffer(value) {}
  void AddRef() { ++refs; }
  // The entry deletes itself, so it must come from new, and a caller must not touch it after
  // giving up its reference.
  void Release() {
    if (--refs == 0) delete this;
  }

  std::unique_ptr<CIncrementalDataBuffer> buffer;
  // Starts at one for the map that receives the new entry, which is why new entries are emplaced
  // without AddRef. The counter is not atomic: snapshots sharing entries must not be changed from
  // several threads at once.
  int32_t refs = 1;
};

}  // namespace Detail

using Detail::CIncrementalEntry;

namespace {

constexpr size_t kInitialBuckets = 16;

// Building a std::string from null is undefined, so a null name becomes the empty key and means
// the same value as "".
std::string KeyOf(const char* name) { return name != nullptr ? std::string(name) : std::string(); }

}  // namespace

// Without a base the snapshot counts as changed from the start, so a first state is not mistaken
// for a repeat.
CIncrementalMemDataObject::CIncrementalMemDataObject(CIncrementalMemDataObject* base, bool incremental,
                                                     const Containers::IConstNamedAttributes* context)
    : m_base(base), m_entries(kInitialBuckets), m_unchanged(base != nullptr), m_incremental(incremental),
      m_context(context) {
  m_entries.max_load_factor(1.0f);
}

CIncrementalMemDataObject::CIncrementalMemDataObject(const Containers::IConstNamedAttributes* context)
    : CIncrementalMemDataObject(nullptr, false, context) {}

// Gives up this map's references only; a value also held by a neighbouring snapshot lives on
// there. The base is not touched, so it may already be gone.
CIncrementalMemDataObject::~CIncrementalMemDataObject() {
  for (auto& [name, entry] : m_entries) entry->Release();
}

// The result is borrowed from the entry and may dangle once the name is written again or removed.
const CIncrementalDataBuffer* CIncrementalMemDataObject::Find(const char* name) const {
  const auto found = m_entries.find(KeyOf(name));
  return found != m_entries.end() ? found->second->buffer.get() : nullptr;
}

// Returns the entry rather than its buffer, because a caller that finds the value equal shares the
// entry itself.
CIncrementalEntry* CIncrementalMemDataObject::FindBaseEntry(const char* name) const {
  if (m_base == nullptr) return nullptr;
  const auto found = m_base->m_entries.find(KeyOf(name));
  return found != m_base->m_entries.end() ? found->second : nullptr;
}

// The name must be free: emplace keeps an existing key, and the reference added here would then
// never be released.
void CIncrementalMemDataObject::Share(const std::string& name, CIncrementalEntry* entry) {
  entry->AddRef();
  m_entries.emplace(name, entry);
}

// A missing name gives false and leaves value as it was, so a reader of an incremental stream can
// keep what it has. The other reads work the same way.
bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int32_t& value) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetInt(value);
}

bool CIncrementalMemDataObject::ReadInt64(const char* name, int64_t& value) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetInt64(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetString(text);
}

bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, int& size) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetData(data, size);
}

bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, size_t& size) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetData(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const {
  const CIncrementalDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetObject(object);
}

bool CIncrementalMemDataObject::ReadDataInto(const char* name, void* buffer, size_t& size) const {
  const CIncrementalDataBuffer* stored = Find(name);
  return stored != nullptr && stored->GetDataInto(buffer, size);
}

bool CIncrementalMemDataObject::HasValue(const char* name) const { return Find(name) != nullptr; }

// Common path of all writes except objects. If the base holds 5 under "a", writing 5 raises that
// entry's count and leaves m_unchanged alone; writing 6 makes a new entry with count one and sets
// m_unchanged to false.
template <class Equals, class Set>
bool CIncrementalMemDataObject::WritePlain(const char* name, Equals equals, Set set) {
  // Must come first, since emplace would not replace an old value. An entry shared with the base
  // survives this, as the base's map has its own reference.
  RemoveValue(name);
  const std::string key = KeyOf(name);
  if (CIncrementalEntry* base = FindBaseEntry(name); base != nullptr && equals(*base->buffer)) {
    Share(key, base);
    return true;
  }
  auto buffer = std::make_unique<CIncrementalDataBuffer>(m_context);
  // The unique_ptr still owns the buffer here, so a refused value is freed and the name stays
  // without one.
  if (!set(*buffer)) return false;
  m_unchanged = false;
  m_entries.emplace(key, new CIncrementalEntry(buffer.release()));
  return true;
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value) {
  return WritePlain(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsBool(value); },
      [&](CIncrementalDataBuffer& b) { return b.SetBool(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int32_t& value) {
  return WritePlain(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsInt(value); },
      [&](CIncrementalDataBuffer& b) { return b.SetInt(value); });
}

bool CIncrementalMemDataObject::WriteInt64(const char* name, const int64_t& value) {
  return WritePlain(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsInt64(value); },
      [&](CIncrementalDataBuffer& b) { return b.SetInt64(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value) {
  return WritePlain(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsFloat(value); },
      [&](CIncrementalDataBuffer& b) { return b.SetFloat(value); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value) {
  return WritePlain(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsDouble(value); },
      [&](CIncrementalDataBuffer& b) { return b.SetDouble(value); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text) {
  return WritePlain(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsString(text); },
      [&](CIncrementalDataBuffer& b) { return b.SetString(text); });
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, size_t size) {
  return WritePlain(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsData(data, size); },
      [&](CIncrementalDataBuffer& b) { return b.SetData(data, size); });
}

// The object has to be captured before it can be compared, so a nested snapshot is made each time.
// If it turns out unchanged it is thrown away with its buffer and the base's entry is shared,
// which lets MakeDifference skip the whole object by address.
bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object) {
  RemoveValue(name);
  CIncrementalEntry* base = FindBaseEntry(name);
  auto buffer = std::make_unique<CIncrementalDataBuffer>(m_context);
  bool nestedUnchanged = false;
  const bool written = buffer->SetObject(object, base != nullptr ? base->buffer.get() : nullptr, nestedUnchanged);
  // A difference at any depth reaches the outermost snapshot this way; the flag can fall here but
  // not rise again.
  m_unchanged = m_unchanged && nestedUnchanged;
  if (!written) return false;
  // An unchanged nested snapshot had a base: the base's object value.
  if (nestedUnchanged && base != nullptr) Share(KeyOf(name), base);
  else m_entries.emplace(KeyOf(name), new CIncrementalEntry(buffer.release()));
  return true;
}

// The map stores raw pointers, so erasing alone would leak the reference. Removing a name that has
// no value also succeeds.
bool CIncrementalMemDataObject::RemoveValue(const char* name) {
  const auto found = m_entries.find(KeyOf(name));
  if (found != m_entries.end()) {
    found->second->Release();
    m_entries.erase(found);
  }
  return true;
}

void CIncrementalMemDataObject::Clear() {
  for (auto& [name, entry] : m_entries) entry->Release();
  m_entries.clear();
  m_unchanged = false;
}

// Entries already shared with the old base stay valid through their own references, so that base
// may be destroyed afterwards.
void CIncrementalMemDataObject::SetBase(CIncrementalMemDataObject* base) {
  m_base = base;
  m_unchanged = false;
}

// Pointers move between the maps with their references, so no count changes. Each snapshot then
// releases whatever it received.
void CIncrementalMemDataObject::SwapValues(CIncrementalMemDataObject& other) {
  m_entries.swap(other.m_entries);
  std::swap(m_unchanged, other.m_unchanged);
}

bool CIncrementalMemDataObject::MakeDifference(const CIncrementalMemDataObject& left,
                                               const CIncrementalMemDataObject& restored,
                                               CIncrementalMemDataObject& out) {
  // Entry addresses are only meaningful between neighbours. Both directions are accepted: in an
  // undo the state being left has the restored one as its base, in a redo it is the reverse.
  if (restored.m_base != &left && left.m_base != &restored) return false;
  bool skipped = false;
  for (const auto& [name, entry] : restored.m_entries) {
    const auto found = left.m_entries.find(name);
    // With left {a: E1, b: E2} and restored {a: E1, b: E3}, a is skipped and only b reaches out,
    // which then becomes incremental.
    if (found != left.m_entries.end() && found->second == entry) {
      skipped = true;
      continue;
    }
    const CIncrementalMemDataObject* leftObject =
        found != left.m_entries.end() ? found->second->buffer->GetNestedObject() : nullptr;
    const CIncrementalMemDataObject* restoredObject = entry->buffer->GetNestedObject();
    if (leftObject != nullptr && restoredObject != nullptr) {
      auto nested = std::make_unique<CIncrementalMemDataObject>(out.m_context);
      // Nested snapshots that were not written against each other cannot be
      // compared; the restored one then goes whole, since an empty complete
      // sub-stream would reset every value of the object.
      if (MakeDifference(*leftObject, *restoredObject, *nested)) {
        // Something left out deep inside makes the outer stream incomplete too, so the mark is
        // passed upwards.
        skipped = skipped || nested->IsIncremental();
        auto buffer = std::make_unique<CIncrementalDataBuffer>(out.m_context);
        buffer->AdoptObject(nested.release());
        out.RemoveValue(name.c_str());
        out.m_entries.emplace(name, new CIncrementalEntry(buffer.release()));
        continue;
      }
    }
    // Plain values, objects new to left and objects that could not be compared are shared whole
    // with restored, without copying.
    out.RemoveValue(name.c_str());
    out.Share(name, entry);
  }
  if (skipped) out.m_incremental = true;
  return true;
}

}  // namespace Vexlo::Serialization
