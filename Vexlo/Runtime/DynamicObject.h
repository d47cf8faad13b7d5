#pragma once

#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::Runtime {

// A bag of interfaces of one underlying object, looked up by key text (in
// practice the type identifier of the interface). Answers null when absent.
class IDynamicObject {
 public:
  virtual void* GetMember(const char* key) = 0;
  virtual const void* GetMember(const char* key) const = 0;
  virtual ~IDynamicObject() = default;
};

}  // namespace Vexlo::Runtime
