#pragma once

namespace Vexlo::Containers {

// Walks a sequence of objects with writable access; otherwise like
// IConstIterator. The caller destroys the iterator.
template <class T>
class IIterator {
 public:
  // True while there is no current item.
  virtual bool IsDone() const = 0;
  // Leaves no current item.
  virtual void Finish() = 0;
  virtual void First() = 0;
  // There is no current item after the last one.
  virtual void Next() = 0;
  // Only while not IsDone.
  virtual T& GetCurrent() const = 0;
  virtual ~IIterator() = default;
};

}  // namespace Vexlo::Containers
