#pragma once
// The curve-over-time colour map: a scrolling history of a curve. On a
// 50 ms timer the whole curve is sampled into the newest column (or row) of
// colours and the older ones scroll away, so the map shows the curve over
// its last duration. Columns that fell due between two ticks are filled by
// interpolation instead of evaluating the curve again.

#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/System/PreciseCPUWatch.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::GUIWidgets {

class CGUICurveOverTimeColorMapDrawer : public Graphics::C2DGraphicsBase {
 public:
  // The machine time in the stopwatch's ticks.
  using IClock = Core::TIReturnCommand<uint64_t>;

  // Neither is owned; a null clock is the machine's.
  explicit CGUICurveOverTimeColorMapDrawer(const Controls::ICurveViewer& viewer, IClock* clock = nullptr);
  ~CGUICurveOverTimeColorMapDrawer() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return false; }

  // A new colour applies to the columns written from now on.
  void SetLowColor(const Graphics::CColor& color);
  void SetHighColor(const Graphics::CColor& color);
  // Samples per pixel, across the time axis and along the curve.
  void SetSampleRate(float rate);
  float GetSampleRate() const { return m_sampleRate; }
  // Kept for the skin; the cells are never smoothed.
  void SetAntiAlias(bool antiAlias);
  bool IsAntiAlias() const { return m_antiAlias; }
  // 0: time runs to the right (newest at the right edge), the curve's x up
  // the height; 1: time runs down (newest at the bottom), the curve's x to
  // the right. A change clears the history.
  void SetVertical(int vertical);
  int GetVertical() const { return m_vertical; }
  // The time the whole map spans; a change clears the history.
  void SetDuration(int milliseconds);
  int GetDuration() const { return m_duration; }
  // Pausing keeps the image; resuming starts an empty history.
  void SetPaused(bool paused);
  bool IsPaused() const { return !m_running; }

  // Every 50 ms: samples the columns that fell due.
  void OnTimer();
  void ResetHistory();

  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }
  Core::IEventProvider& GetChangedEvent() const { return m_changed; }

  // The column (row) written last, -1 before the first.
  int GetCurrentIndex() const { return m_currentIndex; }
  // Samples across the width and the height.
  int GetGridWidth() const { return m_gridX; }
  int GetGridHeight() const { return m_gridY; }
  const Graphics::CDIBBitmap& GetRing() const { return m_ring; }

 private:
  void OnExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  // A new grid clears the history.
  void CheckGrid() const;
  void ClearHistory() const;
  void AddSamples();
  uint64_t Now() const;
  double ElapsedMilliseconds() const;

  const Controls::ICurveViewer& m_viewer;
  IClock* m_clock;
  System::CPreciseCPUWatch m_timebase;
  Graphics::CColor m_low{0, 0, 0};
  Graphics::CColor m_high{255, 255, 255};
  CHSVColorGradient m_gradient;
  float m_sampleRate = 1.0f;
  bool m_antiAlias = false;
  int m_vertical = 0;
  int m_duration = 5000;
  bool m_running = true;
  // The history's time origin; the clock stands still only inside a reset.
  mutable uint64_t m_startTime = 0;
  mutable uint64_t m_pauseTime = 0;
  mutable bool m_clockRunning = false;
  // Time already turned into columns.
  mutable double m_consumed = 0.0;
  mutable int m_gridX = 0;
  mutable int m_gridY = 0;
  mutable int m_currentIndex = -1;
  // Which half of each pair holds the newest sample.
  mutable int m_parity = 0;
  // Per sample along the curve: the two most recent values.
  mutable std::vector<double> m_values[2];
  // One column (row) per time step, written in turn, wrapping around.
  mutable Graphics::CDIBBitmap m_ring;
  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_extraPixelsChanged;
  Core::TCommand<CGUICurveOverTimeColorMapDrawer> m_extraPixelsListener{
      this, &CGUICurveOverTimeColorMapDrawer::OnExtraPixelsChanged};
};

// Read-only: pointer events pass through to what lies behind.
class CGUICurveOverTimeColorMap : public GUI::CLightWidget {
 public:
  // None is owned; the timers run the map's ticks on their thread (the
  // skin model's, the GUI thread). A null clock is the machine's.
  CGUICurveOverTimeColorMap(const Controls::IConstCaptureCurve& curve, System::ITimerProvider* timers,
                            CGUICurveOverTimeColorMapDrawer::IClock* clock = nullptr);
  ~CGUICurveOverTimeColorMap() override;

  static constexpr int kPeriodMs = 50;

  Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
  CGUICurveOverTimeColorMapDrawer& GetDrawer() { return m_drawer; }
  Controls::CCurveViewer& GetViewer() { return m_viewer; }

 private:
  Controls::CCurveViewer m_viewer;
  CGUICurveOverTimeColorMapDrawer m_drawer;
  System::ITimerProvider* m_timers;
  // Handed to the timers, which destroy it on removal.
  Core::ICommand* m_tick = nullptr;
};

}  // namespace Vexlo::DataModel::GUIWidgets
