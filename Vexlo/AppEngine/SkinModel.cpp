// The skin model's life cycle: construction with its placeholders, enabling
// and disabling, disconnection, clearing, the script engine, persistence
// and exposure, removal.

#include "Vexlo/AppEngine/SkinModel.h"

#include <algorithm>
#include <utility>

#include "Vexlo/CoreUtilities/DestroyAdapter.h"

namespace Vexlo::AppEngine {

namespace {

// The axis of a placeholder curve or surface.
DataModel::Objects::CParamInfo NotFoundAxis() { return DataModel::Objects::CParamInfo(2, "?", "?", nullptr); }

// Runs on a copy, and leaves the list empty first: what an entry does while
// it is disconnected or destroyed cannot disturb the walk.
template <class T, class Action>
void TakeAndRun(std::vector<T*>& list, Action action) {
  std::vector<T*> taken;
  taken.swap(list);
  for (T* entry : taken) action(entry);
}

}  // namespace

// The placeholders get ? as their name and a description of what was not found; the parameter's
// range is the single value 0.
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : m_timerProvider(timerProvider), m_threadInvoker(threadInvoker), m_objects(log) {
  DataModel::Objects::CParamInfo& param = m_paramNotFound.GetInfo();
  param.SetType(2);
  param.SetName("?");
  param.SetUnit("?");
  param.SetMinValue(0.0);
  param.SetMaxValue(0.0);
  param.SetDescription("Parameter not found");

  DataModel::Objects::CCurveInfo& curve = m_curveNotFound.GetInfo();
  curve.SetName("?");
  curve.SetDescription("Curve not found");
  curve.SetXInfo(NotFoundAxis());
  curve.SetYInfo(NotFoundAxis());

  DataModel::Objects::CSurfaceInfo& surface = m_surfaceNotFound.GetInfo();
  surface.SetName("?");
  surface.SetComment("Surface not found");
  surface.SetXInfo(NotFoundAxis());
  surface.SetYInfo(NotFoundAxis());
  surface.SetZInfo(NotFoundAxis());

  m_stringNotFound.SetValue("?");
  m_stringNotFound.GetInfo().SetName("?");
  m_stringNotFound.GetInfo().SetDescription("String not found");

  m_actionNotFound.GetInfo().SetName("?");
  m_actionNotFound.GetInfo().SetDescription("Action not found");
}

CSkinModel::~CSkinModel() {
  DisconnectObjects();
  Clear();
}

// Enabling wakes the objects before the flag and the event, while disabling sends the event before
// the objects pause, so listeners are told while the objects are resumed in both cases. The lists
// are walked as copies, so that a call may add or remove entries. Setting the current value again
// does nothing.
void CSkinModel::Enable(bool enable) {
  if (enable == m_enabled) return;
  if (enable) {
    // Proxies catch up first, so that resumed objects see current values.
    for (DataModel::IProxyValueUpdate* proxy : std::vector(m_proxies)) proxy->UpdateValue();
    for (DataModel::IDisconnectAndPause* object : std::vector(m_pausable)) object->Pause(false);
    m_enabled = true;
    m_enabledChanged.Notify();
  } else {
    m_enabled = false;
    m_enabledChanged.Notify();
    for (DataModel::IDisconnectAndPause* object : std::vector(m_pausable)) object->Pause(true);
  }
}

// Listeners come off the persistent objects first, while those can still be asked for their
// events. Proxies are only forgotten, neither disconnected nor destroyed. A second call finds the
// lists empty.
void CSkinModel::DisconnectObjects() {
  Enable(false);
  Containers::IIterator<Runtime::IDynamicObject>* objects = m_persistent.GetObjects();
  for (objects->First(); !objects->IsDone(); objects->Next()) DetachPersistenceListeners(objects->GetCurrent());
  delete objects;
  TakeAndRun(m_disconnect, [](Core::IDisconnect* object) { object->Disconnect(); });
  TakeAndRun(m_pausable, [](DataModel::IDisconnectAndPause* object) { object->Disconnect(); });
  m_proxies.clear();
}

void CSkinModel::Clear() {
  DisconnectObjects();
  // The entries that this class adds to these two are not owned, so both are emptied before
  // m_objects destroys what it owns.
  m_exposed.Clear();
  m_persistent.Clear();
  m_objects.Clear();
  // The script engine was registered as owned and goes here as well, which is why its pointer is
  // reset below.
  DestroyOwned();
  m_requiredObjects.Clear();
  m_exposedObjects.Clear();
  // The factory stays: the next GetScriptEngine makes a new engine.
  m_scriptEngine = nullptr;
}

void CSkinModel::DestroyOwned() {
  // Sub-object wrappers leave the events of their parents when they go, so
  // they go while every parent still exists.
  TakeAndRun(m_subObjectHolders, [](Core::IDestroy* holder) { delete holder; });
  TakeAndRun(m_owned, [](Core::IDestroy* object) { delete object; });
}

// An engine already made stays in use; the new factory serves the first GetScriptEngine after
// Clear.
IAppScriptEngineFactory* CSkinModel::SetScriptEngineFactory(IAppScriptEngineFactory* factory) {
  IAppScriptEngineFactory* previous = m_scriptEngineFactory;
  m_scriptEngineFactory = factory;
  return previous;
}

// Makes the engine on first use and keeps it. A failed creation is not remembered, so the next
// call tries again.
IAppScriptEngine* CSkinModel::GetScriptEngine() {
  if (m_scriptEngine) return m_scriptEngine;
  if (!m_scriptEngineFactory) return nullptr;
  m_scriptEngine = m_scriptEngineFactory->CreateScriptEngine();
  if (!m_scriptEngine) return nullptr;
  AddDisconnectObject(*m_scriptEngine, 1);
  return m_scriptEngine;
}

// An object added while the model is disabled is paused at once and waits for Enable like the
// others. With owned 1 it gets an adapter in m_owned, through which DestroyOwned destroys it.
void CSkinModel::AddPausableObject(DataModel::IDisconnectAndPause& object, int owned) {
  if (!m_enabled) object.Pause(true);
  m_pausable.push_back(&object);
  if (owned == 1) m_owned.push_back(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(&object));
}

void CSkinModel::AddDisconnectObject(Core::IDisconnect& object, int owned) {
  m_disconnect.push_back(&object);
  if (owned == 1) m_owned.push_back(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(&object));
}

// Only the disconnection is cancelled: an object added with owned 1 stays in m_owned and is still
// destroyed there.
void CSkinModel::RemoveDisconnectObject(Core::IDisconnect& object) {
  m_disconnect.erase(std::remove(m_disconnect.begin(), m_disconnect.end(), &object), m_disconnect.end());
}

void CSkinModel::AddOwnedObject(Core::IDestroy* object) {
  if (object) m_owned.push_back(object);
}

void CSkinModel::EnableProxyUpdates(bool enable) {
  for (DataModel::IProxyValueUpdate* proxy : std::vector(m_proxies)) proxy->EnableUpdates(enable);
}

// The first interface that the object answers decides, and null means that its changes cannot be
// followed. Each type identifier must match the type of its cast, since nothing here checks it.
Core::IEventProvider* CSkinModel::FindChangeEvent(Runtime::IDynamicObject& object) {
  if (auto* value = static_cast<Core::IValueChangedEventProvider*>(
          object.GetMember(Runtime::InterfaceIds::kIValueChangedEventProvider)))
    return &value->GetValueChangedEvent();
  if (auto* collection = static_cast<DataModel::ICollection*>(
          object.GetMember(Runtime::TTypeInfo<DataModel::ICollection>::kTypeId)))
    return &collection->GetCountChangedEvent();
  return nullptr;
}

void CSkinModel::DetachPersistenceListeners(Runtime::IDynamicObject& object) {
  if (Core::IEventProvider* event = FindChangeEvent(object)) {
    event->RemoveListenerAll(&m_persistentListener);
    event->RemoveListenerAll(&m_trackedListener);
  }
}

// A null object stands for the one registered under id. Listeners are added only after the entry
// is accepted, so a refused addition leaves none behind; an object without a change event is still
// kept as persistent.
bool CSkinModel::AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool tracked) {
  if (!object) object = m_objects.GetObject(id);
  if (!object) return false;
  if (!m_persistent.AddObject(id, object, 0)) return false;
  if (Core::IEventProvider* event = FindChangeEvent(*object)) {
    event->AddListener(&m_persistentListener);
    if (tracked) event->AddListener(&m_trackedListener);
  }
  return true;
}

bool CSkinModel::AddExposedObject(const char* id, Runtime::IDynamicObject* object) {
  if (!object) object = m_objects.GetObject(id);
  if (!object) return false;
  // Exposing twice is no failure: several documents may expose one object.
  m_exposed.AddObject(id, object, 0);
  return true;
}

// The listeners leave while the object exists, and m_objects comes last because it may destroy the
// object that the other two only point to.
void CSkinModel::RemoveObject(const char* id) {
  if (Runtime::IDynamicObject* object = m_objects.GetObject(id)) DetachPersistenceListeners(*object);
  m_exposed.RemoveObject(id);
  m_persistent.RemoveObject(id);
  m_objects.RemoveObject(id);
}

}  // namespace Vexlo::AppEngine
