#pragma once

#include <utility>

#include "Vexlo/Containers/IVector.h"

namespace Vexlo::Containers {

// Two vectors seen as one: first's elements, then second's. Neither is owned;
// both must outlive the mux.
template <class I, class V = IConstVector<I>>
class TConstVectorMux : public virtual IConstVector<I>
{
public:
    TConstVectorMux(const V* first, const V* second) : first_(first), second_(second) {}

    int GetCount() const override { return first_->GetCount() + second_->GetCount(); }

    const I& GetItem(int index) const override
    {
        const int firstCount = first_->GetCount();
        if (index < firstCount)
            return first_->GetItem(index);
        return second_->GetItem(index - firstCount);
    }

    void Swap() { std::swap(first_, second_); }

private:
    const V* first_;
    const V* second_;
};

} // namespace Vexlo::Containers
