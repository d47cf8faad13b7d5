#pragma once

namespace Vexlo::Containers {

// Walks a sequence of objects that may be changed through it. A new
// iterator has no current item: call First, then GetCurrent and Next until
// IsDone; GetCurrent answers null while there is none. The caller destroys
// the iterator.
template <class T>
class IIterator {
 public:
  virtual bool IsDone() const = 0;
  virtual void Finish() = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual const T* GetCurrent() const = 0;
  virtual ~IIterator() = default;
  virtual T* GetCurrent() = 0;
};

}  // namespace Vexlo::Containers
