#pragma once

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Core {

// A capture is an edit gesture in progress (a knob being dragged): observers
// group the value changes between its begin and end events, for example into
// one host automation gesture or one undo step.
class IConstCapture {
public:
  virtual IEventProvider& GetCaptureBeginEvent() const = 0;
  virtual IEventProvider& GetCaptureEndEvent() const = 0;
  virtual bool IsCaptured() const = 0;
  virtual ~IConstCapture() = default;
};

// Virtual for the same reason as TIValue: capture objects reach
// IConstCapture through their read-only and their writable forms.
class ICapture : public virtual IConstCapture {
public:
  virtual void BeginCapture() = 0;
  virtual void EndCapture() = 0;
};

class CCapture : public ICapture {
public:
  CCapture() = default;

  IEventProvider& GetCaptureBeginEvent() const override { return m_begin; }
  IEventProvider& GetCaptureEndEvent() const override { return m_end; }
  bool IsCaptured() const override { return m_captured; }
  ~CCapture() override = default;
  // Unbalanced calls are ignored so that observers always see begin and end
  // in pairs.
  void BeginCapture() override {
    if (m_captured)
      return;
    m_captured = true;
    m_begin.Notify();
  }
  void EndCapture() override {
    if (!m_captured)
      return;
    m_captured = false;
    m_end.Notify();
  }

private:
  mutable CEventProvider m_begin;
  mutable CEventProvider m_end;
  bool m_captured = false;
};

}  // namespace Vexlo::Core
