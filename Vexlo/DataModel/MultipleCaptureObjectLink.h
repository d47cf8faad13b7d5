#pragma once

#include <list>

#include "Vexlo/Core/ArgCommandWrapper.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/LinkInterfaces.h"

namespace Vexlo::DataModel {

// A link from several sources to several destinations of one kind: a change
// of any source is combined with the others (by the derived class) and
// written to every destination except the source that changed; a gesture on
// any source becomes a gesture on every other destination. An object may be
// both a source and a destination. None of the capture objects is owned.
// Starts disabled; no locks.
template <class TConst, class T>
class TMultipleCaptureObjectLink : public Core::IEnable, public IDisconnectAndPause {
 public:
  TMultipleCaptureObjectLink() = default;
  TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
  TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  ~TMultipleCaptureObjectLink() override {
    RunDisablingSteps();
    RemoveSources();
    m_destinations.clear();
  }

  // Enabling joins a gesture in progress on any source and, unless modify
  // only, brings every destination up to date. Disabling ends the gestures
  // the link began: their end could no longer arrive.
  void Enable(bool enable) override {
    if (enable == m_enabled)
      return;
    if (enable)
      RunEnablingSteps();
    else
      RunDisablingSteps();
    m_enabledChanged.Notify();
  }

  void Pause(bool pause) override {
    if (pause == m_paused)
      return;
    m_paused = pause;
    if (!pause && m_enabled) {
      RunDisablingSteps();
      RunEnablingSteps();
    }
  }

  void Disconnect() override {
    ReleaseOwnCaptures();
    m_destinations.clear();
    ClearSources();
  }

  void ConnectSource(TConst* source) {
    if (source == nullptr)
      return;
    SourceEntry& entry = m_sources.emplace_back(*this, source);
    source->GetCaptureBeginEvent().AddListener(entry.captured);
    source->GetCaptureEndEvent().AddListener(entry.released);
    source->GetValueChangedEvent().AddListener(entry.changed);
    OnSourceAdded();
    if (CanTransferOnSetUp())
      RunTransfer(source);
  }

  void ConnectDestination(T* destination) {
    if (destination == nullptr)
      return;
    m_destinations.push_back(DestinationEntry{destination, false});
    if (CanTransferOnSetUp())
      RunTransfer(nullptr);
  }

  // A gesture that only a removed source could have ended is ended now.
  void ClearSources() {
    ReleaseOwnCaptures();
    RemoveSources();
    OnSourcesCleared();
  }

  int GetSourceCount() const { return int(m_sources.size()); }
  int GetDestinationCount() const { return int(m_destinations.size()); }
  // See TBaseCaptureObjectLink.
  void SetModifyOnly(bool modifyOnly) { m_modifyOnly = modifyOnly; }
  bool IsModifyOnly() const { return m_modifyOnly; }
  bool IsPaused() const { return m_paused; }

 protected:
  using Reaction = Core::TArgCommand<TMultipleCaptureObjectLink, TConst*>;
  using ReactionCommand = Core::TArgCommandWrapper<Reaction>;

  struct SourceEntry {
    SourceEntry(TMultipleCaptureObjectLink& link, TConst* object)
        : source(object),
          captured(Reaction(&link, &TMultipleCaptureObjectLink::OnSourceCaptured), object),
          released(Reaction(&link, &TMultipleCaptureObjectLink::OnSourceReleased), object),
          changed(Reaction(&link, &TMultipleCaptureObjectLink::OnSourceChanged), object) {}
    TConst* source;
    ReactionCommand captured;
    ReactionCommand released;
    ReactionCommand changed;
  };
  struct DestinationEntry {
    T* destination;
    // The link began the gesture held on it.
    bool capturedByLink;
  };
  using SourceList = std::list<SourceEntry>;
  using DestinationList = std::list<DestinationEntry>;

