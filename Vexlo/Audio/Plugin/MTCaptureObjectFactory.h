#pragma once

#include "Vexlo/Audio/Plugin/MTCaptureObjectFactoryBase.h"
#include "Vexlo/Core/ValueFactory.h"

namespace Vexlo::Audio::Plugin {

// An output of the filter. The factory refers to the filter's own output
// object, which the audio thread changes in place under the owner's output
// lock; readers copy it under that same lock. A SetValue gives the factory
// a copy of its own until the owner re-points it.
template <class T, class TConstInfo, class TInfo>
class TMTCaptureObjectFactory : public Detail::TMTCaptureObjectFactoryBase<T, TConstInfo, TInfo> {
  using Kind = Core::TValueKind<T>;

public:
  TMTCaptureObjectFactory() = default;
  TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;
  // For the storage of the collection, which never reallocates in practice.
  TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory& other) {
    if (this == &other)
      return *this;
    this->AssignBase(other);
    Detail::CScopedOutsideLock lock(other.OutsideLock());
    if (auto* stored = other.m_values.GetHeld().GetStored())
      m_values.SetValue(Kind::ValueOf(stored));
    else
      m_values.GetHeld().Reset();
    return *this;
  }
  ~TMTCaptureObjectFactory() override = default;

  // Null while nothing is held.
  typename Kind::Copy CreateValue() const override {
    Detail::CScopedOutsideLock lock(this->OutsideLock());
    return m_values.CreateValue();
  }

  // Fires on every call, also for a text equal to the one held: a writer
  // that sets has always changed the output as far as readers know.
  void SetValue(T value) override {
    {
      Detail::CScopedOutsideLock lock(this->OutsideLock());
      m_values.SetValue(value);
      this->RaiseChanged();
    }
    this->NotifyValueChanged();
  }

  // Re-points the factory at value, which the caller keeps alive. The owner
  // calls it holding the outside lock; it fires nothing.
  void SetValueReference(T value) {
    m_values.GetHeld().Refer(value);
    this->RaiseChanged();
  }

  // Without the lock: after a block the audio thread lowers the flags after
  // releasing the output lock, and must not then wait behind a reader that
  // holds the lock while it copies a value.
  void ResetChanged() { this->LowerChanged(); }

private:
  Core::TValueFactory<T, Core::CEventProvider> m_values;
};

}  // namespace Vexlo::Audio::Plugin
