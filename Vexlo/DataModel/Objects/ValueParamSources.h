#pragma once

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Value.h"

namespace Vexlo::DataModel::Objects::Detail {

// The one gesture of an object that has several sources: it begins with the
// first source that begins and ends with the last one that ends.
class CValueParamGestures {
public:
  Core::IEventProvider& GetBeginEvent() const { return m_begin; }
  Core::IEventProvider& GetEndEvent() const { return m_end; }
  bool IsCaptured() const { return m_captured > 0; }

  void SourceBegan(bool& sourceCaptured);
  void SourceEnded(bool& sourceCaptured);

private:
  mutable Core::CEventProvider m_begin;
  mutable Core::CEventProvider m_end;
  int m_captured = 0;  // sources in a gesture
};

// The hooks of one source: its value changes run the owner's forwarding
// command, its gestures feed the merged gesture. The source is observed,
// never owned.
class CValueParamSource {
public:
  CValueParamSource(CValueParamGestures& gestures, Core::ICommand& forward);
  CValueParamSource(const CValueParamSource&) = delete;
  CValueParamSource& operator=(const CValueParamSource&) = delete;
  ~CValueParamSource() { Attach(nullptr, nullptr); }

  // Detaches from the previous source first. A source leaving in the middle
  // of a gesture ends its part of it, so that the merged gesture cannot
  // stay begun for ever.
  template <class TSource>
  void Attach(const TSource* source) {
    Attach(source, source);
  }
  void Attach(const Core::IValueChangedEventProvider* value, const Core::IConstCapture* capture);
  bool IsCaptured() const { return m_captured; }

private:
  void OnBegin() { m_gestures->SourceBegan(m_captured); }
  void OnEnd() { m_gestures->SourceEnded(m_captured); }

  CValueParamGestures* m_gestures;
  Core::ICommand* m_forward;
  const Core::IValueChangedEventProvider* m_value = nullptr;
  const Core::IConstCapture* m_capture = nullptr;
  Core::TCommand<CValueParamSource> m_beginCommand;
  Core::TCommand<CValueParamSource> m_endCommand;
  bool m_captured = false;
};

}  // namespace Vexlo::DataModel::Objects::Detail
