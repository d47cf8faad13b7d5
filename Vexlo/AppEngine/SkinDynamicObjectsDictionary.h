#pragma once
// The read side of a skin's object dictionary as the typed lookups see it:
// objects by identifier, and the log that receives their failures. The
// dictionary itself, with its additions, removals, iterators and events,
// extends these interfaces.

#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Runtime/DynamicObject.h"

namespace Vexlo::Runtime {

class IConstDynamicObjectsDictionary {
 public:
  // Identifiers are matched whole and case-sensitively; null for a null or
  // absent identifier.
  virtual IDynamicObject* GetObject(const char* id) const = 0;
  virtual ~IConstDynamicObjectsDictionary() = default;
};

}  // namespace Vexlo::Runtime

namespace Vexlo::AppEngine {

class IConstSkinDynamicObjectsDictionary : public virtual Runtime::IConstDynamicObjectsDictionary {
 public:
  // Set only while a model is loaded; null otherwise, and then nothing is
  // reported.
  virtual Core::IMessageLog* GetMessageLog() const = 0;
  ~IConstSkinDynamicObjectsDictionary() override = default;
};

}  // namespace Vexlo::AppEngine
