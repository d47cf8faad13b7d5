#pragma once
// A named set of model objects that is itself a model object: one change
// event for all its members, which it never owns.

#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"
#include "Vexlo/AppEngine/IObjectsGroup.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/ObjectInfo.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::AppEngine {

class CObjectsGroup : public DataModel::IObjectsGroup {
 public:
  // Groups nest; a deeper chain than this is not followed.
  static constexpr int kMaxNesting = 16;

  CObjectsGroup();
  CObjectsGroup(const CObjectsGroup&) = delete;
  CObjectsGroup& operator=(const CObjectsGroup&) = delete;
  ~CObjectsGroup() override;

  // Lets every member go.
  void Disconnect() override;
  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  DataModel::IObjectInfo& GetObjectInfo() override { return m_info; }
  const IConstSkinDynamicObjectsDictionary& GetMembers() const override { return m_members; }
  ISkinDynamicObjectsDictionary& GetMembers() override { return m_members; }
  bool AddObject(const char* alias, Runtime::IDynamicObject& object) override;
  Core::IEventProvider& GetValueChangedEvent() const override { return m_changed; }

 private:
  using EntryCommand = Core::TArgCommand<CObjectsGroup, IConstSkinDynamicObjectsDictionary::Entry&>;
  void OnMemberAdded(IConstSkinDynamicObjectsDictionary::Entry& entry);
  void OnMemberRemoved(IConstSkinDynamicObjectsDictionary::Entry& entry);
  void OnMemberChanged() { m_changed.Notify(); }

  DataModel::CObjectInfo m_info;
  CDynamicObjectsDictionary m_members;
  mutable Core::CEventProvider m_changed;
  EntryCommand m_addedCommand{this, &CObjectsGroup::OnMemberAdded};
  EntryCommand m_removedCommand{this, &CObjectsGroup::OnMemberRemoved};
  Core::TCommand<CObjectsGroup> m_changedCommand{this, &CObjectsGroup::OnMemberChanged};
};

// A group's content: every member's value under its alias, in the group's
// order (ObjectValue.h). Every member is written, or read, even after one
// failed; the answer is true only when all succeeded. A group deeper than
// CObjectsGroup::kMaxNesting in another group's content is not followed.
class CObjectsGroupContentSerializer : public Serialization::ISerialize {
 public:
  explicit CObjectsGroupContentSerializer(const DataModel::IConstObjectsGroup& group, int depth = 0)
      : m_group(&group), m_depth(depth) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override;

 private:
  const DataModel::IConstObjectsGroup* m_group;
  int m_depth;
};

class CObjectsGroupContentDeSerializer : public Serialization::IDeSerialize {
 public:
  explicit CObjectsGroupContentDeSerializer(DataModel::IObjectsGroup& group, int depth = 0)
      : m_group(&group), m_depth(depth) {}
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

 private:
  DataModel::IObjectsGroup* m_group;
  int m_depth;
};

// Whether group is from itself or is found among from's members, directly
// or through member groups (up to CObjectsGroup::kMaxNesting levels).
bool GroupReaches(const DataModel::IConstObjectsGroup& from, const DataModel::IConstObjectsGroup& group);

}  // namespace Vexlo::AppEngine
