#pragma once
// Surroundings for the proxy tests: a plain capture-object factory that
// counts how it is used, and a record of the events a capture object fires.

#include <atomic>
#include <string>
#include <vector>

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/ValueFactory.h"
#include "Vexlo/DataModel/CaptureObjectFactory.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/Core/AutoLock.h"
#include "tests/TestSupport/FunctionCommand.h"

namespace ProxyTest {

// Not thread-safe by itself: the timer proxies only read it through
// CreateValue on their own thread, as with the real factories.
template <class T, class Info, class InfoImpl>
class CCountingFactory : public Vexlo::DataModel::TICaptureObjectFactory<T, Info> {
 public:
  using Copy = typename Vexlo::Core::TValueKind<T>::Copy;

  explicit CCountingFactory(T value) { m_value.SetValue(value); }

  Vexlo::Core::IEventProvider& GetValueChangedEvent() const override { return m_value.GetValueChangedEvent(); }
  Copy CreateValue() const override {
    ++creates;
    return m_value.CreateValue();
  }
  const Info& GetInfo() const override { return m_info; }
  const Vexlo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  void SetValue(T value) override {
    ++sets;
    m_value.SetValue(value);
  }
  Vexlo::Core::IEventProvider& GetCaptureBeginEvent() const override { return m_capture.GetCaptureBeginEvent(); }
  Vexlo::Core::IEventProvider& GetCaptureEndEvent() const override { return m_capture.GetCaptureEndEvent(); }
  bool IsCaptured() const override { return m_capture.IsCaptured(); }
  void BeginCapture() override {
    ++begins;
    m_capture.BeginCapture();
  }
  void EndCapture() override {
    ++ends;
    m_capture.EndCapture();
  }

  mutable std::atomic<int> creates{0};
  std::atomic<int> sets{0};
  std::atomic<int> begins{0};
  std::atomic<int> ends{0};

 private:
  Vexlo::Core::TValueFactory<T> m_value;
  Vexlo::Core::CCapture m_capture;
  InfoImpl m_info;
};

// The events of a capture object in the order they came, as "begin",
// "value" and "end"; a hook runs inside each value notification.
class CEventRecord {
 public:
  template <class O>
  explicit CEventRecord(const O& object)
      : m_value(object.GetValueChangedEvent()),
        m_begin(object.GetCaptureBeginEvent()),
        m_end(object.GetCaptureEndEvent()),
        m_onValue([this] { Add("value"); if (onValue) onValue(); }),
        m_onBegin([this] { Add("begin"); }),
        m_onEnd([this] { Add("end"); }) {
    m_value.AddListener(m_onValue);
    m_begin.AddListener(m_onBegin);
    m_end.AddListener(m_onEnd);
  }
  ~CEventRecord() {
    m_value.RemoveListenerAll(&m_onValue);
    m_begin.RemoveListenerAll(&m_onBegin);
    m_end.RemoveListenerAll(&m_onEnd);
  }

  std::vector<std::string> Take() {
    Vexlo::Core::CAutoLock lock(m_lock);
    std::vector<std::string> events;
    events.swap(m_events);
    return events;
  }
  std::function<void()> onValue;

 private:
  void Add(const char* what) {
    Vexlo::Core::CAutoLock lock(m_lock);
    m_events.push_back(what);
  }

  Vexlo::Core::IEventProvider& m_value;
  Vexlo::Core::IEventProvider& m_begin;
  Vexlo::Core::IEventProvider& m_end;
  TestSupport::CFunctionCommand m_onValue;
  TestSupport::CFunctionCommand m_onBegin;
  TestSupport::CFunctionCommand m_onEnd;
  Vexlo::System::CCriticalSection m_lock;
  std::vector<std::string> m_events;
};

using Events = std::vector<std::string>;

}  // namespace ProxyTest
