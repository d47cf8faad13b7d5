#pragma once

#include "Vexlo/Core/Value.h"
#include "Vexlo/Core/ValueKind.h"

namespace Vexlo::Core {

// Holders of one value that never lend it out: every read is a new copy that
// the reader owns (TValueKind<T>::Free releases it), so threads sharing a
// value each work on their own. Bases are virtual so that a class
// implementing several of these views has one subobject of each.
template <class T>
class TIConstValueFactory : public virtual IValueChangedEventProvider {
public:
  ~TIConstValueFactory() override = default;
  // Two calls give two distinct copies.
  virtual typename TValueKind<T>::Copy CreateValue() const = 0;
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T> {
public:
  ~TIValueFactory() override = default;
  // Stores a copy; the caller keeps what it passed.
  virtual void SetValue(T value) = 0;
};

// The plain factory over a TValue: objects are cloned and notified on every
// set, texts only when they differ. It takes no lock: the thread-safe
// factories hold theirs around every use.
template <class T, class EP = CEventProvider>
class TValueFactory : public virtual TIValueFactory<T> {
public:
  TValueFactory() = default;

  IEventProvider& GetValueChangedEvent() const override { return m_value.GetValueChangedEvent(); }
  ~TValueFactory() override = default;
  // Null while nothing is held.
  typename TValueKind<T>::Copy CreateValue() const override {
    return TValueKind<T>::MakeCopy(m_value.GetStored());
  }
  void SetValue(T value) override { m_value.SetValue(value); }

  // For owners that re-point the value at an object they keep (Refer).
  TValue<T, EP>& GetHeld() { return m_value; }
  const TValue<T, EP>& GetHeld() const { return m_value; }

private:
  TValue<T, EP> m_value;
};

}  // namespace Vexlo::Core
