#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureState.h"

namespace Vexlo::DataModel::Objects::Detail {

// The shape shared by the captured curve, surface and custom property: a
// description of kind CInfo and a value object V held with its ownership.
// The derived class supplies the default object that replaces a null one.
template <class V, class TInfo, class CInfo>
class TConstCaptureOwnedValue : public virtual TIConstCaptureObject<const V&, TInfo> {
public:
  TConstCaptureOwnedValue(const TConstCaptureOwnedValue&) = delete;
  TConstCaptureOwnedValue& operator=(const TConstCaptureOwnedValue&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~TConstCaptureOwnedValue() override = default;
  const V& GetValue() const override { return *m_value; }
  const TInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetEndEvent(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }

  // The owner names and configures the description in place.
  CInfo& GetInfo() { return m_info; }

protected:
  // value is never null here: the derived constructor substitutes its
  // default first.
  TConstCaptureOwnedValue(const V* value, bool owned) : m_value(value, owned ? 1 : 0) {}

  void StoreClone(const V& value) {
    // Clone before storing: value may be the very object held.
    m_value.Set(value.Clone(), 1);
    m_valueChanged.Notify();
  }
  TCaptureState<>& CaptureState() { return m_capture; }

private:
  CInfo m_info;
  Core::TOwnershipWithClone<const V> m_value;
  mutable Core::CEventProvider m_valueChanged;
  TCaptureState<> m_capture;
};

// The writable form over one of the read-only classes: every SetValue stores
// a clone and notifies, without comparing, since value objects have no
// cheap equality.
template <class Base, class V, class TInfo>
class TCaptureOwnedValue : public Base, public virtual TICaptureObject<const V&, TInfo> {
public:
  TCaptureOwnedValue() : Base(nullptr, false) {}
  ~TCaptureOwnedValue() override = default;

  void SetValue(const V& value) override { this->StoreClone(value); }
  void BeginCapture() override { this->CaptureState().Begin(); }
  void EndCapture() override { this->CaptureState().End(); }
};

}  // namespace Vexlo::DataModel::Objects::Detail
