/*
 * Makes the objects of one skin model reachable from another, either by lending the same dynamic
 * objects or by wrapping values in proxies between the two models' thread invokers. Both ways walk
 * a dictionary of the source, build the prefixed name, ask the filter and add to the target,
 * carrying on after a failure. A separate factory makes string proxies on request for a named
 * object.
 */
#include "Vexlo/AppEngine/SkinModelSharing.h"

#include <cstring>

#include "Vexlo/DataModel/MultiThreadProxies.h"

namespace Vexlo::AppEngine {

namespace {

// The iterator comes from GetObjectIds as a heap object that has to be deleted here. The callback
// may receive a null object and must test for it.
template <class Each>
void ForEachEntry(const Runtime::IConstDynamicObjectsDictionary& dictionary, Each each) {
  Containers::IConstValueIterator<const char*>* ids = dictionary.GetObjectIds();
  for (ids->First(); !ids->IsDone(); ids->Next()) each(ids->GetValue(), dictionary.GetObject(ids->GetValue()));
  delete ids;
}

// Valid only because members are stored under the identifier of exactly the interface they were
// converted to; the cast from void* cannot adjust the address.
template <class I>
I* As(Runtime::IDynamicObject& object) {
  return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::kTypeId));
}

bool Share(ISkinModel& target, const ISkinModel& source, const Runtime::IConstDynamicObjectsDictionary& objects,
           const ISkinModelExposure* filter) {
  bool result = true;
  ForEachEntry(objects, [&](const char* id, Runtime::IDynamicObject* object) {
    const Core::CCharString name = GetPublishedName(source, id);
    if (!object || (filter && !filter->IsExposed(name.GetString()))) return;
    // Added with 0, so the source keeps ownership. With the call on the left of &&, one failure
    // does not stop the remaining additions.
    result = target.GetObjectsDictionary().AddObject(name.GetString(), object, 0) && result;
  });
  return result;
}

// The proxy of the first kind the object answers, registered; true when
// the object answers none (it is skipped).
template <class Kind, class WProxy, class RProxy>
bool ExposeAs(ISkinModel& target, Runtime::IDynamicObject& object, const char* name, System::IThreadInvoker* consumer,
              System::IThreadInvoker* producer, const ISkinModelExposure* filter, bool& done) {
  // Writable comes first because a writable object also carries the R member; the other order
  // would publish it as read-only.
  if (auto* writable = As<typename Kind::W>(object)) {
    done = true;
    // The cast selects the AddObject overload for proxies, and the 1 hands the new proxy to the
    // target.
    return target.AddObject(name, static_cast<typename Kind::WProxy*>(new WProxy(writable, consumer, producer)), filter,
                            1);
  }
  if (auto* readable = As<typename Kind::R>(object)) {
    done = true;
    return target.AddObject(name, static_cast<typename Kind::RProxy*>(new RProxy(readable, consumer, producer)), filter,
                            1);
  }
  return true;
}

}  // namespace

// Model "amp" with "gain" gives "amp.gain"; a model without a name gives "gain".
Core::CCharString GetPublishedName(const ISkinModel& source, const char* id) {
  Core::CCharString name(source.GetName());
  if (name.GetLength() > 0) name.AppendText(".");
  name.AppendText(id);
  return name;
}

bool ExposeObjectsThroughProxies(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter) {
  System::IThreadInvoker* consumer = target.GetThreadInvoker();
  System::IThreadInvoker* producer = source.GetThreadInvoker();
  bool result = true;
  ForEachEntry(source.GetExposedDictionary(), [&](const char* id, Runtime::IDynamicObject* object) {
    const Core::CCharString name = GetPublishedName(source, id);
    if (!object || (filter && !filter->IsExposed(name.GetString()))) return;
    const char* published = name.GetString();
    bool done = false;
    // The first matching kind wins, and done is set even when its registration fails, so no other
    // kind is tried. An object answering none, such as an action, is skipped without making result
    // false.
    result = ExposeAs<SurfaceKind, DataModel::CSurfaceMTProxy, DataModel::CConstSurfaceMTProxy>(
                 target, *object, published, consumer, producer, filter, done) &&
             result;
    if (!done)
      result = ExposeAs<CurveKind, DataModel::CCurveMTProxy, DataModel::CConstCurveMTProxy>(
                   target, *object, published, consumer, producer, filter, done) &&
               result;
    if (!done)
      result = ExposeAs<CustomPropertyKind, DataModel::CCustomPropertyMTProxy,
                        DataModel::CConstCustomPropertyMTProxy>(target, *object, published, consumer, producer,
                                                                filter, done) &&
               result;
    if (!done)
      result = ExposeAs<ParamKind, DataModel::CParamMTProxy, DataModel::CConstParamMTProxy>(
                   target, *object, published, consumer, producer, filter, done) &&
               result;
    if (!done)
      result = ExposeAs<StringKind, DataModel::CStringMTProxy, DataModel::CConstStringMTProxy>(
                   target, *object, published, consumer, producer, filter, done) &&
               result;
  });
  return result;
}

bool ShareExposedObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* filter) {
  return Share(target, source, source.GetExposedDictionary(), filter);
}

bool ShareAllObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* filter) {
  return Share(target, source, source.GetObjectsDictionary(), filter);
}

void RemoveModelObjects(ISkinModel& target, const ISkinModel& source) {
  ForEachEntry(source.GetObjectsDictionary(),
               [&](const char* id, Runtime::IDynamicObject*) { target.RemoveObject(id); });
}

// Serves only the two string interfaces and answers null for others, even if the object has them.
// The proxy is not kept here, so it passes to the caller.
void* CAppNamedObjectsMTProxyFactory::Create(const char* name, const char* interfaceId) const {
  if (!m_model || !name || !interfaceId) return nullptr;
  Runtime::IDynamicObject* object = m_model->GetObjectsDictionary().GetObject(name);
  if (!object || !object->GetMember(interfaceId)) return nullptr;
  // The cast to the exact interface must precede the conversion to void*, so that casting back
  // yields the right address.
  if (std::strcmp(interfaceId, Runtime::TTypeInfo<StringKind::W>::kTypeId) == 0)
    return static_cast<StringKind::W*>(
        new DataModel::CStringMTProxy(As<StringKind::W>(*object), m_invoker, m_model->GetThreadInvoker()));
  if (std::strcmp(interfaceId, Runtime::TTypeInfo<StringKind::R>::kTypeId) == 0)
    return static_cast<StringKind::R*>(
        new DataModel::CConstStringMTProxy(As<StringKind::R>(*object), m_invoker, m_model->GetThreadInvoker()));
  return nullptr;
}

}  // namespace Vexlo::AppEngine
