#pragma once
// Collections of skin objects as the skin model, the model state and the
// scripts see them: a count of items that a skin repeats, with events around
// every change of the count. The collections themselves are built with the
// model's collection elements.

#include "Vexlo/Containers/ICount.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::DataModel {

class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
 public:
  ~IConstCollection() override = default;
  // Listeners receive the new count before any item is built or removed.
  virtual Core::TIArgEventProvider<int>& GetCountChangingEvent() const = 0;
  // Notified once the items have been built or removed.
  virtual Core::IEventProvider& GetCountChangedEvent() const = 0;
  // Builds the template item; false when it could not be built.
  virtual bool PreCompile() = 0;
};

class ICollection : public virtual IConstCollection, public virtual Containers::ICount {
 public:
  ~ICollection() override = default;
};

}  // namespace Vexlo::DataModel
