#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/LinkInterfaces.h"

namespace Vexlo::DataModel {

// Keeps a destination capture object in step with a source: value changes
// are transferred by the derived class, gestures on the source become one
// gesture on the destination. TConst is the source's read-only capture
// object interface, T the destination's writable one. Neither object is
// owned: the owner disconnects or destroys the link before they go. A link
// starts disabled; its owner enables it once it is set up. No locks: a link
// runs on the thread that notifies its source.
template <class TConst, class T>
class TBaseCaptureObjectLink : public Core::IEnable, public IDisconnectAndPause {
 public:
  TBaseCaptureObjectLink(TConst* source, T* destination)
      : m_changedCommand(this, &TBaseCaptureObjectLink::OnSourceChanged),
        m_capturedCommand(this, &TBaseCaptureObjectLink::OnSourceCaptured),
        m_releasedCommand(this, &TBaseCaptureObjectLink::OnSourceReleased) {
    SetSource(source);
    // A derived class hooks its own registrations on the destination in its
    // constructor: its overrides are not reached from here.
    m_destination = destination;
  }
  TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
  TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  // A derived link undoes its own registrations first.
  ~TBaseCaptureObjectLink() override {
    TBaseCaptureObjectLink::Disconnect();
    m_enabled = false;
  }

  void Enable(bool enable) override {
    if (enable == m_enabled)
      return;
    if (m_source == nullptr)
      m_enabled = enable;
    else if (enable)
      RunEnablingSteps();
    else
      RunDisablingSteps();
    m_enabledChanged.Notify();
  }

  // Pausing keeps a held capture; unpausing brings the destination up to
  // date as enabling would.
  void Pause(bool pause) override {
    if (pause == m_paused)
      return;
    m_paused = pause;
    if (!pause && m_enabled && m_source != nullptr) {
      RunDisablingSteps();
      RunEnablingSteps();
    }
  }

  void Disconnect() override {
    ReplaceDestination(nullptr);
    SetSource(nullptr);
  }

  // A new source is taken over through a full disable and enable cycle.
  void SetSource(TConst* source) {
    const bool wasEnabled = m_enabled;
    Enable(false);
    if (m_source != nullptr) {
      m_source->GetValueChangedEvent().RemoveListenerAll(&m_changedCommand);
      m_source->GetCaptureBeginEvent().RemoveListenerAll(&m_capturedCommand);
      m_source->GetCaptureEndEvent().RemoveListenerAll(&m_releasedCommand);
    }
    OnBeforeSourceChange();
    m_source = source;
    if (source != nullptr) {
      source->GetValueChangedEvent().AddListener(m_changedCommand);
      source->GetCaptureBeginEvent().AddListener(m_capturedCommand);
      source->GetCaptureEndEvent().AddListener(m_releasedCommand);
    }
    OnAfterSourceChange();
    Enable(wasEnabled);
  }

  void SetDestination(T* destination) {
    ReplaceDestination(destination);
    if (!m_modifyOnly && destination != nullptr)
      OnSourceChanged();
  }

  TConst* GetSource() const { return m_source; }
  T* GetDestination() const { return m_destination; }
  // Modify only: the link transfers when the source notifies a change, never
  // on its own set-up steps (enabling, unpausing, new destination, settings).
  void SetModifyOnly(bool modifyOnly) { m_modifyOnly = modifyOnly; }
  bool IsModifyOnly() const { return m_modifyOnly; }
  bool IsPaused() const { return m_paused; }

 protected:
  virtual void Transfer() = 0;
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnBeforeSourceChange() {}
  virtual void OnAfterSourceChange() {}
  virtual void OnBeforeDestinationChange() {}
  virtual void OnAfterDestinationChange() {}

  virtual void OnSourceCaptured() {
    if (!IsReacting() || m_destination == nullptr)
      return;
    m_capturing = true;
    m_destination->BeginCapture();
  }
  virtual void OnSourceChanged() {
    if (IsReacting())
      Transfer();
  }
  // Only a gesture this link began is ended: another writer's gesture on the
  // destination is not ours to close.
  virtual void OnSourceReleased() {
    if (!IsReacting() || m_destination == nullptr || !m_capturing)
      return;
    ReleaseDestination();
  }

  bool IsReacting() const { return m_enabled && !m_paused; }
  bool IsCapturing() const { return m_capturing; }
  void SetCapturing(bool capturing) { m_capturing = capturing; }
  // Ends the gesture held on the destination.
  void ReleaseDestination() {
    m_capturing = false;
    if (m_destination != nullptr)
      m_destination->EndCapture();
  }

 private:
  void RunEnablingSteps() {
    m_enabled = true;
    if (m_source->IsCaptured())
      OnSourceCaptured();
    OnEnabled();
    if (!m_modifyOnly)
      OnSourceChanged();
  }

  void RunDisablingSteps() {
    m_enabled = false;
    if (m_capturing)
      ReleaseDestination();
    OnDisabled();
  }

  // A gesture begun on the old destination ends before it goes (its host
  // would otherwise see automation stuck in a gesture); the new destination
  // joins a gesture the source is in.
  void ReplaceDestination(T* destination) {
    if (m_capturing)
      ReleaseDestination();
    OnBeforeDestinationChange();
    m_destination = destination;
    OnAfterDestinationChange();
    if (destination != nullptr && m_source != nullptr && m_source->IsCaptured())
      OnSourceCaptured();
  }

  TConst* m_source = nullptr;
  T* m_destination = nullptr;
  bool m_modifyOnly = false;
  bool m_capturing = false;
  Core::TCommand<TBaseCaptureObjectLink> m_changedCommand;
  Core::TCommand<TBaseCaptureObjectLink> m_capturedCommand;
  Core::TCommand<TBaseCaptureObjectLink> m_releasedCommand;
  bool m_enabled = false;
  bool m_paused = false;
  mutable Core::CEventProvider m_enabledChanged;
};

}  // namespace Vexlo::DataModel
