#pragma once

#include "Vexlo/Audio/Plugin/MTCaptureObjectFactoryBase.h"
#include "Vexlo/Core/ValueFactory.h"

#include <type_traits>

namespace Vexlo::Audio::Plugin {

// An output of the filter. The factory refers to the filter's own output
// object, which the audio thread changes in place under the owner's output
// lock; readers copy it under that same lock. A SetValue gives the factory
// a copy of its own until the owner re-points it. That copy is kept beside
// the value, which only refers to it, so that the re-pointing, on the audio
// thread, never destroys it: it goes with the next SetValue or with the
// factory, on a writer's thread.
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
      StoreOwnCopy(Kind::ValueOf(stored));
    else
      m_values.GetHeld().Reset();
    return *this;
  }
  ~TMTCaptureObjectFactory() override { Kind::Free(m_ownCopy); }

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
      StoreOwnCopy(value);
      this->RaiseChanged();
    }
    this->NotifyValueChanged();
  }

  // Re-points the factory at value, which the caller keeps alive. The owner
  // calls it holding the outside lock, on the audio thread; it fires nothing
  // and frees nothing.
  void SetValueReference(T value) {
    m_values.GetHeld().Refer(value);
    this->RaiseChanged();
  }

  // Without the lock: after a block the audio thread lowers the flags after
  // releasing the output lock, and must not then wait behind a reader that
  // holds the lock while it copies a value.
  void ResetChanged() { this->LowerChanged(); }

private:
  // Under the outside lock. An equal text changes nothing, as with a text
  // value of its own.
  void StoreOwnCopy(T value) {
    if constexpr (!std::is_reference_v<T>) {
      if (Kind::IsEqual(value, m_values.GetHeld().GetStored()))
        return;
    }
    typename Kind::Copy copy = Kind::MakeCopy(value);
    m_values.GetHeld().Refer(Kind::ValueOf(copy));
    Kind::Free(m_ownCopy);
    m_ownCopy = copy;
  }

  Core::TValueFactory<T, Core::CEventProvider> m_values;
  typename Kind::Copy m_ownCopy = nullptr;
};

}  // namespace Vexlo::Audio::Plugin
