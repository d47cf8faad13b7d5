#pragma once
// The registry of named objects behind every skin model: identifiers (the
// "id" of a skin element, or a derived one such as "gain.default") mapped to
// dynamic objects that answer interface queries by type identifier. The
// read-only interfaces serve the typed lookups; the writable ones the model
// that fills the dictionary. Identifiers are matched whole, by content and
// case-sensitively; dots and brackets mean nothing to the dictionary.

#include "Vexlo/Containers/IConstIterator.h"
#include "Vexlo/Containers/IConstValueIterator.h"
#include "Vexlo/Containers/IIterator.h"
#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Runtime/DynamicObject.h"

namespace Vexlo::Runtime {

class IConstDynamicObjectsDictionary {
 public:
  // Null for a null or absent identifier.
  virtual IDynamicObject* GetObject(const char* id) const = 0;
  // New iterators (the caller deletes them) in the dictionary's own order,
  // which means nothing to callers. They must not survive an addition or a
  // removal.
  virtual Containers::IIterator<IDynamicObject>* GetObjects() = 0;
  virtual Containers::IConstIterator<IDynamicObject>* GetObjects() const = 0;
  // The dictionary's own copies of the identifiers.
  virtual Containers::IConstValueIterator<const char*>* GetObjectIds() const = 0;
  virtual ~IConstDynamicObjectsDictionary() = default;
};

class IDynamicObjectsDictionary : public virtual IConstDynamicObjectsDictionary {
 public:
  ~IDynamicObjectsDictionary() override = default;
  virtual void Clear() = 0;
  // owned 1 hands the object over, even when the addition fails.
  virtual bool AddObject(const char* id, IDynamicObject* object, int owned) = 0;
  // Removes the entry without destroying its object; owned receives whether
  // the caller now owns it (untouched when the identifier is absent).
  virtual IDynamicObject* DetachObject(const char* id, int& owned) = 0;
  virtual void RemoveObject(const char* id) = 0;
};

}  // namespace Vexlo::Runtime

namespace Vexlo::AppEngine {

class IConstSkinDynamicObjectsDictionary : public virtual Runtime::IConstDynamicObjectsDictionary {
 public:
  // What the added and removed events hand their listeners.
  struct Entry {
    const char* id;
    Runtime::IDynamicObject* object;
  };
  using EntryEvent = Core::TIArgEventProvider<Entry&>;

  ~IConstSkinDynamicObjectsDictionary() override = default;
  // Receives the duplicate-identifier message; never owned. Answers the
  // previous log.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // Set only while a model is loaded; null otherwise, and then nothing is
  // reported.
  virtual Core::IMessageLog* GetMessageLog() const = 0;
  // Notified after every addition, and before every removal while the
  // object still exists. A listener must not add or remove listeners of the
  // event that is notifying.
  virtual EntryEvent& GetObjectAddedEvent() const = 0;
  virtual EntryEvent& GetObjectRemovedEvent() const = 0;
};

class ISkinDynamicObjectsDictionary : public virtual IConstSkinDynamicObjectsDictionary,
                                      public virtual Runtime::IDynamicObjectsDictionary {
 public:
  ~ISkinDynamicObjectsDictionary() override = default;
};

}  // namespace Vexlo::AppEngine
