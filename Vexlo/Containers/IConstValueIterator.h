#pragma once

namespace Vexlo::Containers {

// Walks the items of a set without exposing the set. A new iterator has no
// current item: call First, then GetValue and Next until IsDone.
template <class T>
class IConstValueIterator
{
public:
    // True while there is no current item.
    virtual bool IsDone() const = 0;
    // Drops the current item.
    virtual void Close() = 0;
    virtual void First() = 0;
    // There is no current item after the last one.
    virtual void Next() = 0;
    virtual T GetValue() const = 0;
    virtual ~IConstValueIterator() = default;
};

} // namespace Vexlo::Containers
