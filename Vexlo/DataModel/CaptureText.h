#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureState.h"
#include "Vexlo/DataModel/CaptureValue.h"

namespace Vexlo::DataModel {

// The text model of edit boxes, tooltips and dialog texts: a writable text
// with gestures but without a description.
class CCaptureText : public TICaptureValue<const char*> {
public:
  // Null gives the empty text.
  explicit CCaptureText(const char* text = nullptr);
  CCaptureText(const CCaptureText&) = delete;
  CCaptureText& operator=(const CCaptureText&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~CCaptureText() override;
  // Never null.
  const char* GetValue() const override { return m_text.GetString(); }
  // Notifies even when the text is unchanged: widgets re-read on every set.
  void SetValue(const char* text) override;
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetEndEvent(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }
  void BeginCapture() override { m_capture.Begin(); }
  void EndCapture() override { m_capture.End(); }

private:
  Core::CCharString m_text;
  mutable Core::CEventProvider m_valueChanged;
  TCaptureState<> m_capture;
};

}  // namespace Vexlo::DataModel
