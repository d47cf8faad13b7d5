#pragma once

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Core {

class IValueChangedEventProvider {
public:
  // Observers of a read-only value must still be able to listen to it.
  virtual IEventProvider& GetValueChangedEvent() const = 0;
  virtual ~IValueChangedEventProvider() = default;
};

template <class T>
class TIConstValue : public IValueChangedEventProvider {
public:
  virtual T GetValue() const = 0;
};

// Virtual, so that a value that is also a capture object (which reaches
// TIConstValue a second time through its read-only form) stays one value.
template <class T>
class TIValue : public virtual TIConstValue<T> {
public:
  virtual void SetValue(T value) = 0;
};

// A value and its change event. EP is CEventProvider, or CMTEventProvider
// when listeners are added from several threads; the value itself is never
// locked.
template <class T, class EP = CEventProvider>
class TValue : public TIValue<T> {
public:
  explicit TValue(T value = T()) : m_value(value) {}

  IEventProvider& GetValueChangedEvent() const override { return m_event; }
  ~TValue() override = default;
  T GetValue() const override { return m_value; }
  void SetValue(T value) override {
    if (value == m_value)
      return;
    m_value = value;
    m_event.Notify();
  }

private:
  T m_value;
  mutable EP m_event;
};

}  // namespace Vexlo::Core
