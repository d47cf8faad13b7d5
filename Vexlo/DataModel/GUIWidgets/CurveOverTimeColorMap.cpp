/*
 * Turns a curve into a scrolling picture by using a bitmap as a ring of time slots. The timer
 * callback first settles the grid, then works out how many slots the elapsed time is worth,
 * samples the curve once and writes colours into the ring. Drawing only copies the ring to the
 * surface in two stretched pieces, split just after the newest slot. Both paths share the mutable
 * grid, ring and time state, and either may restart the history when the size, sample rate or
 * curve positions give a different grid. The widget at the end ties the drawer to a viewer and a
 * timer.
 */
#include "Vexlo/DataModel/GUIWidgets/CurveOverTimeColorMap.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/DataModel/GUIWidgets/ColorPixels.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DRectangle;
using Core::C2DSize;

CGUICurveOverTimeColorMapDrawer::CGUICurveOverTimeColorMapDrawer(const Controls::ICurveViewer& viewer, IClock* clock)
    : m_viewer(viewer), m_clock(clock), m_ring(C2DSize(0, 0), 32) {
  m_startTime = m_pauseTime = Now();
  m_clockRunning = true;
  // The curve's own changes are not watched: the map samples on its timer.
  m_viewer.GetAxesZoomChangedEvent().AddListener(m_extraPixelsListener);
  GetSizeChangedEvent().AddListener(m_extraPixelsListener);
}

CGUICurveOverTimeColorMapDrawer::~CGUICurveOverTimeColorMapDrawer() {
  // The viewer outlives the drawer and would otherwise keep a listener that is a member of a
  // destroyed object.
  m_viewer.GetAxesZoomChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
  GetSizeChangedEvent().RemoveListenerAll(&m_extraPixelsListener);
}

uint64_t CGUICurveOverTimeColorMapDrawer::Now() const {
  return m_clock != nullptr ? m_clock->Execute() : System::CPreciseCPUWatch::Now();
}

// The timebase fraction turns ticks into nanoseconds, and 1e6 turns those into milliseconds: at
// 1/1, 50,000,000 ticks give 50. A clock reading at or before the start counts as zero, because
// the unsigned subtraction would wrap.
double CGUICurveOverTimeColorMapDrawer::ElapsedMilliseconds() const {
  const uint64_t until = m_clockRunning ? Now() : m_pauseTime;
  const double ticks = until > m_startTime ? static_cast<double>(until - m_startTime) : 0.0;
  return m_timebase.GetNumerator() * ticks / (m_timebase.GetDenominator() * 1e6);
}

