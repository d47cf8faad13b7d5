#pragma once

#include <atomic>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::DataModel::Objects {

// The copies a multi-thread value proxy keeps of its source's value.

// A text copied in; read back it is never null. Its lock guards the text
// against a reader on another thread while it is replaced.
class CStringValueHolder {
public:
  CStringValueHolder() = default;
  CStringValueHolder(const CStringValueHolder&) = delete;
  CStringValueHolder& operator=(const CStringValueHolder&) = delete;

  // Null is stored as the empty text.
  void Set(const char* text);
  // Stays valid until the next Set.
  const char* Get() const;
  // Exact, case-sensitive; null counts as the empty text.
  bool Equals(const char* text) const;

private:
  Core::CCharString m_text;
  mutable System::CCriticalSection m_lock;
};

class CParamFloatValueHolder {
public:
  void Set(double value) { m_value.store(value); }
  double Get() const { return m_value.load(); }
  bool Equals(double value) const { return m_value.load() == value; }

private:
  std::atomic<double> m_value{0.0};
};

}  // namespace Vexlo::DataModel::Objects
