/*
 * Keeps named values in a hash map from name to typed data buffer, and moves the whole map into
 * and out of other streams. A read finds the buffer and lets it decide whether its stored kind
 * fits; a write fills a fresh buffer and then stores it in place of the old one. Values leave in
 * two ways: CopyTo replays them under their own names, while Serialize writes a count with
 * numbered names and items. DeSerialize reads that numbered layout back and hands an incremental
 * stream to DeSerializeChanges, which depends on Serialize numbering by sorted name.
 */
#include "Vexlo/Serialization/MemoryDataObject.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Vexlo/Core/NumberText.h"

namespace Vexlo::Serialization {
namespace {

constexpr size_t kInitialBuckets = 16;

// A null name and an empty one share the key "", so a value written under one is found under the
// other.
std::string KeyOf(const char* name) { return name != nullptr ? std::string(name) : std::string(); }

// "<prefix><index>", the index in decimal without leading zeros.
std::string IndexedName(const char* prefix, int64_t index) {
  // The longest 64-bit decimal takes 20 characters with its sign, so 32 bytes hold it and the
  // terminating zero.
  char digits[32];
  Core::NumberText::FormatInt(digits, sizeof(digits), index);
  return std::string(prefix) + digits;
}

}  // namespace

CMemDataObject::CMemDataObject(const Containers::IConstNamedAttributes* context)
    : m_values(kInitialBuckets), m_context(context) {
  m_values.max_load_factor(1.0f);
}

// The delegated constructor runs first, so the map and the shared context pointer are ready when
// CopyTo calls this object's own Write methods.
CMemDataObject::CMemDataObject(const CMemDataObject& other) : CMemDataObject(other.m_context) {
  other.CopyTo(*this);
}

CMemDataObject::~CMemDataObject() = default;

// The map keeps ownership: the pointer holds only until the value is removed or written again.
const CDataBuffer* CMemDataObject::Find(const char* name) const {
  const auto found = m_values.find(KeyOf(name));
  return found != m_values.end() ? found->second.get() : nullptr;
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetBool(value);
}

bool CMemDataObject::ReadInt(const char* name, int32_t& value) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetInt(value);
}

bool CMemDataObject::ReadInt64(const char* name, int64_t& value) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetInt64(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetFloat(value);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetDouble(value);
}

bool CMemDataObject::ReadString(const char* name, char*& text) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetString(text);
}

bool CMemDataObject::ReadData(const char* name, void*& data, int& size) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetData(data, size);
}

bool CMemDataObject::ReadData(const char* name, void*& data, size_t& size) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetData(data, size);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const {
  const CDataBuffer* buffer = Find(name);
  return buffer != nullptr && buffer->GetObject(object);
}

bool CMemDataObject::ReadDataInto(const char* name, void* buffer, size_t& size) const {
  const CDataBuffer* stored = Find(name);
  return stored != nullptr && stored->GetDataInto(buffer, size);
}

bool CMemDataObject::HasValue(const char* name) const { return Find(name) != nullptr; }

template <class Set>
bool CMemDataObject::Write(const char* name, Set set) {
  // The old value goes before set runs, so a refused write leaves the name absent, not with its
  // earlier value. The removal is also needed because emplace never replaces an existing key.
  RemoveValue(name);
  auto buffer = std::make_unique<CDataBuffer>(0, m_context);
  if (!set(*buffer)) return false;
  m_values.emplace(KeyOf(name), std::move(buffer));
  return true;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value) {
  return Write(name, [&](CDataBuffer& buffer) { return buffer.SetBool(value); });
}

bool CMemDataObject::WriteInt(const char* name, const int32_t& value) {
  return Write(name, [&](CDataBuffer& buffer) { return buffer.SetInt(value); });
}

bool CMemDataObject::WriteInt64(const char* name, const int64_t& value) {
  return Write(name, [&](CDataBuffer& buffer) { return buffer.SetInt64(value); });
}

bool CMemDataObject::WriteFloat(const char* name, const float& value) {
  return Write(name, [&](CDataBuffer& buffer) { return buffer.SetFloat(value); });
}

bool CMemDataObject::WriteDouble(const char* name, const double& value) {
  return Write(name, [&](CDataBuffer& buffer) { return buffer.SetDouble(value); });
}

bool CMemDataObject::WriteString(const char* name, const char* text) {
  return Write(name, [&](CDataBuffer& buffer) { return buffer.SetString(text); });
}

bool CMemDataObject::WriteData(const char* name, const void* data, size_t size) {
  return Write(name, [&](CDataBuffer& buffer) { return buffer.SetData(data, size); });
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object) {
  // Like every other stream, what the object managed to write stays; only
  // the result tells that it is incomplete.
  bool written = false;
  Write(name, [&](CDataBuffer& buffer) {
    written = buffer.SetObject(object);
    // Returning true makes Write store the buffer whatever SetObject said; written carries the
    // real result past it.
    return true;
  });
  return written;
}

bool CMemDataObject::RemoveValue(const char* name) {
  m_values.erase(KeyOf(name));
  return true;
}

void CMemDataObject::Clear() { m_values.clear(); }

bool CMemDataObject::CopyTo(IWriteDataStream& stream) const {
  bool ok = true;
  // The call stands left of the && so that the remaining values are still written after one has
  // failed.
  for (const auto& [name, buffer] : m_values) ok = buffer->WriteTo(stream, name.c_str()) && ok;
  return ok;
}

