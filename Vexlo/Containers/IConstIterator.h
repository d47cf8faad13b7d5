#pragma once

namespace Vexlo::Containers {

// Walks a sequence of objects read-only. A new iterator has no current item:
// call First, then GetCurrent and Next until IsDone. The caller destroys the
// iterator.
template <class T>
class IConstIterator {
 public:
  // True while there is no current item.
  virtual bool IsDone() const = 0;
  // Leaves no current item.
  virtual void Finish() = 0;
  virtual void First() = 0;
  // There is no current item after the last one.
  virtual void Next() = 0;
  // Only while not IsDone.
  virtual const T& GetCurrent() const = 0;
  virtual ~IConstIterator() = default;
};

}  // namespace Vexlo::Containers
