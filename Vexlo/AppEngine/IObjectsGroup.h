#pragma once
// A named set of model objects that is itself a model object: one change
// event for all its members, and one stored value made of theirs. Members
// are found in the group's own dictionary under their aliases and are never
// owned by the group.

#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::DataModel {

class IConstObjectsGroup : public virtual Core::IDisconnect, public virtual Core::IValueChangedEventProvider {
 public:
  ~IConstObjectsGroup() override = default;
  virtual const IConstObjectInfo& GetObjectInfo() const = 0;
  virtual const AppEngine::IConstSkinDynamicObjectsDictionary& GetMembers() const = 0;
};

class IObjectsGroup : public virtual IConstObjectsGroup {
 public:
  ~IObjectsGroup() override = default;
  virtual IObjectInfo& GetObjectInfo() = 0;
  using IConstObjectsGroup::GetObjectInfo;
  // Not owned; false (and the dictionary's message) for an alias already
  // taken.
  virtual bool AddObject(const char* alias, Runtime::IDynamicObject& object) = 0;
  virtual AppEngine::ISkinDynamicObjectsDictionary& GetMembers() = 0;
  using IConstObjectsGroup::GetMembers;
};

}  // namespace Vexlo::DataModel
