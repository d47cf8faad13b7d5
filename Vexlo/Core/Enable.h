#pragma once

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Core {

class IConstEnable {
public:
  virtual bool IsEnabled() const = 0;
  virtual IEventProvider& GetEnabledChangedEvent() const = 0;
  virtual ~IConstEnable() = default;
};

// Virtual so that an object reaching IConstEnable through its read-only form
// as well (an action) keeps one enable state.
class IEnable : public virtual IConstEnable {
public:
  virtual void Enable(bool enable) = 0;
};

// An enable flag that tells its listeners when it changes. The owner chooses
// the initial state.
class CEnable : public IEnable {
public:
  explicit CEnable(bool enabled) : m_enabled(enabled) {}

  bool IsEnabled() const override { return m_enabled; }
  IEventProvider& GetEnabledChangedEvent() const override { return m_changed; }
  ~CEnable() override = default;
  void Enable(bool enable) override {
    if (enable == m_enabled)
      return;
    m_enabled = enable;
    m_changed.Notify();
  }

private:
  bool m_enabled;
  mutable CEventProvider m_changed;
};

}  // namespace Vexlo::Core
