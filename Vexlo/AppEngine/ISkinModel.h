#pragma once
// The model of a skin or model document: the registry through which every
// named object of a MODEL section (parameters, curves, surfaces, strings,
// custom properties, actions, collections, objects groups, event providers)
// is reached by identifier from widgets, connect commands, formulas and
// scripts, with the derived sub-objects of each ("gain.default",
// "gain.value_changed", ...). A model and everything registered in it are
// used on one thread; nothing locks.
//
// Registration: AddObject(identifier, object, filter, owned). With a filter,
// only identifiers the filter exposes are registered (an empty filter
// accepts nothing). owned 1 hands the object to the model, which deletes it
// in Clear, even when the registration failed; otherwise the object must
// outlive its registration (until RemoveObject or Clear).

#include "Vexlo/AppEngine/AppScriptEngine.h"
#include "Vexlo/AppEngine/ICollection.h"
#include "Vexlo/AppEngine/IObjectsGroup.h"
#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/AppEngine/SkinModelExposure.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Core/Destroy.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects {
class CCaptureParam;
}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::AppEngine {

class CModelState;

class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable {
 public:
  ~ISkinModel() override = default;

  // The MODEL element's "id"; never null.
  virtual const char* GetName() const = 0;
  virtual void SetName(const char* name) = 0;

  // What lookups that need an object anyway take for an absent identifier:
  // every description named "?".
  virtual ParamKind::W& GetParamNotFound() = 0;
  virtual CurveKind::W& GetCurveNotFound() = 0;
  virtual StringKind::W& GetStringNotFound() = 0;
  virtual SurfaceKind::W& GetSurfaceNotFound() = 0;
  virtual DataModel::Objects::IAction& GetActionNotFound() = 0;

  // Given at construction, answered unchanged to the code that makes timers
  // and proxies for this model.
  virtual System::ITimerProvider* GetTimerProvider() const = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() const = 0;

  // The factory is not owned; answers the previous one.
  virtual IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) = 0;
  // Created on first use (and again after Clear); null without a factory or
  // when the factory gives none.
  virtual IAppScriptEngine* GetScriptEngine() = 0;
  // Never creates.
  virtual IAppScriptEngine* GetCreatedScriptEngine() const = 0;

  // The values of the persistent objects.
  virtual void SaveState(CModelState& state) = 0;
  // With merge false, persistent objects the state does not name return to
  // their defaults. Animated objects are paused while the values change.
  virtual void LoadState(const CModelState& state, bool merge) = 0;

  // Parameters.
  virtual bool AddObject(const char* id, DataModel::Objects::CCaptureParam* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, ParamKind::WWrapper* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, ParamKind::WProxy* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, ParamKind::WTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, ParamKind::R* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, ParamKind::RWrapper* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, ParamKind::RProxy* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, ParamKind::RTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  // Curves.
  virtual bool AddObject(const char* id, CurveKind::W* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, CurveKind::WProxy* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, CurveKind::WTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, CurveKind::R* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, CurveKind::RWrapper* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, CurveKind::RProxy* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, CurveKind::RTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  // Strings.
  virtual bool AddObject(const char* id, StringKind::W* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, StringKind::WWrapper* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, StringKind::WProxy* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, StringKind::WTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, StringKind::R* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, StringKind::RWrapper* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, StringKind::RProxy* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, StringKind::RTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  // Surfaces.
  virtual bool AddObject(const char* id, SurfaceKind::W* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, SurfaceKind::WProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, SurfaceKind::WTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, SurfaceKind::R* object, const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, SurfaceKind::RWrapper* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, SurfaceKind::RProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, SurfaceKind::RTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  // Custom properties.
  virtual bool AddObject(const char* id, CustomPropertyKind::W* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, CustomPropertyKind::WProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, CustomPropertyKind::WTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, CustomPropertyKind::R* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, CustomPropertyKind::RProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, CustomPropertyKind::RTimerProxy* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  // Actions, collections, event providers and objects groups.
  virtual bool AddObject(const char* id, DataModel::Objects::IConstAction* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, DataModel::Objects::IConstActionWrapper* object,
                         const ISkinModelExposure* filter, int owned) = 0;
  virtual bool AddObject(const char* id, DataModel::IConstCollection* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, DataModel::ICollection* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  // No filter is consulted and there are no sub-objects; an owned provider
  // dies with its entry.
  virtual bool AddObject(const char* id, Core::IEventProvider* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, DataModel::IObjectsGroup* object, const ISkinModelExposure* filter,
                         int owned) = 0;
  virtual bool AddObject(const char* id, DataModel::IConstObjectsGroup* object, const ISkinModelExposure* filter,
                         int owned) = 0;

  // Paused while the model is disabled (at once when it is disabled now),
  // disconnected by DisconnectObjects.
  virtual void AddPausableObject(DataModel::IDisconnectAndPause& object, int owned) = 0;
  virtual void AddDisconnectObject(Core::IDisconnect& object, int owned) = 0;
  virtual void RemoveDisconnectObject(Core::IDisconnect& object) = 0;
  // Deleted by Clear.
  virtual void AddOwnedObject(Core::IDestroy* object) = 0;

  virtual ISkinModelExposure& GetRequiredObjects() = 0;
  virtual ISkinModelExposure& GetExposedObjects() = 0;
  virtual void EnableProxyUpdates(bool enable) = 0;

  // With a null object, the registered object of the identifier (false
  // when there is none). Its changes notify the persistent-changed event,
  // and with tracked also the tracked-changed event.
  virtual bool AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool tracked) = 0;
  // True even when the identifier was exposed already.
  virtual bool AddExposedObject(const char* id, Runtime::IDynamicObject* object) = 0;

  virtual const ISkinDynamicObjectsDictionary& GetExposedDictionary() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetExposedDictionary() = 0;
  virtual const ISkinDynamicObjectsDictionary& GetPersistentDictionary() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetPersistentDictionary() = 0;
  virtual const ISkinDynamicObjectsDictionary& GetObjectsDictionary() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetObjectsDictionary() = 0;

  // Removes the identifier from the three dictionaries; its sub-objects stay
  // until they are removed themselves or the model is cleared.
  virtual void RemoveObject(const char* id) = 0;

  virtual Core::IEventProvider& GetPersistentChangedEvent() const = 0;
  virtual Core::IEventProvider& GetTrackedChangedEvent() const = 0;

  // Disables the model and detaches it from everything registered, leaving
  // the registrations in place.
  virtual void DisconnectObjects() = 0;
  // Disconnects, then empties the dictionaries and deletes what the model
  // owns; the name stays.
  virtual void Clear() = 0;
};

}  // namespace Vexlo::AppEngine
