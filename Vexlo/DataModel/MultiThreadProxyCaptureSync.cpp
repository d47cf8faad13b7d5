/*
 * Mirrors a source's gesture state through two flags: the source's listeners write the pending
 * one, and the consumer reads the cached one. Sync carries the first into the second, while Begin
 * and End turn the cached flag directly and then wait for the source.
 */
#include "Vexlo/DataModel/MultiThreadProxyCaptureSync.h"

namespace Vexlo::DataModel {

void CProxyCaptureSync::Connect(const Core::IConstCapture& source, CProxyPostRelay* relay) {
  // Stored before the listeners are added, because they post through it.
  m_relay = relay;
  m_beginListener = new Listener(this, &CProxyCaptureSync::OnSourceBegin);
  m_endListener = new Listener(this, &CProxyCaptureSync::OnSourceEnd);
  source.GetCaptureBeginEvent().AddListener(m_beginListener);
  source.GetCaptureEndEvent().AddListener(m_endListener);
  // Set without notifying: a proxy connected during a gesture simply starts out captured.
  m_cached = source.IsCaptured();
  m_pending = source.IsCaptured();
}

void CProxyCaptureSync::Disconnect(const Core::IConstCapture& source) {
  source.GetCaptureBeginEvent().RemoveListener(m_beginListener, true);
  source.GetCaptureEndEvent().RemoveListener(m_endListener, true);
}

void CProxyCaptureSync::Sync() {
  const bool pending = m_pending;
  // A begin and end that both land before this runs leave pending and cached false, so neither is
  // notified.
  if (m_cached.exchange(pending) == pending)
    return;
  if (pending)
    m_begin.Notify();
  else
    m_end.Notify();
}

void CProxyCaptureSync::Begin(System::IThreadInvoker& sourceInvoker, Core::ICapture& source) {
  const bool was = m_cached.exchange(true);
  InvokeAndWait(sourceInvoker, [&source] { source.BeginCapture(); });
  // If the flag was already set, the source is still told to begin, but listeners hear nothing
  // new.
  if (!was)
    m_begin.Notify();
}

void CProxyCaptureSync::End(System::IThreadInvoker& sourceInvoker, Core::ICapture& source) {
  const bool was = m_cached.exchange(false);
  InvokeAndWait(sourceInvoker, [&source] { source.EndCapture(); });
  if (was)
    m_end.Notify();
}

void CProxyCaptureSync::OnSourceBegin() {
  m_pending = true;
  m_relay->Post(CProxyPostRelay::kSync);
}

void CProxyCaptureSync::OnSourceEnd() {
  m_pending = false;
  m_relay->Post(CProxyPostRelay::kSync);
}

}  // namespace Vexlo::DataModel
