/*
 * Maps identifier text to dynamic objects, each held through a heap-allocated record that knows
 * whether the object is owned. AddObject copies the identifier and builds the record;
 * DetachObject, RemoveObject and Clear take entries out through Erase, the one place where a
 * stored entry is torn down. The added event fires once an entry is in the map, the removed event
 * while it is still there.
 */
#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"

#include <cstring>

#include "Vexlo/Containers/StdConstValueIterator.h"
#include "Vexlo/Containers/StdIterator.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::AppEngine {

namespace {

constexpr std::size_t kInitialBuckets = 16;

// The caller owns the array and frees it with delete[]. The size counts the terminating zero, so
// "abc" takes 4 bytes and a null id takes 1.
char* CopyIdentifier(const char* id) {
  if (!id) id = "";
  const std::size_t size = std::strlen(id) + 1;
  char* copy = new char[size];
  std::memcpy(copy, id, size);
  return copy;
}

}  // namespace

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : m_objects(kInitialBuckets), m_log(log) {
  m_objects.max_load_factor(1.0f);
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary() { Clear(); }

Runtime::IDynamicObject* CDynamicObjectsDictionary::GetObject(const char* id) const {
  if (!id) return nullptr;
  const auto found = m_objects.find(id);
  return found != m_objects.end() ? found->second->Get() : nullptr;
}

Containers::IIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::GetObjects() {
  return new Containers::TStdIterator<ObjectMap, CDicoConverter, Runtime::IDynamicObject>(m_objects);
}

Containers::IConstIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::GetObjects() const {
  return new Containers::TStdConstIterator<ObjectMap, CDicoConstConverter, Runtime::IDynamicObject>(m_objects);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::GetObjectIds() const {
  return new Containers::TStdConstValueIterator<ObjectMap, Containers::CStdKeyTextConverter>(m_objects);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = m_log;
  m_log = log;
  return previous;
}

void CDynamicObjectsDictionary::Clear() {
  // One node at a time, so that a listener that looks objects up meanwhile
  // finds only entries whose objects still exist.
  while (!m_objects.empty()) Erase(m_objects.begin(), nullptr, false);
}

bool CDynamicObjectsDictionary::AddObject(const char* id, Runtime::IDynamicObject* object, int owned) {
  auto* record = new Core::TOwnership<Runtime::IDynamicObject>(object, owned);
  char* key = CopyIdentifier(id);
  // emplace changes nothing when an equal key exists, so on a duplicate the record and key made
  // above still belong to this method and must be freed here.
  const auto [node, inserted] = m_objects.emplace(key, record);
  if (!inserted) {
    if (m_log) {
      Core::CCharString message("'");
      message.AppendText(key);
      message.AppendText("' : this object identifier already exists, use another identifier.");
      m_log->AddMessage(Core::IMessageLog::kError, message.GetString(), 0);
    }
    delete record;
    delete[] key;
    return false;
  }
  Entry entry{node->first, object};
  m_added.Notify(entry);
  return true;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::DetachObject(const char* id, int& owned) {
  if (!id) return nullptr;
  const auto found = m_objects.find(id);
  if (found == m_objects.end()) return nullptr;
  Runtime::IDynamicObject* object = found->second->Get();
  // Read before Erase, which deletes the record. When nothing is found, owned keeps the value the
  // caller gave it.
  owned = found->second->GetOwned();
  Erase(found, id, true);
  return object;
}

void CDynamicObjectsDictionary::RemoveObject(const char* id) {
  if (!id) return;
  const auto found = m_objects.find(id);
  if (found != m_objects.end()) Erase(found, id, false);
}

void CDynamicObjectsDictionary::Erase(ObjectMap::iterator node, const char* eventId, bool keepObject) {
  const char* key = node->first;
  Core::TOwnership<Runtime::IDynamicObject>* record = node->second;
  // Clear passes no eventId, so listeners then get the stored key, which stays allocated until
  // Notify has returned.
  Entry entry{eventId ? eventId : key, record->Get()};
  m_removed.Notify(entry);
  // The node goes before its key and record are freed, so the map never holds dangling pointers.
  m_objects.erase(node);
  // Clearing the flag makes the delete below leave the object alive for the caller of
  // DetachObject.
  if (keepObject) record->Set(record->Get(), 0);
  delete record;
  delete[] key;
}

}  // namespace Vexlo::AppEngine
