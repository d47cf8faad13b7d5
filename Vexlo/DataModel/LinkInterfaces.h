#pragma once
// What links and connections offer besides their enable flag.

#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::DataModel {

// An observer that can also stop reacting for a while without letting go of
// what it observes.
class IDisconnectAndPause : public virtual Core::IDisconnect {
 public:
  ~IDisconnectAndPause() override = default;
  // While paused the observed objects' notifications are ignored.
  virtual void Pause(bool pause) = 0;
};

// A mapping that can be mirrored in the destination's range; skins publish
// the flag as a parameter.
class IReverse {
 public:
  virtual void SetReverse(bool reverse) = 0;
  virtual bool IsReverse() const = 0;
  virtual Core::IEventProvider& GetReverseChangedEvent() = 0;
  virtual ~IReverse() = default;
};

}  // namespace Vexlo::DataModel
