/*
 * Keeps a set of named objects and turns a change of any member that offers a change event into
 * one event of the group. The dictionary's added and removed events drive this: each new member
 * gets the relay m_changedCommand as a listener and loses it on removal. The group only borrows
 * its members, so the relay must leave them before the group dies.
 */
#include "Vexlo/AppEngine/ObjectsGroup.h"

#include "Vexlo/Core/Value.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::AppEngine {

namespace {

Core::IEventProvider* ChangeEventOf(Runtime::IDynamicObject& object) {
  auto* value = static_cast<Core::IValueChangedEventProvider*>(
      object.GetMember(Runtime::InterfaceIds::kIValueChangedEventProvider));
  return value ? &value->GetValueChangedEvent() : nullptr;
}

// Depth-first search. The comparison comes before the depth test, so a group 16 levels down is
// still found; the limit also ends the search when groups contain each other in a circle.
bool Reaches(const DataModel::IConstObjectsGroup& from, const DataModel::IConstObjectsGroup& group, int depth) {
  if (&from == &group) return true;
  if (depth >= CObjectsGroup::kMaxNesting) return false;
  bool found = false;
  const IConstSkinDynamicObjectsDictionary& members = from.GetMembers();
  Containers::IConstValueIterator<const char*>* ids = members.GetObjectIds();
  // A match ends the loop through its condition rather than a return, so that the iterator is
  // still deleted.
  for (ids->First(); !found && !ids->IsDone(); ids->Next()) {
    Runtime::IDynamicObject* object = members.GetObject(ids->GetValue());
    auto* inner = object ? static_cast<const DataModel::IConstObjectsGroup*>(
                               object->GetMember(Runtime::TTypeInfo<DataModel::IConstObjectsGroup>::kTypeId))
                         : nullptr;
    found = inner && Reaches(*inner, group, depth + 1);
  }
  delete ids;
  return found;
}

}  // namespace

CObjectsGroup::CObjectsGroup() : m_members(nullptr) {
  m_members.GetObjectAddedEvent().AddListener(m_addedCommand);
  m_members.GetObjectRemovedEvent().AddListener(m_removedCommand);
}

CObjectsGroup::~CObjectsGroup() {
  Disconnect();
  m_members.GetObjectAddedEvent().RemoveListenerAll(&m_addedCommand);
  m_members.GetObjectRemovedEvent().RemoveListenerAll(&m_removedCommand);
}

void CObjectsGroup::Disconnect() {
  // Clearing tells nobody: the relays leave the members first.
  Containers::IConstValueIterator<const char*>* ids = m_members.GetObjectIds();
  for (ids->First(); !ids->IsDone(); ids->Next())
    if (Runtime::IDynamicObject* object = m_members.GetObject(ids->GetValue()))
      if (Core::IEventProvider* event = ChangeEventOf(*object)) event->RemoveListenerAll(&m_changedCommand);
  delete ids;
  m_members.Clear();
}

// The relay is attached by OnMemberAdded, not here, so objects added straight through GetMembers()
// are followed as well.
bool CObjectsGroup::AddObject(const char* alias, Runtime::IDynamicObject& object) {
  return m_members.AddObject(alias, &object, 0);
}

void CObjectsGroup::OnMemberAdded(IConstSkinDynamicObjectsDictionary::Entry& entry) {
  if (Core::IEventProvider* event = entry.object ? ChangeEventOf(*entry.object) : nullptr)
    event->AddListener(m_changedCommand);
}

void CObjectsGroup::OnMemberRemoved(IConstSkinDynamicObjectsDictionary::Entry& entry) {
  if (Core::IEventProvider* event = entry.object ? ChangeEventOf(*entry.object) : nullptr)
    event->RemoveListenerAll(&m_changedCommand);
}

bool GroupReaches(const DataModel::IConstObjectsGroup& from, const DataModel::IConstObjectsGroup& group) {
  return Reaches(from, group, 0);
}

}  // namespace Vexlo::AppEngine
