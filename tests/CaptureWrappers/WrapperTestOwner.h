/*
 * Supplies the owner, event and listener that the wrapper tests observe. CTestOwner's setters all
 * go through Store, which counts the call and raises changed if the value differs; its gesture
 * methods count likewise and may raise their own events. CCountingEvent mirrors its registrations
 * and CCountingListener counts what it hears.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::DataModel::Testing {

// An owner event that tells how many registrations it holds, so that a test
// sees a wrapper leave it.
class CCountingEvent : public Core::CEventProvider {
public:
  void AddListener(Core::ICommand* listener) override {
    // A listener added twice is held twice, and RemoveListenerAll drops both entries.
    m_registered.push_back(listener);
    CEventProvider::AddListener(listener);
  }
  void RemoveListenerAll(Core::ICommand* listener) override {
    std::erase(m_registered, listener);
    CEventProvider::RemoveListenerAll(listener);
  }
  int GetRegisteredCount() const { return static_cast<int>(m_registered.size()); }

private:
  std::vector<Core::ICommand*> m_registered;
};

// The gap between 0 and 3 lets tests use integers that name no enumerator.
enum class ETestMode : int32_t { First = 0, Third = 3 };

// Records what the wrappers hand its setters. Setters notify the change
// event only when the value moved, as most owners do.
class CTestOwner {
public:
  virtual ~CTestOwner() = default;

  // Virtual so that a wrapper built on this getter can be checked against CDerivedOwner's
  // override.
  virtual double GetDouble() const { return doubleValue; }
  float GetFloat() const { return floatValue; }
  int GetInt() const { return intValue; }
  bool GetBool() const { return boolValue; }
  ETestMode GetMode() const { return mode; }
  const char* GetText() const { return text; }

  void SetDouble(double value) { Store(doubleValue, value); }
  void SetFloat(float value) { Store(floatValue, value); }
  void SetInt(int value) { Store(intValue, value); }
  void SetBool(bool value) { Store(boolValue, value); }
  void SetMode(int value) { Store(mode, static_cast<ETestMode>(value)); }
  void SetText(const char* value) { Store(text, value); }

  void BeginGesture() {
    ++begins;
    if (notifiesGestures)
      captureBegin.Notify();
  }
  void EndGesture() {
    ++ends;
    if (notifiesGestures)
      captureEnd.Notify();
  }

  double doubleValue = 0.0;
  float floatValue = 0.0f;
  int intValue = 0;
  bool boolValue = false;
  ETestMode mode = ETestMode::First;
  const char* text = nullptr;
  int writes = 0;
  int begins = 0;
  int ends = 0;
  // When false, gestures are still counted but raise no event.
  bool notifiesGestures = true;
  CCountingEvent changed;
  CCountingEvent captureBegin;
  CCountingEvent captureEnd;

private:
  // Text is compared by address. NaN differs from itself, so storing it again notifies again.
  template <class T>
  void Store(T& field, T value) {
    ++writes;
    if (field == value)
      return;
    field = value;
    changed.Notify();
  }
};

class CDerivedOwner : public CTestOwner {
public:
  double GetDouble() const override { return 42.0; }
};

// Counts notifications; optionally runs something inside them.
class CCountingListener : public Core::ICommand {
public:
  void Execute() override {
    // Counted before the action runs, so the action sees a count that includes the current call.
    ++count;
    if (action)
      action();
  }
  int count = 0;
  std::function<void()> action;
};

}  // namespace Vexlo::DataModel::Testing
