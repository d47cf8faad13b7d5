/*
 * Wraps a single component of an owner's structure as a value that can be read, and in the derived
 * class also written and captured. Reads call the structure getter, then the component getter, and
 * convert the result with ToPublishedValue. Writes run the same path backwards: convert, replace
 * the component in a local copy, hand the copy to the owner. No structure is kept between calls,
 * so two wrappers on the two components of one structure do not overwrite each other with stale
 * values.
 */
#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureValueWrapperBase.h"
#include "Vexlo/DataModel/WrapperConversions.h"

namespace Vexlo::DataModel {

// Publishes one component of a structure that the owner offers only whole
// (a coordinate of a point, a component of an offset, the width or height
// of a size) as a parameter. Every read takes the whole structure from the
// owner; every write gives the whole structure back with one component
// replaced, the other one as the owner last answered it.
template <class Owner, class IConstInfo, class Info, class Struct, class T,
          class EventProvider = Core::CEventProvider>
class TConstCaptureValueSubStructWrapper : public TCaptureValueWrapperBase<Owner, IConstInfo, Info> {
  using Base = TCaptureValueWrapperBase<Owner, IConstInfo, Info>;

public:
  using Value = typename Base::Value;
  using StructGetter = TOwnerCall<Owner, Struct()>;
  using ComponentGetter = T (Struct::*)() const;

  TConstCaptureValueSubStructWrapper(Owner* owner, StructGetter structGetter, ComponentGetter componentGetter,
                                     Core::IEventProvider* valueChanged = nullptr,
                                     Core::IEventProvider* captureBegin = nullptr,
                                     Core::IEventProvider* captureEnd = nullptr)
      : Base(owner, valueChanged, captureBegin, captureEnd),
        m_componentGetter(componentGetter),
        m_structGetter(structGetter) {}
  ~TConstCaptureValueSubStructWrapper() override = default;

  // Without an owner, or with either getter missing, the base's default value is answered.
  Value GetValue() const override {
    Owner* owner = this->GetOwner();
    if (!owner || !m_componentGetter || !m_structGetter)
      return this->GetDefaultValue();
    const Struct whole = m_structGetter(*owner);
    return ToPublishedValue((whole.*m_componentGetter)());
  }

protected:
  // Calls the getter untested, so a caller checks CanReadStruct first, as SetValue does.
  Struct ReadStruct(Owner& owner) const { return m_structGetter(owner); }
  bool CanReadStruct() const { return static_cast<bool>(m_structGetter); }

private:
  ComponentGetter m_componentGetter;
  StructGetter m_structGetter;
};

// SetT is separate from T because a setter may take another type than the getter answers. With an
// enumeration as T, SetT has to be given, for instance as int: FromPublishedValue has no
// conversion to an enumeration and would not compile.
template <class Owner, class IConstInfo, class Info, class Struct, class T, class SetT = T,
          class EventProvider = Core::CEventProvider>
class TCaptureValueSubStructWrapper
    : public TConstCaptureValueSubStructWrapper<Owner, IConstInfo, Info, Struct, T, EventProvider>,
      public virtual TICaptureObjectWrapper<TPublishedValue<IConstInfo>, IConstInfo> {
  using Base = TConstCaptureValueSubStructWrapper<Owner, IConstInfo, Info, Struct, T, EventProvider>;

public:
  using Value = typename Base::Value;
  using StructGetter = typename Base::StructGetter;
  using ComponentGetter = typename Base::ComponentGetter;
  using StructSetter = TOwnerCall<Owner, void(const Struct&)>;
  using ComponentSetter = void (Struct::*)(SetT);
  using CaptureCall = typename Base::CaptureCall;

  TCaptureValueSubStructWrapper(Owner* owner, StructGetter structGetter, StructSetter structSetter,
                                ComponentGetter componentGetter, ComponentSetter componentSetter,
                                CaptureCall beginCapture = nullptr, CaptureCall endCapture = nullptr,
                                Core::IEventProvider* valueChanged = nullptr,
                                Core::IEventProvider* captureBegin = nullptr,
                                Core::IEventProvider* captureEnd = nullptr)
      : Base(owner, structGetter, componentGetter, valueChanged, captureBegin, captureEnd),
        m_componentSetter(componentSetter),
        m_structSetter(structSetter),
        m_beginCapture(beginCapture),
        m_endCapture(endCapture) {}
  ~TCaptureValueSubStructWrapper() override = default;

  // Written back even when the component is unchanged: the owner's setter
  // decides whether anything changed.
  void SetValue(Value value) override {
    Owner* owner = this->GetOwner();
    if (owner && this->CanReadStruct() && m_structSetter && m_componentSetter) {
      // Read afresh for this write, so that a change of the other component since the last read
      // survives. With int components, writing 7.9 to the first one of (3, 4) truncates to 7 and
      // gives back (7, 4).
      Struct whole = this->ReadStruct(*owner);
      (whole.*m_componentSetter)(FromPublishedValue<SetT>(value));
      m_structSetter(*owner, whole);
    }
    // Reached even when there was no owner or a call was missing. It comes after the setter, so
    // that a read made from here on takes the structure already written.
    this->NotifyWritten();
  }
  // The base gets both calls at the begin and at the end alike; either may be null, which is their
  // default.
  void BeginCapture() override { this->RunBeginCapture(m_beginCapture, m_endCapture); }
  void EndCapture() override { this->RunEndCapture(m_beginCapture, m_endCapture); }

private:
  ComponentSetter m_componentSetter;
  StructSetter m_structSetter;
  CaptureCall m_beginCapture;
  CaptureCall m_endCapture;
};

}  // namespace Vexlo::DataModel
