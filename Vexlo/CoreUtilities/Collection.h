#pragma once

#include "Vexlo/Containers/IVector.h"

namespace Vexlo::CoreUtilities {

// A fixed number of elements, each its own heap object of the concrete class
// T, shown through the interface I. IV is IConstVector<I> or IVector<I>.
template <class T, class I, class IV = Containers::IConstVector<I>>
class TCollection : public virtual IV
{
public:
    // Element i is copied from initial[i]; without initial values the
    // elements are default-constructed.
    TCollection(int count, const T* initial)
        : items_(count > 0 ? new T*[count]() : nullptr), count_(count > 0 ? count : 0)
    {
        for (int i = 0; i < count_; ++i)
            items_[i] = initial ? new T(initial[i]) : new T();
    }

    // The elements are owned: a copy would delete them twice.
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    // An element's destructor may look at the collection again, so the count
    // and the array are read afresh after each deletion.
    ~TCollection() override
    {
        for (int i = 0; i < count_; ++i) {
            if (T* item = items_[i]) {
                items_[i] = nullptr;
                delete item;
            }
        }
        delete[] items_;
        items_ = nullptr;
        count_ = 0;
    }

    int GetCount() const override { return count_; }

    const I& GetItem(int index) const override { return *items_[index]; }

    // Overrides the writable slot when IV is IVector<I>; otherwise it gives
    // the owner writable access to its own elements.
    I& GetItem(int index) { return *items_[index]; }

private:
    T** items_;
    int count_;
};

} // namespace Vexlo::CoreUtilities
