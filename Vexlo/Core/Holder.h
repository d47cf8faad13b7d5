#pragma once

#include <utility>

namespace Vexlo::Core {

// Embeds one object so that a class can build it before its other bases by
// deriving from the holder first. The index lets one class hold two objects
// of the same type through two distinct holder bases.
template <class T, int N = 0>
class THolder {
public:
  template <class... Args>
  explicit THolder(Args&&... args) : m_held(std::forward<Args>(args)...) {}
  THolder(const THolder&) = delete;
  THolder& operator=(const THolder&) = delete;
  virtual ~THolder() = default;

  T& GetHeld() { return m_held; }
  const T& GetHeld() const { return m_held; }

protected:
  T m_held;
};

// The same embedding for an object that the deriving class hands to its other
// bases by reference (a widget's embedded action or control).
template <class T, int N = 0>
class TRefHolder {
public:
  template <class... Args>
  explicit TRefHolder(Args&&... args) : m_held(std::forward<Args>(args)...) {}
  TRefHolder(const TRefHolder&) = delete;
  TRefHolder& operator=(const TRefHolder&) = delete;
  virtual ~TRefHolder() = default;

  T& GetHeld() { return m_held; }
  const T& GetHeld() const { return m_held; }

protected:
  T m_held;
};

}  // namespace Vexlo::Core
