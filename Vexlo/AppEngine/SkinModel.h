/*
 * Declares a skin model: a registry that files objects under string identifiers and looks after
 * their change events, disconnection and destruction. A registration enters through one of the
 * AddObject overloads, with a filter that can refuse the identifier, and ends up in m_objects;
 * persistent and exposed objects have a dictionary and an entry method of their own. Beside the
 * dictionaries, vectors of raw pointers record what has to be paused, disconnected, updated or
 * destroyed. Disconnection comes before clearing, and the destructor does both.
 */
#pragma once

#include <string>
#include <vector>

#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"
#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"

namespace Vexlo::Runtime {
class CDynamicObject;
}  // namespace Vexlo::Runtime

namespace Vexlo::AppEngine {

// The skin model. Registered objects live in the objects dictionary as
// dynamic objects whose members are the object seen through each interface
// it is registered with, keyed by the interface's type identifier; derived
// sub-objects sit beside them under the identifier and a suffix.
class CSkinModel : public virtual ISkinModel {
 public:
  // The log receives the duplicate-identifier messages and the lookups'
  // failures; none of the three is owned.
  CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
             Core::IMessageLog* log = nullptr);
  // A memberwise copy would be wrong in two ways: the listeners below are bound to this, so the
  // copy's would still call the original, and both models would list the same owned pointers.
  CSkinModel(const CSkinModel&) = delete;
  CSkinModel& operator=(const CSkinModel&) = delete;
  // Disconnects and clears: an owner needs no separate disconnection.
  ~CSkinModel() override;

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // The text comes straight from m_name, so a caller that must keep it across a SetName needs its
  // own copy.
  const char* GetName() const override { return m_name.GetString(); }
  void SetName(const char* name) override { m_name = name; }

  // The not-found getters return references to members, so a lookup that misses has an object to
  // hand back instead of null. Every call yields the same object: what one caller writes through
  // the reference, the next caller sees. The references end with the model.
  ParamKind::W& GetParamNotFound() override { return m_paramNotFound; }
  CurveKind::W& GetCurveNotFound() override { return m_curveNotFound; }
  StringKind::W& GetStringNotFound() override { return m_stringNotFound; }
  SurfaceKind::W& GetSurfaceNotFound() override { return m_surfaceNotFound; }
  DataModel::Objects::IAction& GetActionNotFound() override { return m_actionNotFound; }

  // Both pointers are handed on as the constructor received them. A collection item builds its own
  // model from its parent's two, so the provider and the invoker must outlive the item models as
  // well as this one.
  System::ITimerProvider* GetTimerProvider() const override { return m_timerProvider; }
  System::IThreadInvoker* GetThreadInvoker() const override { return m_threadInvoker; }

  IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) override;
  IAppScriptEngine* GetScriptEngine() override;
  // Reads the field and nothing more. It starts out null, so callers must expect null here; use
  // this one rather than GetScriptEngine where merely asking must have no side effect.
  IAppScriptEngine* GetCreatedScriptEngine() const override { return m_scriptEngine; }

  void SaveState(CModelState& state) override;
  void LoadState(const CModelState& state, bool merge) override;

  // The overload is chosen at compile time from the pointer's static type, not from what the
  // object is at run time: an object passed as a const interface takes the const route even if it
  // is writable. A bare nullptr would be ambiguous. Parameters are taken here as the concrete
  // CCaptureParam, because AddWritableParamSubObjects needs that class and not just the writable
  // interface.
  bool AddObject(const char* id, DataModel::Objects::CCaptureParam* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, ParamKind::WWrapper* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, ParamKind::WProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, ParamKind::WTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, ParamKind::R* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, ParamKind::RWrapper* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, ParamKind::RProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, ParamKind::RTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CurveKind::W* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, CurveKind::WProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, CurveKind::WTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CurveKind::R* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, CurveKind::RWrapper* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, CurveKind::RProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, CurveKind::RTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, StringKind::W* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, StringKind::WWrapper* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, StringKind::WProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, StringKind::WTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, StringKind::R* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, StringKind::RWrapper* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, StringKind::RProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, StringKind::RTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, SurfaceKind::W* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, SurfaceKind::WProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, SurfaceKind::WTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, SurfaceKind::R* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, SurfaceKind::RWrapper* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, SurfaceKind::RProxy* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, SurfaceKind::RTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CustomPropertyKind::W* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CustomPropertyKind::WProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CustomPropertyKind::WTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CustomPropertyKind::R* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CustomPropertyKind::RProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, CustomPropertyKind::RTimerProxy* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, DataModel::Objects::IConstAction* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, DataModel::Objects::IConstActionWrapper* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, DataModel::IConstCollection* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, DataModel::ICollection* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, Core::IEventProvider* object, const ISkinModelExposure* filter, int owned) override;
  bool AddObject(const char* id, DataModel::IObjectsGroup* object, const ISkinModelExposure* filter,
                 int owned) override;
  bool AddObject(const char* id, DataModel::IConstObjectsGroup* object, const ISkinModelExposure* filter,
                 int owned) override;

  // Objects entered by the next four methods carry no identifier, so RemoveObject cannot name
  // them. The disconnect list keeps plain pointers: an object that dies before the model must be
  // taken out with RemoveDisconnectObject first, or a dangling pointer stays behind in the list.
  void AddPausableObject(DataModel::IDisconnectAndPause& object, int owned) override;
  void AddDisconnectObject(Core::IDisconnect& object, int owned) override;
  void RemoveDisconnectObject(Core::IDisconnect& object) override;
  void AddOwnedObject(Core::IDestroy* object) override;

  // Both sets are handed out writable and belong to the model, so callers fill them in place;
  // nothing has to be set back afterwards.
  ISkinModelExposure& GetRequiredObjects() override { return m_requiredObjects; }
  ISkinModelExposure& GetExposedObjects() override { return m_exposedObjects; }
  void EnableProxyUpdates(bool enable) override;

  bool AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool tracked) override;
  bool AddExposedObject(const char* id, Runtime::IDynamicObject* object) override;

  // The const and the writable overloads return the same member. Changes made through the writable
  // one act on the dictionary alone and do not pass through the model's own methods, so the
  // model's pointer lists do not follow them.
  const ISkinDynamicObjectsDictionary& GetExposedDictionary() const override { return m_exposed; }
  ISkinDynamicObjectsDictionary& GetExposedDictionary() override { return m_exposed; }
  const ISkinDynamicObjectsDictionary& GetPersistentDictionary() const override { return m_persistent; }
  ISkinDynamicObjectsDictionary& GetPersistentDictionary() override { return m_persistent; }
  // This dictionary also carries the message log: collection items find the log for their errors
  // by asking the parent's objects dictionary for it.
  const ISkinDynamicObjectsDictionary& GetObjectsDictionary() const override { return m_objects; }
  ISkinDynamicObjectsDictionary& GetObjectsDictionary() override { return m_objects; }

  void RemoveObject(const char* id) override;

  Core::IEventProvider& GetPersistentChangedEvent() const override { return m_persistentChanged; }
  Core::IEventProvider& GetTrackedChangedEvent() const override { return m_trackedChanged; }

  // Has to tolerate repeated calls. A collection item calls it from its own Disconnect, its
  // destructor calls that again, and the destructor of the model inside it disconnects once more.
  void DisconnectObjects() override;
  void Clear() override;

  // False for a new model: m_enabled starts out cleared, so nothing counts as enabled before the
  // first Enable(true).
  bool IsEnabled() const override { return m_enabled; }
  void Enable(bool enable) override;
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }

  // Sets the log of the objects dictionary; answers the previous one.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) { return m_objects.SetMessageLog(log); }

 private:
  // What a registration joins once it succeeded, besides the dictionary.
  struct CListing {
    // Null means that the object has nothing to enter in that list, so a plain object can pass a
    // default CListing. The pointers are converted to their interfaces by the caller, where the
    // object's exact type is known, which spares Register from having to find them out.
    Core::IDisconnect* disconnect = nullptr;
    DataModel::IProxyValueUpdate* proxy = nullptr;
    // Timer proxies join the proxy list as soon as their registration and
    // description sub-objects succeeded.
    bool timerProxy = false;
  };

  // The registration steps of values, actions and groups. fill adds the
  // dynamic object's members; first adds the description sub-objects (also
  // when the filter refused the identifier), others the remaining ones.
  template <class Object, class Fill, class First, class Others>
  bool Register(const char* id, Object* object, const ISkinModelExposure* filter, int owned, Fill fill, First first,
                Others others, CListing listing);
  // Kind cannot be deduced from the arguments, so a call names it and leaves Object to deduction;
  // that is why Kind comes first. It bundles the interfaces of one sort of value, such as R and W,
  // while Object is the static type the AddObject overload received.
  template <class Kind, class Object>
  bool RegisterParam(const char* id, Object* object, const ISkinModelExposure* filter, int owned, CListing listing);
  template <class Kind, class Object>
  bool RegisterCurve(const char* id, Object* object, const ISkinModelExposure* filter, int owned, CListing listing);
  template <class Kind, class Object>
  bool RegisterSurface(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                       CListing listing);
  template <class Kind, class Object>
  bool RegisterString(const char* id, Object* object, const ISkinModelExposure* filter, int owned, CListing listing);
  template <class Kind, class Object>
  bool RegisterCustomProperty(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                              CListing listing);
  // Actions have no bundle of interfaces like the value kinds, so there is no Kind to name and
  // Object is deduced alone.
  template <class Object>
  bool RegisterAction(const char* id, Object* object, const ISkinModelExposure* filter, int owned, CListing listing);
  // Collections and groups take no listing: their registration has no disconnect or proxy pointer
  // to pass on.
  template <class Object>
  bool RegisterCollection(const char* id, Object* object, const ISkinModelExposure* filter, int owned);
  template <class Object>
  bool RegisterGroup(const char* id, Object* object, const ISkinModelExposure* filter, int owned);

  // Sub-objects (SkinModelSubObjects.cpp). Each answers whether every one
  // it was asked to add, and the filter accepted, could be added.
  bool AddParamInfoSubObject(const char* id, const DataModel::Objects::IConstParamInfo& info,
                             const ISkinModelExposure* filter);
  bool AddCurveInfoSubObjects(const char* id, const DataModel::Objects::IConstCurveInfo& info,
                              const ISkinModelExposure* filter);
  bool AddSurfaceInfoSubObjects(const char* id, const DataModel::Objects::IConstSurfaceInfo& info,
                                const ISkinModelExposure* filter);
  // Needs the concrete class, while the const variant below gets by with the read interface. A
  // read-only parameter therefore cannot be passed here by mistake.
  bool AddWritableParamSubObjects(const char* id, DataModel::Objects::CCaptureParam& param,
                                  const ISkinModelExposure* filter);
  bool AddConstParamSubObjects(const char* id, ParamKind::R& param, const ISkinModelExposure* filter);
  bool AddStringSubObjects(const char* id, StringKind::R& string, const ISkinModelExposure* filter);
  bool AddActionSubObjects(const char* id, DataModel::Objects::IConstAction& action,
                           const ISkinModelExposure* filter);
  // The sub-object observes parent, which is held by reference and must stay alive until the
  // sub-object's holder has been destroyed.
  bool AddCapturingSubObject(const char* id, Core::IConstCapture& parent, const ISkinModelExposure* filter);
  // The identifier followed by ".value_changed", holding event.
  bool AddValueChangedSubObject(const char* id, Core::IEventProvider& event, const ISkinModelExposure* filter);
  // The filter decides on the sub-object separately from its parent. With a CSkinModelExposure as
  // filter, the path "gain.value_changed" exposes "gain" too, since its prefixes are recorded, but
  // the path "gain" alone does not expose "gain.value_changed".
  bool AddDescriptionSubObject(const char* id, const char* suffix, const DataModel::Objects::IConstParamInfo& info,
                               const ISkinModelExposure* filter);
  // The common steps of a value sub-object: the filter, then make() builds
  // it, then its registration, the hand-over of what it is made of (deleted
  // at once when the registration fails) and its own ".value_changed".
  template <class Make>
  bool AddMadeValueSubObject(const char* id, const char* suffix, const ISkinModelExposure* filter, Make make);
  // Hands the holder over to the model. Neither null nor a duplicate is checked for, so pass each
  // holder once; a second call would list the same pointer twice.
  void AddSubObjectHolder(Core::IDestroy* holder) { m_subObjectHolders.push_back(holder); }

  // The event that reports changes of a registered object: its value-changed
  // event, else a collection's count-changed event; null for neither.
  static Core::IEventProvider* FindChangeEvent(Runtime::IDynamicObject& object);
  // The listeners are members of the model, so an event that outlives the model while still
  // holding one of them would call into freed memory. An object must be detached before it leaves
  // the model's care.
  void DetachPersistenceListeners(Runtime::IDynamicObject& object);
  // Passes the notification on without naming its source: one listener serves all objects it is
  // attached to, so subscribers learn that something changed, but not what.
  void OnPersistentChanged() { m_persistentChanged.Notify(); }
  void OnTrackedChanged() { m_trackedChanged.Notify(); }
  // The lists hold raw pointers, so destroying the vectors frees nothing and the entries have to
  // be destroyed explicitly. The sub-object holders must go first, then the owned list.
  void DestroyOwned();

  System::ITimerProvider* m_timerProvider;
  System::IThreadInvoker* m_threadInvoker;

  // Declared ahead of the dictionaries and lists, and members are destroyed in reverse order, so
  // the not-found objects are still there while everything below them is torn down.
  DataModel::Objects::CCaptureParam m_paramNotFound;
  DataModel::Objects::CCaptureCurve m_curveNotFound;
  DataModel::Objects::CCaptureSurface m_surfaceNotFound;
  DataModel::Objects::CCaptureString m_stringNotFound;
  DataModel::Objects::CAction m_actionNotFound;

  // SetMessageLog reaches m_objects only; replacing the log there leaves these two dictionaries as
  // they were.
  CDynamicObjectsDictionary m_persistent;
  CDynamicObjectsDictionary m_exposed;
  CDynamicObjectsDictionary m_objects;
  Core::CCharString m_name;

  // None of the first three owns its entries.
  std::vector<DataModel::IDisconnectAndPause*> m_pausable;
  // Fed from two sides: by AddDisconnectObject and by the disconnect pointer of a registration's
  // listing.
  std::vector<Core::IDisconnect*> m_disconnect;
  // A timer proxy is entered before its remaining sub-objects are added, so it is already listed
  // if one of those fails.
  std::vector<DataModel::IProxyValueUpdate*> m_proxies;
  std::vector<Core::IDestroy*> m_owned;
  // The wrappers, combining events and length holders of sub-objects. They
  // observe their parents, so they go before anything of the owned list.
  std::vector<Core::IDestroy*> m_subObjectHolders;

  // Both sets also record the prefixes of what is added: "a.b" brings in "a" as well, so a
  // required member makes its owner required too.
  CSkinModelExposure m_requiredObjects;
  CSkinModelExposure m_exposedObjects;

  // The three events are mutable because the const getters return them as non-const references;
  // subscribing to an event does not count as changing the model.
  mutable Core::CEventProvider m_persistentChanged;
  mutable Core::CEventProvider m_trackedChanged;
  mutable Core::CEventProvider m_enabledChanged;
  // Two commands rather than one, so that a change of a tracked object can be reported apart from
  // a change of a persistent one. They are declared after the events they notify and are therefore
  // destroyed before them.
  Core::TCommand<CSkinModel> m_persistentListener{this, &CSkinModel::OnPersistentChanged};
  Core::TCommand<CSkinModel> m_trackedListener{this, &CSkinModel::OnTrackedChanged};

  bool m_enabled = false;
  IAppScriptEngineFactory* m_scriptEngineFactory = nullptr;
  IAppScriptEngine* m_scriptEngine = nullptr;
};

}  // namespace Vexlo::AppEngine
