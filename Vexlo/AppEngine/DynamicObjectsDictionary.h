#pragma once

#include <boost/unordered_map.hpp>

#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/CoreUtilities/CharEquals.h"

namespace Vexlo::AppEngine {

// The dictionary of a skin model: each entry records whether the dictionary
// owns its object. Used on the thread of its model; nothing is locked.
class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary {
 public:
  // Keys are the dictionary's own copies of the identifiers.
  using ObjectMap = boost::unordered_map<const char*, Core::TOwnership<Runtime::IDynamicObject>*,
                                         CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

  // Turn a map node into the object its record holds, for the iterators.
  struct CDicoConverter {
    static Runtime::IDynamicObject& Convert(const ObjectMap::value_type& node) { return *node.second->Get(); }
  };
  struct CDicoConstConverter {
    static const Runtime::IDynamicObject& Convert(const ObjectMap::value_type& node) {
      return *node.second->Get();
    }
  };

  explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
  CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
  CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
  // Clears first, so the removed event fires for every remaining entry.
  ~CDynamicObjectsDictionary() override;

  Runtime::IDynamicObject* GetObject(const char* id) const override;
  Containers::IIterator<Runtime::IDynamicObject>* GetObjects() override;
  Containers::IConstIterator<Runtime::IDynamicObject>* GetObjects() const override;
  Containers::IConstValueIterator<const char*>* GetObjectIds() const override;

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  Core::IMessageLog* GetMessageLog() const override { return m_log; }
  EntryEvent& GetObjectAddedEvent() const override { return m_added; }
  EntryEvent& GetObjectRemovedEvent() const override { return m_removed; }

  void Clear() override;
  // A null identifier is stored as the empty one. A duplicate leaves the
  // existing entry, logs "'<id>' : this object identifier already exists,
  // use another identifier." and destroys the new object when it was handed
  // over.
  bool AddObject(const char* id, Runtime::IDynamicObject* object, int owned) override;
  Runtime::IDynamicObject* DetachObject(const char* id, int& owned) override;
  void RemoveObject(const char* id) override;

  int GetCount() const { return static_cast<int>(m_objects.size()); }

 private:
  // Erases the node after the removed event, destroying its object only
  // when keepObject is false and it was owned.
  void Erase(ObjectMap::iterator node, const char* eventId, bool keepObject);

  ObjectMap m_objects;
  Core::IMessageLog* m_log;
  mutable Core::TArgEventProvider<Entry&> m_added;
  mutable Core::TArgEventProvider<Entry&> m_removed;
};

}  // namespace Vexlo::AppEngine
