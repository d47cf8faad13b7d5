#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureValueWrapperBase.h"
#include "Vexlo/DataModel/WrapperConversions.h"

namespace Vexlo::DataModel {

// Publishes a getter of an ordinary object (its owner) as a read-only
// capture object with a description of its own, asking the owner on every
// read. EventProvider only records the class of the owner's events: the
// wrapper reaches them through IEventProvider, so a thread-aware notifier
// behaves like a plain one (its listeners then run inside its lock).
template <class Owner, class IConstInfo, class Info, class T, class EventProvider = Core::CEventProvider>
class TConstCaptureValueWrapper : public TCaptureValueWrapperBase<Owner, IConstInfo, Info> {
  using Base = TCaptureValueWrapperBase<Owner, IConstInfo, Info>;

public:
  using Value = typename Base::Value;
  using Getter = TOwnerCall<Owner, T()>;

  // Every event may be null; nothing is read or notified here.
  TConstCaptureValueWrapper(Owner* owner, Getter getter, Core::IEventProvider* valueChanged = nullptr,
                            Core::IEventProvider* captureBegin = nullptr, Core::IEventProvider* captureEnd = nullptr)
      : Base(owner, valueChanged, captureBegin, captureEnd), m_getter(getter) {}
  ~TConstCaptureValueWrapper() override = default;

  // A text is the owner's and may change with the owner's next change.
  Value GetValue() const override {
    Owner* owner = this->GetOwner();
    if (!owner)
      return this->GetDefaultValue();
    return ToPublishedValue(m_getter(*owner));
  }

private:
  Getter m_getter;
};

// The writable form: writes go to the owner's setter after the fixed
// conversion of the member type; edit gestures go to the owner's capture
// calls when it has both, and are kept by the wrapper otherwise.
template <class Owner, class IConstInfo, class Info, class T, class SetT = T,
          class EventProvider = Core::CEventProvider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Owner, IConstInfo, Info, T, EventProvider>,
                             public virtual TICaptureObjectWrapper<TPublishedValue<IConstInfo>, IConstInfo> {
  using Base = TConstCaptureValueWrapper<Owner, IConstInfo, Info, T, EventProvider>;

public:
  using Value = typename Base::Value;
  using Getter = typename Base::Getter;
  using Setter = TOwnerCall<Owner, void(SetT)>;
  using CaptureCall = typename Base::CaptureCall;

  // The capture calls are given both or neither.
  TCaptureValueWrapper(Owner* owner, Getter getter, Setter setter, CaptureCall beginCapture = nullptr,
                       CaptureCall endCapture = nullptr, Core::IEventProvider* valueChanged = nullptr,
                       Core::IEventProvider* captureBegin = nullptr, Core::IEventProvider* captureEnd = nullptr)
      : Base(owner, getter, valueChanged, captureBegin, captureEnd),
        m_setter(setter),
        m_beginCapture(beginCapture),
        m_endCapture(endCapture) {}
  ~TCaptureValueWrapper() override = default;

  // No clamping and no comparison: the owner's setter decides.
  void SetValue(Value value) override {
    if (Owner* owner = this->GetOwner())
      m_setter(*owner, FromPublishedValue<SetT>(value));
    this->NotifyWritten();
  }
  void BeginCapture() override { this->RunBeginCapture(m_beginCapture, m_endCapture); }
  void EndCapture() override { this->RunEndCapture(m_beginCapture, m_endCapture); }

private:
  Setter m_setter;
  CaptureCall m_beginCapture;
  CaptureCall m_endCapture;
};

// Makers that take the member type from the getter (and the setter's type
// from the setter), so that the kind and the conversions follow from the
// member: texts become strings, everything else parameters.
template <class Owner, class T, class GetterBase>
TConstCaptureValueWrapper<Owner, typename TWrapperKind<T>::IConstInfo, typename TWrapperKind<T>::Info, T>*
NewConstCaptureValueWrapper(Owner* owner, T (GetterBase::*getter)() const, Core::IEventProvider* valueChanged = nullptr,
                            Core::IEventProvider* captureBegin = nullptr, Core::IEventProvider* captureEnd = nullptr) {
  using Kind = TWrapperKind<T>;
  return new TConstCaptureValueWrapper<Owner, typename Kind::IConstInfo, typename Kind::Info, T>(
      owner, getter, valueChanged, captureBegin, captureEnd);
}

template <class Owner, class T, class SetT, class GetterBase, class SetterBase>
TCaptureValueWrapper<Owner, typename TWrapperKind<T>::IConstInfo, typename TWrapperKind<T>::Info, T, SetT>*
NewCaptureValueWrapper(Owner* owner, T (GetterBase::*getter)() const, void (SetterBase::*setter)(SetT),
                       Core::IEventProvider* valueChanged = nullptr) {
  using Kind = TWrapperKind<T>;
  return new TCaptureValueWrapper<Owner, typename Kind::IConstInfo, typename Kind::Info, T, SetT>(
      owner, getter, setter, nullptr, nullptr, valueChanged);
}

}  // namespace Vexlo::DataModel
