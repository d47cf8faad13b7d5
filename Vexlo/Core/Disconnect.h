#pragma once

namespace Vexlo::Core {

// Implemented by every object that observes others: detaches it from what it
// observes, so that it can outlive its sources.
class IDisconnect {
public:
  virtual void Disconnect() = 0;
  virtual ~IDisconnect() = default;
};

// Binds an observer (a widget, a viewer) to the data-model object it shows or
// edits from then on.
template <class T>
class TIConnect {
public:
  virtual void Connect(T& object) = 0;
  virtual ~TIConnect() = default;
};

}  // namespace Vexlo::Core
