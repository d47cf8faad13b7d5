#pragma once
// The objects of one skin model made visible in another: directly, for
// models on one thread, or through multi-thread proxies for a model on
// another thread.

#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Runtime/NamedObjectsFactory.h"

namespace Vexlo::AppEngine {

// The name under which another model sees a source object: the source
// model's name, "." and the identifier, or the identifier alone when the
// source model has no name.
Core::CCharString GetPublishedName(const ISkinModel& source, const char* id);

// Registers every exposed object of source in target, each wrapped in the
// proxy of its kind (the first of: writable and read-only surfaces, curves,
// custom properties, parameters, strings), owned by target, under its
// published name when the filter (null: every name) accepts it. Runs on
// target's thread; the proxies carry values between the two models'
// invokers. True when every registration succeeded.
bool ExposeObjectsThroughProxies(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter);
// Adds the exposed objects (respectively all objects) of source to target's
// objects dictionary, not owned, under their published names. Both models
// live on one thread; target must lose the objects first.
bool ShareExposedObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* filter);
bool ShareAllObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* filter);
// Removes from target every identifier that source's objects dictionary
// holds, as it is.
void RemoveModelObjects(ISkinModel& target, const ISkinModel& source);

// Answers a string proxy of a named string of a model, for objects made on
// other threads (a hosted plug-in asking for "vst_plugins_path").
class CAppNamedObjectsMTProxyFactory : public Runtime::INamedObjectsFactory {
 public:
  // Neither is owned; the invoker (the consumer's) may be null.
  CAppNamedObjectsMTProxyFactory(ISkinModel* model, System::IThreadInvoker* invoker)
      : m_model(model), m_invoker(invoker) {}
  // "{1D41C51D-D802-4836-BFC9-14D33EDE6974}" gives a writable string proxy,
  // "{30196F3F-B5D5-4571-930A-83D3F0E32D16}" a read-only one; anything else,
  // an unknown name or another kind of object, null.
  void* Create(const char* name, const char* interfaceId) const override;
  ~CAppNamedObjectsMTProxyFactory() override = default;

 private:
  ISkinModel* m_model;
  System::IThreadInvoker* m_invoker;
};

}  // namespace Vexlo::AppEngine
