#pragma once

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/DynamicVector.h"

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

// A growable vector of elements held by value, shown through the interface I.
// References handed out stay valid until the vector is next resized. Owners
// size and fill the vector directly.
template <class T, class I, class IV = Containers::IVector<I>,
          class V = Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
class TDynamicCollection : public virtual IV
{
public:
    explicit TDynamicCollection(int count = 0) : vector_(count) {}

    int GetCount() const override { return vector_.GetSize(); }

    const I& GetItem(int index) const override { return vector_[index]; }

    // Overrides the writable slot when IV is IVector<I>.
    I& GetItem(int index) { return vector_[index]; }

    V& GetVector() { return vector_; }
    const V& GetVector() const { return vector_; }

private:
    V vector_;
};

} // namespace Vexlo::CoreUtilities