// Sorts iterators, not copies of the values, so the list is good only while the map stays
// unchanged. Names compare character by character: "a10", "a2" and "b" get the numbers 0, 1 and 2.
std::vector<CMemDataObject::ValueMap::const_iterator> CMemDataObject::Numbered() const {
  std::vector<ValueMap::const_iterator> items;
  items.reserve(m_values.size());
  for (auto it = m_values.begin(); it != m_values.end(); ++it) items.push_back(it);
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->first < b->first; });
  return items;
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const {
  const int64_t count = static_cast<int64_t>(m_values.size());
  // With the values "gain" and "bypass" this writes ItemsCount = 2, ItemName0 = "bypass" with its
  // buffer as Item0, then ItemName1 = "gain" with Item1.
  bool ok = stream.WriteInt64("ItemsCount", count);
  int64_t index = 0;
  for (const auto& item : Numbered()) {
    ok = stream.WriteString(IndexedName("ItemName", index).c_str(), item->first.c_str()) && ok;
    ok = stream.WriteObject(IndexedName("Item", index).c_str(), *item->second) && ok;
    ++index;
  }
  return ok;
}

namespace {

// Tells an item that is not in the stream at all from one that is there
// but cannot be read.
class CItemReader : public IDeSerialize {
 public:
  explicit CItemReader(CDataBuffer& buffer) : m_buffer(buffer) {}
  bool DeSerialize(const IReadDataStream& stream) override {
    // Set before the buffer reads, so an item whose reading then fails still counts as found.
    m_found = true;
    return m_buffer.DeSerialize(stream);
  }
  bool Found() const { return m_found; }

 private:
  CDataBuffer& m_buffer;
  bool m_found = false;
};

}  // namespace

bool CMemDataObject::DeSerialize(const IReadDataStream& stream) {
  if (stream.IsIncremental()) return DeSerializeChanges(stream);
  Clear();
  int64_t count = 0;
  bool ok = stream.ReadInt64("ItemsCount", count);
  // Without a readable count the object ends up empty and the result is false.
  if (!ok) count = 0;
  // The count comes from the document: a damaged one must not make us
  // look for items that are not there.
  for (int64_t index = 0; index < count; ++index) {
    auto buffer = std::make_unique<CDataBuffer>(0, m_context);
    CItemReader item(*buffer);
    const bool readValue = stream.ReadObject(IndexedName("Item", index).c_str(), item);
    char* name = nullptr;
    const bool readName = stream.ReadString(IndexedName("ItemName", index).c_str(), name);
    if (readValue && readName) {
      // A repeated name keeps its first value.
      m_values.emplace(KeyOf(name), std::move(buffer));
    } else {
      // An item lacking its name or a readable value is skipped, yet the loop goes on to later
      // ones.
      ok = false;
    }
    // KeyOf has copied the text by now; after a failed read the pointer may still be null, which
    // delete[] accepts.
    delete[] name;
    // With a count of 1000000 but only three items stored, the loop ends at index 3. The result is
    // already false by then.
    if (!item.Found() && !readName) break;
  }
  return ok;
}

// An undo difference of this object carries only the count, names and items
// that changed, numbered as this object numbered them when it was captured
// (Serialize numbers by name, so the present values give that numbering
// again). Every item left out is the present one of the same number.
bool CMemDataObject::DeSerializeChanges(const IReadDataStream& stream) {
  std::vector<std::pair<std::string, std::unique_ptr<CDataBuffer>>> present;
  present.reserve(m_values.size());
  // Numbered gives const iterators, which cannot give up their buffers, so the names are listed
  // first and the buffers moved over in a second pass. Each find succeeds because the names have
  // just come from this map.
  for (const auto& item : Numbered()) present.emplace_back(item->first, nullptr);
  for (auto& [name, buffer] : present) buffer = std::move(m_values.find(name)->second);
  // Only emptied buffers are left in the map; it is refilled below, as an item may come back under
  // a new name.
  m_values.clear();

  // The present count is the default for a stream that carries none. A smaller count drops the
  // items past it: with three present and a count of 2, the item numbered 2 is not put back.
  int64_t count = static_cast<int64_t>(present.size());
  stream.ReadInt64("ItemsCount", count);
  for (int64_t index = 0; index < count; ++index) {
    const bool known = index < static_cast<int64_t>(present.size());
    // A known item is read into its present buffer, so whatever the stream leaves out of it can
    // stay as it was.
    std::unique_ptr<CDataBuffer> buffer =
        known ? std::move(present[index].second) : std::make_unique<CDataBuffer>(0, m_context);
    CItemReader item(*buffer);
    stream.ReadObject(IndexedName("Item", index).c_str(), item);
    char* text = nullptr;
    const bool readName = stream.ReadString(IndexedName("ItemName", index).c_str(), text);
    // With "a" and "b" present and only ItemName1 = "c" in the stream, "a" is put back unchanged
    // and the buffer of "b" moves to "c".
    std::string name = readName ? KeyOf(text) : known ? present[index].first : std::string();
    delete[] text;
    // Among the known numbers a complete miss just means unchanged; only beyond them does it show
    // that no more items follow.
    if (!known && !item.Found() && !readName) break;
    // A new number needs both its name and its value.
    if (known || (item.Found() && readName)) m_values.emplace(std::move(name), std::move(buffer));
  }
  // Absent parts are normal in a difference, so failed reads do not turn the result false.
  return true;
}

bool CMemDataObjectWriter::Serialize(IWriteDataStream& stream) const {
  return m_object != nullptr && m_object->CopyTo(stream);
}

}  // namespace Vexlo::Serialization
