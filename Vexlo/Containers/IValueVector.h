#pragma once

#include "Vexlo/Containers/ICount.h"

namespace Vexlo::Containers {

// A read-only vector of values: elements are handed out as T (a number, a
// text or a reference), not as objects living in the vector.
template <class T>
class IConstValueVector : public virtual IConstCount
{
public:
    virtual T GetValue(int index) const = 0;
};

template <class T>
class IValueVector : public virtual IConstValueVector<T>
{
public:
    virtual void SetValue(int index, T value) = 0;
};

} // namespace Vexlo::Containers
