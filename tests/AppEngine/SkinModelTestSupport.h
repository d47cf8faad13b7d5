#pragma once
// Small fixtures shared by the skin model tests.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestSupport/FunctionCommand.h"
#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/DataModel/ObjectInfo.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"

namespace SkinModelTest {

// Counts the notifications of one event for as long as it lives.
class EventCounter {
 public:
  // The listener captures this and adds to the public count. It is registered in the body, when
  // the command is fully built.
  explicit EventCounter(Vexlo::Core::IEventProvider& event) : m_event(event), m_command([this] { ++count; }) {
    m_event.AddListener(m_command);
  }
  // Unregisters before m_command is destroyed; otherwise the event would keep a listener that no
  // longer exists.
  ~EventCounter() { m_event.RemoveListenerAll(&m_command); }
  // A copy would hold a command that still counts into the original and was never registered
  // itself.
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  int count = 0;

 private:
  Vexlo::Core::IEventProvider& m_event;
  TestSupport::CFunctionCommand m_command;
};

// A parameter that tells when it is deleted.
class TrackedParam : public Vexlo::DataModel::Objects::CCaptureParam {
 public:
  explicit TrackedParam(bool* deleted) : m_deleted(deleted) {}
  // Writes through the pointer while being destroyed, so the flag has to live longer than the
  // parameter.
  ~TrackedParam() override { *m_deleted = true; }

 private:
  bool* m_deleted;
};

// Gain, in dB, over 0..1, 0.5 by default.
inline void DescribeGain(Vexlo::DataModel::Objects::CCaptureParam& param) {
  // The minimum is left as the parameter sets it up, which the registry test expects to be 0.0.
  auto& info = param.GetInfo();
  info.SetName("Gain");
  info.SetUnit("dB");
  info.SetMaxValue(1.0);
  info.SetDefaultValue(0.5);
}

// The caller owns the result: tests either release() it into a model that is to delete it, or keep
// it and register it with 0.
inline std::unique_ptr<Vexlo::DataModel::Objects::CCaptureParam> MakeGain() {
  auto param = std::make_unique<Vexlo::DataModel::Objects::CCaptureParam>();
  DescribeGain(*param);
  return param;
}

inline std::set<std::string> Ids(const Vexlo::Runtime::IConstDynamicObjectsDictionary& dictionary) {
  std::set<std::string> ids;
  auto* iterator = dictionary.GetObjectIds();
  // Each identifier is copied into the set before the iterator, which the caller has to delete,
  // goes away. The set sorts them, so comparisons do not depend on registration order.
  for (iterator->First(); !iterator->IsDone(); iterator->Next()) ids.insert(iterator->GetValue());
  delete iterator;
  return ids;
}

inline std::vector<std::string> Messages(const Vexlo::CoreUtilities::CMemMessageLog& log) {
  std::vector<std::string> messages;
  for (int i = 0; i < static_cast<int>(log.GetCount()); ++i) messages.emplace_back(log.GetMessageText(i));
  return messages;
}

// The object of an identifier as I, without reporting.
template <class I>
I* Find(const Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary& dictionary, const char* id) {
  // Gives null both for an unknown identifier and for an object that does not offer I. The cast is
  // right only because the member is requested by the type id of that same I.
  Vexlo::Runtime::IDynamicObject* object = dictionary.GetObject(id);
  return object ? static_cast<I*>(object->GetMember(Vexlo::Runtime::TTypeInfo<I>::kTypeId)) : nullptr;
}

}  // namespace SkinModelTest

namespace SkinModelTest {

// A writable collection that only counts.
class FakeCollection : public Vexlo::DataModel::ICollection {
 public:
  int GetCount() const override { return m_count; }
  // Going from 0 to 2, listeners of the changing event receive 2 while GetCount() still returns 0;
  // listeners of the changed event already read 2.
  void SetCount(int count) override {
    BeginChange(count);
    EndChange(count);
  }
  // The two notifications of one change, for tests that act between them.
  void BeginChange(int count) { m_changing.Notify(count); }
  void EndChange(int count) {
    // Stored before the notification, so that a listener asking for the count gets the new one.
    m_count = count;
    m_changed.Notify();
  }
  Vexlo::Core::TIArgEventProvider<int>& GetCountChangingEvent() const override { return m_changing; }
  Vexlo::Core::IEventProvider& GetCountChangedEvent() const override { return m_changed; }
  bool PreCompile() override { return true; }
  // Counts instead of detaching anything, which lets a test detect a missing or repeated call.
  void Disconnect() override { ++disconnected; }

  int disconnected = 0;

 private:
  int m_count = 0;
  mutable Vexlo::Core::TArgEventProvider<int> m_changing;
  mutable Vexlo::Core::CEventProvider m_changed;
};

// A group whose members sit in a dictionary of their own.
class FakeGroup : public Vexlo::DataModel::IObjectsGroup {
 public:
  void Disconnect() override { ++disconnected; }
  Vexlo::Core::IEventProvider& GetValueChangedEvent() const override { return m_changed; }
  const Vexlo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  Vexlo::DataModel::IObjectInfo& GetObjectInfo() override { return m_info; }
  // Both overloads return the one dictionary, so what AddObject puts in shows up through either.
  const Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary& GetMembers() const override { return m_members; }
  Vexlo::AppEngine::ISkinDynamicObjectsDictionary& GetMembers() override { return m_members; }
  bool AddObject(const char* alias, Vexlo::Runtime::IDynamicObject& object) override {
    // The dictionary's answer is passed on, so a refused alias reaches the caller as false.
    return m_members.AddObject(alias, &object, 0);
  }

  int disconnected = 0;

 private:
  Vexlo::DataModel::CObjectInfo m_info;
  Vexlo::AppEngine::CDynamicObjectsDictionary m_members;
  mutable Vexlo::Core::CEventProvider m_changed;
};

}  // namespace SkinModelTest
