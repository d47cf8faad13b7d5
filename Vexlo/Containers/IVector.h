#pragma once

#include "Vexlo/Containers/ICount.h"

namespace Vexlo::Containers {

// A read-only vector of objects seen through the interface I. The reference
// returned stays valid while the vector is neither destroyed nor resized.
template <class I>
class IConstVector : public virtual IConstCount
{
public:
    virtual const I& GetItem(int index) const = 0;
};

template <class I>
class IVector : public virtual IConstVector<I>
{
public:
    using IConstVector<I>::GetItem;
    virtual I& GetItem(int index) = 0;
};

} // namespace Vexlo::Containers
