#pragma once

#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::System {

// A lock with the flag it guards beside it. Users lock, then read or write
// value directly.
class CLockableBool : public CCriticalSection {
 public:
  explicit CLockableBool(bool initialValue) : value(initialValue) {}

  bool value;
};

}  // namespace Vexlo::System
