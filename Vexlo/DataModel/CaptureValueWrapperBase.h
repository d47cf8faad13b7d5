#pragma once

#include <type_traits>
#include <utility>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureValueWrapperCall.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/StringInfo.h"

namespace Vexlo::DataModel {

// What a description's kind publishes: double for parameters, char const*
// for strings (the type of the description's default value).
template <class IConstInfo>
using TPublishedValue = std::remove_cvref_t<decltype(std::declval<const IConstInfo&>().GetDefaultValue())>;

// The kind a member type is published as: texts as strings, numbers as
// parameters.
template <class T>
struct TWrapperKind {
  using IConstInfo = Objects::IConstParamInfo;
  using Info = Objects::CParamInfo;
};
template <>
struct TWrapperKind<const char*> {
  using IConstInfo = Objects::IConstStringInfo;
  using Info = Objects::CStringInfo;
};

// Everything a capture value wrapper does besides reading and writing its
// owner: its own description and events, the forwarding of the owner's
// change and gesture events, the captured flag and the cut from the owner.
// The owner and its events are not owned; the owner's events must outlive a
// wrapper that was not disconnected.
template <class Owner, class IConstInfo, class Info>
class TCaptureValueWrapperBase : public virtual TIConstCaptureObjectWrapper<TPublishedValue<IConstInfo>, IConstInfo> {
public:
  using Value = TPublishedValue<IConstInfo>;
  using CaptureCall = TOwnerCall<Owner, void()>;

  TCaptureValueWrapperBase(const TCaptureValueWrapperBase&) = delete;
  TCaptureValueWrapperBase& operator=(const TCaptureValueWrapperBase&) = delete;

  // Neither a value change nor a capture end is told: the wrapper's
  // listeners stay and re-read the default value when they next look.
  void Disconnect() override {
    LeaveOwnerEvents();
    m_owner = nullptr;
    m_captured = false;
  }
  ~TCaptureValueWrapperBase() override { LeaveOwnerEvents(); }
  const IConstInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return m_captured; }

  // The creator fills the description here before publishing the wrapper.
  Info& GetInfo() { return m_info; }

protected:
  TCaptureValueWrapperBase(Owner* owner, Core::IEventProvider* valueChanged, Core::IEventProvider* captureBegin,
                           Core::IEventProvider* captureEnd)
      : m_owner(owner),
        m_ownerCaptureBegin(captureBegin),
        m_ownerCaptureEnd(captureEnd),
        m_ownerValueChanged(valueChanged) {
    if (m_ownerCaptureBegin)
      m_ownerCaptureBegin->AddListener(&m_forwardCaptureBegin);
    if (m_ownerCaptureEnd)
      m_ownerCaptureEnd->AddListener(&m_forwardCaptureEnd);
    if (m_ownerValueChanged)
      m_ownerValueChanged->AddListener(&m_forwardValueChanged);
  }

  Owner* GetOwner() const { return m_owner; }
  Value GetDefaultValue() const { return m_info.GetDefaultValue(); }

  // After every write: when the owner's change event is heard, the owner
  // alone tells whether the write changed anything.
  void NotifyWritten() {
    if (!m_ownerValueChanged)
      m_valueChanged.Notify();
  }

  // With both capture calls the gesture is the owner's, and when its
  // gesture events are heard they alone move the flag; otherwise the
  // wrapper keeps the gesture itself.
  void RunBeginCapture(const CaptureCall& begin, const CaptureCall& end) {
    const bool ownerCaptures = begin && end;
    if (ownerCaptures && m_owner)
      begin(*m_owner);
    if (ownerCaptures && m_ownerCaptureBegin)
      return;
    if (m_captured)
      return;
    m_captured = true;
    m_captureBegin.Notify();
  }
  void RunEndCapture(const CaptureCall& begin, const CaptureCall& end) {
    const bool ownerCaptures = begin && end;
    if (ownerCaptures && m_owner)
      end(*m_owner);
    if (ownerCaptures && m_ownerCaptureEnd)
      return;
    if (!m_captured)
      return;
    m_captured = false;
    m_captureEnd.Notify();
  }

private:
  void LeaveOwnerEvents() {
    if (m_ownerCaptureBegin)
      m_ownerCaptureBegin->RemoveListenerAll(&m_forwardCaptureBegin);
    if (m_ownerCaptureEnd)
      m_ownerCaptureEnd->RemoveListenerAll(&m_forwardCaptureEnd);
    if (m_ownerValueChanged)
      m_ownerValueChanged->RemoveListenerAll(&m_forwardValueChanged);
    m_ownerCaptureBegin = nullptr;
    m_ownerCaptureEnd = nullptr;
    m_ownerValueChanged = nullptr;
  }

  void OnOwnerValueChanged() { m_valueChanged.Notify(); }
  // The flag moves first so that listeners read the new state; repeated
  // owner notifications are all passed on.
  void OnOwnerCaptureBegin() {
    m_captured = true;
    m_captureBegin.Notify();
  }
  void OnOwnerCaptureEnd() {
    m_captured = false;
    m_captureEnd.Notify();
  }

  Info m_info;
  Owner* m_owner;
  Core::IEventProvider* m_ownerCaptureBegin;
  Core::IEventProvider* m_ownerCaptureEnd;
  Core::IEventProvider* m_ownerValueChanged;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  Core::TCommand<TCaptureValueWrapperBase> m_forwardValueChanged{this, &TCaptureValueWrapperBase::OnOwnerValueChanged};
  Core::TCommand<TCaptureValueWrapperBase> m_forwardCaptureBegin{this, &TCaptureValueWrapperBase::OnOwnerCaptureBegin};
  Core::TCommand<TCaptureValueWrapperBase> m_forwardCaptureEnd{this, &TCaptureValueWrapperBase::OnOwnerCaptureEnd};
  bool m_captured = false;
};

}  // namespace Vexlo::DataModel
