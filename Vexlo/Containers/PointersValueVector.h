#pragma once

#include <type_traits>

#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Core/DynamicVector.h"

namespace Vexlo::Containers {

// A value vector answering objects by reference through borrowed pointers:
// destroying it frees the pointer array only, never the objects.
template <class I, class R = const I&>
class TPointersValueVector : public virtual IConstValueVector<R>
{
public:
    using Pointer = std::remove_reference_t<R>*;
    using Pointers = Core::TDynamicVector<Pointer, Core::CStepGrowthStrategy,
                                          Core::TEqualOperatorCopier>;

    explicit TPointersValueVector(int count = 0) : pointers_(count) {}

    int GetCount() const override { return pointers_.GetSize(); }
    R GetValue(int index) const override { return *pointers_[index]; }

    // Owners size and fill the pointers directly.
    Pointers& GetPointers() { return pointers_; }
    const Pointers& GetPointers() const { return pointers_; }

private:
    Pointers pointers_;
};

} // namespace Vexlo::Containers
