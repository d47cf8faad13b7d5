/*
 * Maps a pair of class and interface identifiers to the factory that can create that combination.
 * Registration and lookup build their key with the same MakeKey, and the free functions forward to
 * the single registry from GetInstance. The registry owns its key texts but not the factories, and
 * the primitive types are registered at the end.
 */
#include "Vexlo/Runtime/ObjectsFactory.h"

#include <cstring>
#include <memory>

#include "Vexlo/Runtime/StaticFactory.h"

namespace Vexlo::Runtime {

namespace {

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

std::unique_ptr<char[]> MakeKey(const char* classId, const char* interfaceId) {
  const char* first = OrEmpty(classId);
  const char* second = OrEmpty(interfaceId);
  const std::size_t firstLength = std::strlen(first);
  const std::size_t secondLength = std::strlen(second);
  // The two extra bytes are for the dash and the terminator: "A" and "B" need 4 bytes for "A-B".
  // Null identifiers count as empty, so two nulls give "-".
  std::unique_ptr<char[]> key(new char[firstLength + 1 + secondLength + 1]);
  std::memcpy(key.get(), first, firstLength);
  key[firstLength] = '-';
  // Copying one byte more than the length brings the terminator along.
  std::memcpy(key.get() + firstLength + 1, second, secondLength + 1);
  return key;
}

}  // namespace

CObjectsFactory::CObjectsFactory() : m_factories(16) { m_factories.max_load_factor(1.0f); }

CObjectsFactory::~CObjectsFactory() {
  for (auto& entry : m_factories) delete[] entry.first;
}

CObjectsFactory& CObjectsFactory::GetInstance() {
  static CObjectsFactory registry;
  return registry;
}

bool CObjectsFactory::Register(const char* classId, const char* interfaceId,
                               IObjectFactory* factory) {
  if (factory == nullptr) return false;
  std::unique_ptr<char[]> key = MakeKey(classId, interfaceId);
  // The local pointer still owns the key here, so a key refused as a duplicate is freed on return.
  // Only a successful insertion hands it over.
  if (!m_factories.emplace(key.get(), factory).second) return false;
  key.release();  // now owned by the map
  return true;
}

bool CObjectsFactory::IsRegistered(const char* classId, const char* interfaceId) const {
  return Find(classId, interfaceId) != nullptr;
}

void* CObjectsFactory::CreateObject(const char* classId, const char* interfaceId) const {
  IObjectFactory* factory = Find(classId, interfaceId);
  // The identifiers are passed on because a factory may check them itself, as TObjectFactory does,
  // and may still answer null.
  return factory != nullptr ? factory->CreateObject(classId, interfaceId) : nullptr;
}

void* CObjectsFactory::CreateObject(const char* id) const { return CreateObject(id, id); }

IObjectFactory* CObjectsFactory::Find(const char* classId, const char* interfaceId) const {
  // The temporary key is freed on return, so every lookup allocates once.
  std::unique_ptr<char[]> key = MakeKey(classId, interfaceId);
  auto found = m_factories.find(key.get());
  return found != m_factories.end() ? found->second : nullptr;
}

bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory) {
  return CObjectsFactory::GetInstance().Register(classId, interfaceId, factory);
}

void* CreateObject(const char* classId, const char* interfaceId) {
  return CObjectsFactory::GetInstance().CreateObject(classId, interfaceId);
}

bool IsObjectFactoryRegistered(const char* classId, const char* interfaceId) {
  return CObjectsFactory::GetInstance().IsRegistered(classId, interfaceId);
}

// The primitive types live here rather than in a unit of their own: whatever
// can create objects by identifier links this unit, so these registrations
// can never be dropped by the linker. Explicit specialisations are
// initialised in the order written: float, double, char.
template <> bool TStaticFactory<float, float>::registered = TStaticFactory<float, float>::Register();
template <> bool TStaticFactory<double, double>::registered =
    TStaticFactory<double, double>::Register();
template <> bool TStaticFactory<char, char>::registered = TStaticFactory<char, char>::Register();

}  // namespace Vexlo::Runtime