void CGUICurveOverTimeColorMapDrawer::SetLowColor(const Graphics::CColor& color) {
  if (color == m_low)
    return;
  m_low = color;
  m_gradient.SetStartColor(color);
  m_changed.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetHighColor(const Graphics::CColor& color) {
  if (color == m_high)
    return;
  m_high = color;
  m_gradient.SetEndColor(color);
  m_changed.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetSampleRate(float rate) {
  if (rate == m_sampleRate)
    return;
  // Nothing is rebuilt here; the next tick or draw notices the changed grid in CheckGrid.
  m_sampleRate = rate;
  m_changed.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetAntiAlias(bool antiAlias) {
  if (antiAlias == m_antiAlias)
    return;
  m_antiAlias = antiAlias;
  m_changed.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetVertical(int vertical) {
  if (vertical == m_vertical)
    return;
  m_vertical = vertical;
  // Needed even though CheckGrid clears on a new grid: a square map keeps the same grid when
  // turned, and its old slots would be read along the wrong axis.
  ResetHistory();
  InvalidateAll();
}

void CGUICurveOverTimeColorMapDrawer::SetDuration(int milliseconds) {
  if (milliseconds == m_duration)
    return;
  m_duration = milliseconds;
  ResetHistory();
  InvalidateAll();
}

void CGUICurveOverTimeColorMapDrawer::SetPaused(bool paused) {
  if (paused == !m_running)
    return;
  m_running = !paused;
  // The clock runs on during a pause, so without a reset the first tick would count the whole
  // pause as time due.
  if (m_running)
    ResetHistory();
}

double CGUICurveOverTimeColorMapDrawer::GetXExtraPixels() const {
  // Zoom 1 gives 0; zoom 2.5 on a width of 200 gives 300 pixels beyond the visible ones.
  return (m_viewer.GetConstXViewerConfig().GetZoom() - 1.0) * GetSize().width;
}

double CGUICurveOverTimeColorMapDrawer::GetYExtraPixels() const {
  return (m_viewer.GetConstYViewerConfig().GetZoom() - 1.0) * GetSize().height;
}

void CGUICurveOverTimeColorMapDrawer::ResetHistory() { ClearHistory(); }

// Also from a draw, which finds the grid changed.
void CGUICurveOverTimeColorMapDrawer::ClearHistory() const {
  m_startTime = m_pauseTime = Now();
  m_clockRunning = false;
  m_ring.Clear();
  for (std::vector<double>& half : m_values)
    std::fill(half.begin(), half.end(), 0.0);
  m_parity = 0;
  m_consumed = 0.0;
  // Makes Draw paint nothing until a tick has run AddSamples.
  m_currentIndex = -1;
  m_startTime = Now();
  m_clockRunning = true;
}

// The time axis gets the sample rate's share of its pixels; the curve's
// axis one sample per visible position when it is stepped. A new grid
// starts a new history.
void CGUICurveOverTimeColorMapDrawer::CheckGrid() const {
  const C2DSize size = GetSize();
  int gx = ColorCellsLimit(std::trunc(static_cast<float>(size.width) * m_sampleRate));
  int gy = ColorCellsLimit(std::trunc(static_cast<float>(size.height) * m_sampleRate));
  C2DSize ringSize(gx, gy);
  const Controls::IParamViewerConfig& axis = m_viewer.GetConstXViewerConfig();
  const double visible = axis.GetVisiblePositionsCount();
  // -1 marks an axis without steps, which keeps the pixel-based count. Otherwise the grid takes
  // the visible positions while the ring has room for all of them.
  if (visible != -1.0) {
    const int samples = ColorCellsLimit(std::trunc(visible + 0.5));
    const int positions = ColorCellsLimit(std::trunc(axis.GetViewPositionsCount() + 0.5));
    if (m_vertical) {
      gx = samples;
      ringSize.width = positions;
    } else {
      gy = samples;
      ringSize.height = positions;
    }
  }
  // Comes before the grid test so that ClearHistory works on the ring and value buffers at their
  // new size.
  if (!ringSize.IsEqualTo(m_ring.GetSize())) {
    m_ring.Resize(ringSize);
    for (std::vector<double>& half : m_values)
      half.assign(static_cast<size_t>(m_vertical ? ringSize.width : ringSize.height), 0.0);
  }
  if (gx != m_gridX || gy != m_gridY) {
    m_gridX = gx;
    m_gridY = gy;
    ClearHistory();
  }
}

void CGUICurveOverTimeColorMapDrawer::OnTimer() {
  if (!m_running)
    return;
  CheckGrid();
  // Guards the divisions by the duration and by the slot count in AddSamples.
  if (m_gridX > 1 && m_gridY > 1 && m_duration > 0) {
    AddSamples();
    InvalidateAll();
  }
}

// Time runs along "steps" slots (the width, or the height when vertical);
// each slot holds the curve sampled at "samples" places.
void CGUICurveOverTimeColorMapDrawer::AddSamples() {
  const int steps = m_vertical ? m_gridY : m_gridX;
  const int samples = std::min(m_vertical ? m_gridX : m_gridY, static_cast<int>(m_values[0].size()));
  if (m_currentIndex < 0)
    m_currentIndex = 0;
  // Rounds to whole slots. With 5000 ms over 200 slots a slot is 25 ms, so 60 ms unconsumed gives
  // 2.
  const double due = std::trunc((ElapsedMilliseconds() - m_consumed) / m_duration * steps + 0.5);
  if (!(due >= 1.0))
    return;
  // Charges only the slots taken, not the time elapsed, so rounding never accumulates: after 60
  // ms, 50 are consumed and 10 carry over to the next tick.
  m_consumed += m_duration * due / steps;
  const int current = m_currentIndex;
  // After a stall of a whole turn or more every slot is stale: rewrite each
  // once, the newest last, not once per elapsed step.
  const bool wholeTurn = due >= steps;
  const int newest = static_cast<int>(std::fmod(current + due, steps));
  if (!wholeTurn && newest == current)
    return;

  const CColorPixels pixels(m_ring);
  if (pixels.Row(0) == nullptr || samples < 2)
    return;
  // Swaps the halves: the last sample becomes the previous one and the older half is overwritten.
  m_parity ^= 1;
  std::vector<double>& latest = m_values[m_parity];
  const std::vector<double>& previous = m_values[m_parity ^ 1];
  const auto put = [&](int slot, int i, double value) {
    if (m_vertical)
      pixels.Row(slot)[i] = GradientPixel(m_gradient, value);
    else
      pixels.Row(samples - 1 - i)[slot] = GradientPixel(m_gradient, value);
  };
  // The curve's x grows toward the top (to the right when vertical).
  const double dt = 1.0 / (samples - 1);
  double t = 0.0;
  for (int i = 0; i < samples; ++i, t += dt) {
    latest[i] = m_viewer.GetViewValueAt(t, true);
    put(newest, i, latest[i]);
  }
  // The slots between the previous and the newest sample step linearly
  // from one to the other.
  const double end = current + due;
  // With 200 slots, current 10 and due 4, this fills slots 11 to 13 at fractions 0.25, 0.5 and
  // 0.75, and slot 14 already holds the new sample. With due 450 it starts at 261 instead of 11,
  // so 199 slots plus the newest make exactly one turn.
  const double first = std::max(current + 1.0, end - steps + 1.0);
  for (double j = first; j < end; j += 1.0) {
    const double f = (j - current) / due;
    const int slot = static_cast<int>(std::fmod(j, steps));
    for (int i = 0; i < samples; ++i)
      put(slot, i, previous[i] + (latest[i] - previous[i]) * f);
  }
  m_currentIndex = newest;
}

void CGUICurveOverTimeColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  CheckGrid();
  if (m_currentIndex < 0)
    return;
  const C2DSize size = GetSize();
  const int newestCount = m_currentIndex + 1;
  // The newest slots at the right (bottom) edge, the older ones before
  // them in ring order: the history scrolls left (up).
  if (m_vertical) {
    const int samples = m_gridX, steps = m_gridY;
    // Both pieces share this rounded edge, so they meet without gap or overlap.
    const int m = static_cast<int>(std::trunc(newestCount * (static_cast<double>(size.height) / steps) + 0.5));
    surface.StretchBitmap(m_ring, C2DRectangle(0, 0, samples, newestCount),
                          C2DRectangle(0, size.height - m, size.width, m));
    if (newestCount < steps)
      surface.StretchBitmap(m_ring, C2DRectangle(0, newestCount, samples, steps - newestCount),
                            C2DRectangle(0, 0, size.width, size.height - m));
  } else {
    const int samples = m_gridY, steps = m_gridX;
    // For a width of 400, 200 slots and current index 49, m is 100: slots 0 to 49 cover x 300 to
    // 399, and the older slots 50 to 199 cover 0 to 299.
    const int m = static_cast<int>(std::trunc(newestCount * (static_cast<double>(size.width) / steps) + 0.5));
    surface.StretchBitmap(m_ring, C2DRectangle(0, 0, newestCount, samples),
                          C2DRectangle(size.width - m, 0, m, size.height));
    if (newestCount < steps)
      surface.StretchBitmap(m_ring, C2DRectangle(newestCount, 0, steps - newestCount, samples),
                            C2DRectangle(0, 0, size.width - m, size.height));
  }
}

CGUICurveOverTimeColorMap::CGUICurveOverTimeColorMap(const Controls::IConstCaptureCurve& curve,
                                                     System::ITimerProvider* timers,
                                                     CGUICurveOverTimeColorMapDrawer::IClock* clock)
    : m_viewer(curve), m_drawer(m_viewer, clock), m_timers(timers) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
  // Without timers nothing samples the curve unless the owner calls the drawer's OnTimer.
  if (m_timers != nullptr) {
    m_tick = new Core::TCommand<CGUICurveOverTimeColorMapDrawer>(&m_drawer, &CGUICurveOverTimeColorMapDrawer::OnTimer);
    m_timers->AddTimer(kPeriodMs, m_tick);
  }
}

CGUICurveOverTimeColorMap::~CGUICurveOverTimeColorMap() {
  DisconnectGraphics();
  // Must happen before the members go, since the command points at m_drawer.
  if (m_timers != nullptr)
    m_timers->RemoveTimer(m_tick, true);
}

}  // namespace Vexlo::DataModel::GUIWidgets