  // trigger: the source whose change started the transfer, or null for a
  // full transfer.
  virtual void Transfer(TConst* trigger) = 0;
  virtual void OnSourceAdded() {}
  virtual void OnSourcesCleared() {}

  const SourceList& GetSources() const { return m_sources; }
  const DestinationList& GetDestinations() const { return m_destinations; }
  static bool IsSameObject(const T* destination, const TConst* source) {
    return source != nullptr && static_cast<const TConst*>(destination) == source;
  }
  // A full transfer after a changed setting, when the link is allowed one.
  void TransferSetting() {
    if (CanTransferOnSetUp())
      RunTransfer(nullptr);
  }

 private:
  bool CanTransferOnSetUp() const { return m_enabled && !m_modifyOnly && !m_paused && !m_transferring; }

  void RunTransfer(TConst* trigger) {
    m_transferring = true;
    Transfer(trigger);
    m_transferring = false;
  }

  void RunEnablingSteps() {
    m_enabled = true;
    if (!m_paused && AnySourceCaptured()) {
      m_sourcesCaptured = true;
      if (!m_captureBeginGuard)
        CaptureDestinations(nullptr);
    }
    if (CanTransferOnSetUp())
      RunTransfer(nullptr);
  }

  void RunDisablingSteps() {
    m_enabled = false;
    ReleaseOwnCaptures();
  }

  bool AnySourceCaptured() const {
    bool captured = false;
    for (const SourceEntry& entry : m_sources)
      captured = entry.source->IsCaptured() || captured;
    return captured;
  }

  void CaptureDestinations(const TConst* except) {
    m_captureBeginGuard = true;
    for (DestinationEntry& entry : m_destinations)
      if (!IsSameObject(entry.destination, except) && !entry.destination->IsCaptured()) {
        entry.capturedByLink = true;
        entry.destination->BeginCapture();
      }
    m_captureBeginGuard = false;
  }

  // Only gestures the link began are ended: a destination that someone else
  // is editing keeps its own gesture.
  void ReleaseDestinations(const TConst* except) {
    m_captureEndGuard = true;
    for (DestinationEntry& entry : m_destinations) {
      if (!entry.capturedByLink)
        continue;
      if (!IsSameObject(entry.destination, except)) {
        entry.capturedByLink = false;
        entry.destination->EndCapture();
      } else if (!entry.destination->IsCaptured()) {
        // Its own gesture ended it.
        entry.capturedByLink = false;
      }
    }
    m_captureEndGuard = false;
  }

  void ReleaseOwnCaptures() {
    if (!m_captureEndGuard)
      ReleaseDestinations(nullptr);
  }

  void RemoveSources() {
    for (SourceEntry& entry : m_sources) {
      entry.source->GetCaptureBeginEvent().RemoveListenerAll(&entry.captured);
      entry.source->GetCaptureEndEvent().RemoveListenerAll(&entry.released);
      entry.source->GetValueChangedEvent().RemoveListenerAll(&entry.changed);
    }
    m_sources.clear();
  }

  bool IsReacting() const { return m_enabled && !m_paused; }

  void OnSourceChanged(TConst* source) {
    if (IsReacting() && !m_transferring)
      RunTransfer(source);
  }

  void OnSourceCaptured(TConst* source) {
    if (!IsReacting())
      return;
    m_sourcesCaptured = true;
    if (!m_captureBeginGuard)
      CaptureDestinations(source);
  }

  void OnSourceReleased(TConst* source) {
    if (!IsReacting())
      return;
    m_sourcesCaptured = false;
    if (!m_captureEndGuard)
      ReleaseDestinations(source);
  }

  SourceList m_sources;
  DestinationList m_destinations;
  bool m_enabled = false;
  bool m_paused = false;
  bool m_modifyOnly = false;
  bool m_transferring = false;
  bool m_captureBeginGuard = false;
  bool m_captureEndGuard = false;
  mutable Core::CEventProvider m_enabledChanged;
  bool m_sourcesCaptured = false;
};

}  // namespace Vexlo::DataModel
