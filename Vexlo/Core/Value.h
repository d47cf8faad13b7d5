#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Core/ValueKind.h"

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

// An object value (a curve, a surface, a custom property value) held as its
// own clone. Objects have no cheap equality, so every SetValue notifies.
// Refer lets the holder follow an object owned elsewhere instead.
template <class X, class EP>
class TValue<const X&, EP> : public TIValue<const X&> {
public:
  TValue() = default;
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;

  IEventProvider& GetValueChangedEvent() const override { return m_event; }
  ~TValue() override = default;
  // Only meaningful once a value is held.
  const X& GetValue() const override { return *m_value.Get(); }
  void SetValue(const X& value) override {
    // Cloned before the old value goes: value may be the object held.
    m_value.Set(value.Clone(), 1);
    m_event.Notify();
  }

  // Holds object without owning it; the caller keeps it alive meanwhile.
  void Refer(const X& object) {
    m_value.Set(&object, 0);
    m_event.Notify();
  }
  void Reset() { m_value.Set(nullptr, 1); }
  const X* GetStored() const { return m_value.Get(); }
  bool IsOwned() const { return m_value.IsOwned(); }

private:
  // Declared first so that the event goes before the object.
  TOwnership<const X> m_value{nullptr, 1};
  mutable EP m_event;
};

// A text held as its own array; null is a value of its own, distinct from "".
template <class EP>
class TValue<const char*, EP> : public TIValue<const char*> {
public:
  TValue() = default;
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;

  IEventProvider& GetValueChangedEvent() const override { return m_event; }
  ~TValue() override { Free(); }
  const char* GetValue() const override { return m_text; }
  void SetValue(const char* text) override {
    if (TValueKind<const char*>::IsEqual(text, m_text))
      return;
    char* copy = TValueKind<const char*>::MakeCopy(text);
    Free();
    m_text = copy;
    m_owned = true;
    m_event.Notify();
  }

  // Holds text without owning it. Over a text of its own the change is
  // judged by content, since the owner re-points after every block.
  void Refer(const char* text) {
    const bool changed = !m_owned || !TValueKind<const char*>::IsEqual(text, m_text);
    if (m_text != text)
      Free();
    m_text = text;
    m_owned = false;
    if (changed)
      m_event.Notify();
  }
  void Reset() {
    Free();
    m_text = nullptr;
    m_owned = true;
  }
  const char* GetStored() const { return m_text; }
  bool IsOwned() const { return m_owned; }

private:
  void Free() {
    if (m_owned)
      delete[] m_text;
  }

  const char* m_text = nullptr;
  bool m_owned = true;
  mutable EP m_event;
};

}  // namespace Vexlo::Core
