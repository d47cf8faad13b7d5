#pragma once

#include <atomic>
#include <cstdint>

#include "Vexlo/Core/ILock.h"
#include "Vexlo/DataModel/CaptureObjectFactory.h"
#include "Vexlo/DataModel/CaptureState.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/StringInfo.h"
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::Audio::Plugin::Detail {

// Each description class has its own name for "copy another description".
inline void AssignInfo(DataModel::Objects::CCurveInfo& to, const DataModel::Objects::IConstCurveInfo& from) {
  to.Assign(from);
}
inline void AssignInfo(DataModel::Objects::CSurfaceInfo& to,
                       const DataModel::Objects::IConstSurfaceInfo& from) {
  to.CopyFrom(from);
}
inline void AssignInfo(DataModel::Objects::CStringInfo& to, const DataModel::Objects::IConstStringInfo& from) {
  to.CopyFrom(from);
}
inline void AssignInfo(DataModel::Objects::CCustomPropertyInfo& to,
                       const DataModel::Objects::IConstCustomPropertyInfo& from) {
  to.SetFrom(from);
}

// Holds the outside lock, when there is one, for a scope. The factories
// take no lock of their own for their values: the plug-in internals' input
// or output lock serialises them with the audio thread.
class CScopedOutsideLock {
public:
  explicit CScopedOutsideLock(Core::ILock* lock) : m_lock(lock) {
    if (m_lock != nullptr)
      m_lock->Lock();
  }
  ~CScopedOutsideLock() {
    if (m_lock != nullptr)
      m_lock->Unlock();
  }
  CScopedOutsideLock(const CScopedOutsideLock&) = delete;
  CScopedOutsideLock& operator=(const CScopedOutsideLock&) = delete;

private:
  Core::ILock* m_lock;
};

// What the output and the input factories share: the description, the
// outside lock, the events, the capture state and the changed flag that the
// owner consumes once per block. Events are thread-aware because listeners
// come from the user interface while the audio thread fires them.
template <class T, class TConstInfo, class TInfo>
class TMTCaptureObjectFactoryBase : public virtual DataModel::TICaptureObjectFactory<T, TConstInfo>,
                                    public virtual Core::ILock {
public:
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  const TConstInfo& GetInfo() const override { return m_info; }
  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  // Without an outside lock the factory is unsynchronised.
  void Lock() override {
    if (m_lock != nullptr)
      m_lock->Lock();
  }
  void Unlock() override {
    if (m_lock != nullptr)
      m_lock->Unlock();
  }
  // Gestures change no value, so they need no lock.
  void BeginCapture() override { m_capture.Begin(); }
  void EndCapture() override { m_capture.End(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetEndEvent(); }

  void SetLock(Core::ILock* lock) { m_lock = lock; }
  // A count the factory raises after each raise of its changed flag, shared
  // by the factories of one collection: the owner scans the flags only when
  // it moved.
  void SetChangeCount(std::atomic<uint32_t>* count) { m_changeCount = count; }
  // Read without the lock: the owner polls it on the audio thread.
  bool IsChanged() const { return m_changed.load(); }
  void NotifyValueChanged() { m_valueChanged.Notify(); }
  // The owner fills the description in place.
  TInfo& Info() { return m_info; }

protected:
  TMTCaptureObjectFactoryBase() = default;
  ~TMTCaptureObjectFactoryBase() override = default;

  // Copies what a reallocating storage must carry over; listeners, the
  // capture state and the value stay with each factory.
  void AssignBase(const TMTCaptureObjectFactoryBase& other) {
    AssignInfo(m_info, other.m_info);
    m_lock = other.m_lock;
    m_changeCount = other.m_changeCount;
    m_changed.store(other.m_changed.load());
  }

  Core::ILock* OutsideLock() const { return m_lock; }
  void RaiseChanged() {
    m_changed.store(true);
    if (m_changeCount != nullptr)
      m_changeCount->fetch_add(1);
  }
  void LowerChanged() { m_changed.store(false); }

private:
  Core::ILock* m_lock = nullptr;
  std::atomic<uint32_t>* m_changeCount = nullptr;
  TInfo m_info;
  mutable System::CMTEventProvider m_valueChanged;
  DataModel::TCaptureState<System::CMTEventProvider> m_capture;
  // Raised at construction: a new factory's value has not been consumed.
  std::atomic<bool> m_changed{true};
};

}  // namespace Vexlo::Audio::Plugin::Detail
