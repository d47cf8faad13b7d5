#pragma once

#include <cmath>
#include <cstdint>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/DataModel/BaseCaptureObjectLink.h"
#include "Vexlo/System/PreciseCPUWatch.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel {

// A link that moves its destination towards the source's value over a
// transition time, one step per tick of its timer, instead of at once. The
// destination's gesture lasts until the transition has arrived, even when
// the source is released earlier. The timer provider must call on the
// thread that notifies the source and must outlive the link.
template <class TConst, class T>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<TConst, T>, public Core::IRefreshTime {
 public:
  // The machine time in the stopwatch's ticks.
  using IClock = Core::TIReturnCommand<uint64_t>;

  TCaptureObjectTimeLink(System::ITimerProvider* timerProvider, TConst* source, T* destination)
      : TBaseCaptureObjectLink<TConst, T>(source, destination),
        m_timerProvider(timerProvider),
        m_timerCommand(this, &TCaptureObjectTimeLink::OnTimer) {
    TCaptureObjectTimeLink::SetRefreshTime(50);
  }
  ~TCaptureObjectTimeLink() override {
    if (m_timerProvider != nullptr)
      m_timerProvider->RemoveTimer(&m_timerCommand, false);
  }

  // The timer runs for the link's whole life; a tick without a running
  // transition does nothing.
  void SetRefreshTime(int ms) override {
    if (ms == m_refreshTime)
      return;
    m_refreshTime = ms;
    if (m_timerProvider == nullptr)
      return;
    m_timerProvider->RemoveTimer(&m_timerCommand, false);
    m_timerProvider->AddTimer(ms, &m_timerCommand);
  }
  int GetRefreshTime() const override { return m_refreshTime; }

  // A time of 0 or less makes transfers immediate; setting it during a
  // transition ends that transition on the spot.
  virtual void SetDuration(int ms) {
    const double time = ms;
    if (time == m_transitionTime)
      return;
    const double before = m_transitionTime;
    m_transitionTime = time;
    if (ms <= 0 && before > 0 && !this->IsPaused())
      OnTimer();
  }
  double GetDuration() const { return m_transitionTime; }

  // Null: the machine clock. The clock is borrowed.
  void SetClock(IClock* clock) { m_clock = clock; }
  // True while a step writes the destination, so that an owner listening to
  // the destination can tell the link's own writes from others.
  bool IsInStep() const { return m_inStep; }
  bool IsAnimating() const { return m_animating; }

 protected:
  // Prepares a transition; false when there is nothing to move.
  virtual bool BeginTransition() = 0;
  // Moves the destination to progress (0 to 1) of the way; false once
  // there is nothing left to move.
  virtual bool StepTransition(double progress) = 0;

  void Transfer() override {
    m_startTicks = Now();
    m_animating = BeginTransition();
    if (!m_animating && m_releasePending)
      ReleasePending();
    if (m_transitionTime <= 0)
      OnTimer();
  }

  // A new gesture cancels a release still waiting for the end of a
  // transition: the destination's gesture simply goes on.
  void OnSourceCaptured() override {
    if (!this->IsCapturing() && this->IsReacting() && this->GetDestination() != nullptr) {
      this->SetCapturing(true);
      this->GetDestination()->BeginCapture();
    }
    m_releasePending = false;
  }

  void OnSourceReleased() override {
    if (!this->IsCapturing())
      return;
    if (m_animating) {
      m_releasePending = true;
      return;
    }
    if (this->IsReacting() && this->GetDestination() != nullptr)
      this->ReleaseDestination();
  }

  // A disabled link, or one whose destination goes, stops moving at once:
  // the capture held on the destination has just been released.
  void OnDisabled() override { StopTransition(); }
  void OnBeforeDestinationChange() override { StopTransition(); }

 private:
  uint64_t Now() { return m_clock != nullptr ? m_clock->Execute() : System::CPreciseCPUWatch::Now(); }

  void OnTimer() {
    if (!m_animating)
      return;
    double progress = 1.0;
    if (m_transitionTime > 0) {
      const double elapsed = double(Now() - m_startTicks);
      progress = elapsed * m_watch.GetNumerator() / (m_transitionTime * m_watch.GetDenominator() * 1000000.0);
      progress = std::isnan(progress) ? 1.0 : std::fmin(std::fmax(progress, 0.0), 1.0);
    }
    const bool last = progress == 1.0;
    if (last)
      m_animating = false;
    m_inStep = true;
    const bool moving = StepTransition(progress);
    m_inStep = false;
    // The last step ends the transition even when the destination could not
    // take the target (it clamps): the pending release must not wait for
    // ever.
    if ((moving && !last) || (last && m_animating))
      return;
    m_animating = false;
    if (m_releasePending)
      ReleasePending();
  }

  void ReleasePending() {
    m_releasePending = false;
    this->ReleaseDestination();
  }

  void StopTransition() {
    m_animating = false;
    m_releasePending = false;
  }

  System::CPreciseCPUWatch m_watch;  // the timebase of the ticks
  uint64_t m_startTicks = 0;
  IClock* m_clock = nullptr;
  bool m_animating = false;
  bool m_inStep = false;
  bool m_releasePending = false;
  System::ITimerProvider* m_timerProvider;
  double m_transitionTime = 250.0;
  int m_refreshTime = 0;
  Core::TCommand<TCaptureObjectTimeLink> m_timerCommand;
};

}  // namespace Vexlo::DataModel
