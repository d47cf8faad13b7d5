#pragma once

#include <atomic>

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::DataModel {

// The gesture state every capture object keeps: the captured flag and the
// begin and end events. Repeated begins or ends are absorbed, so listeners
// always see begin and end strictly alternating. EP is CMTEventProvider for
// objects whose listeners come from several threads; the flag is atomic so
// that it may be read from any thread.
template <class EP = Core::CEventProvider>
class TCaptureState {
public:
  TCaptureState() = default;
  TCaptureState(const TCaptureState&) = delete;
  TCaptureState& operator=(const TCaptureState&) = delete;

  Core::IEventProvider& GetBeginEvent() const { return m_begin; }
  Core::IEventProvider& GetEndEvent() const { return m_end; }
  bool IsCaptured() const { return m_captured.load(std::memory_order_relaxed); }

  void Begin() {
    if (!m_captured.exchange(true))
      m_begin.Notify();
  }
  void End() {
    if (m_captured.exchange(false))
      m_end.Notify();
  }

private:
  mutable EP m_begin;
  mutable EP m_end;
  std::atomic<bool> m_captured{false};
};

}  // namespace Vexlo::DataModel
