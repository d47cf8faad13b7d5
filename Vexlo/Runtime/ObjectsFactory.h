#pragma once

#include <boost/unordered_map.hpp>

#include "Vexlo/CoreUtilities/CharEquals.h"
#include "Vexlo/Runtime/ObjectFactory.h"

namespace Vexlo::Runtime {

// The process-wide registry of factories, keyed by
// class identifier + "-" + interface identifier. Creatable classes register
// during static initialisation; afterwards it is only read, from any thread,
// without a lock.
class CObjectsFactory : public IObjectFactory {
 public:
  CObjectsFactory();
  ~CObjectsFactory() override;
  CObjectsFactory(const CObjectsFactory&) = delete;
  CObjectsFactory& operator=(const CObjectsFactory&) = delete;

  // The one registry. Built on first use by whichever static initialiser asks
  // first: the order of initialisation across units is unspecified, and the
  // language makes this construction thread-safe.
  static CObjectsFactory& GetInstance();

  // False when the pair is taken (the first factory stays) or no factory is
  // given. The factory is not owned: it must outlive the registry.
  bool Register(const char* classId, const char* interfaceId, IObjectFactory* factory);
  bool IsRegistered(const char* classId, const char* interfaceId) const;

  void* CreateObject(const char* classId, const char* interfaceId) const override;
  void* CreateObject(const char* id) const override;

 private:
  using FactoryMap = boost::unordered_map<const char*, IObjectFactory*, CoreUtilities::CCharHash,
                                          CoreUtilities::CCharEquals>;

  IObjectFactory* Find(const char* classId, const char* interfaceId) const;

  FactoryMap m_factories;  // keys are owned copies, freed with the registry
};

// Free forms over the process-wide registry.
bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);
void* CreateObject(const char* classId, const char* interfaceId);
bool IsObjectFactoryRegistered(const char* classId, const char* interfaceId);

}  // namespace Vexlo::Runtime
