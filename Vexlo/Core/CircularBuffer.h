#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "Vexlo/Containers/ICount.h"

namespace Vexlo::Core {

// Ring storage of a delay line. The capacity is always a power of two, so the
// owner wraps its indices with the mask instead of a division. Reading and
// writing relative to the position are the owner's business.
template <class T>
class TCircularBuffer : public virtual Containers::ICount
{
public:
    TCircularBuffer() : data_(new T[1]()) {}

    TCircularBuffer(const TCircularBuffer& other)
        : data_(new T[other.capacity_]),
          mask_(other.mask_),
          position_(other.position_),
          capacity_(other.capacity_)
    {
        CopyStorage(other);
    }

    TCircularBuffer& operator=(const TCircularBuffer& other)
    {
        if (this != &other) {
            TCircularBuffer copy(other);
            Swap(copy);
        }
        return *this;
    }

    ~TCircularBuffer() override { delete[] data_; }

    int GetCount() const override { return capacity_; }

    // Reallocates only when the capacity changes; the new contents are then
    // undefined and the position is kept, so the owner clears the storage and
    // resets the position after a change.
    void SetCount(int count) override
    {
        const int capacity = CapacityFor(count);
        if (capacity == capacity_)
            return;
        T* storage = new T[capacity]();
        delete[] data_;
        data_ = storage;
        capacity_ = capacity;
        mask_ = capacity - 1;
    }

    // n itself when it is a power of two of at least 2, else 2 raised to the
    // number of bits needed to write n (0 gives 1, 1 gives 2, 5 gives 8).
    // Counts above 2^30 take 2^30, the largest power of two an int holds.
    static int CapacityFor(int count)
    {
        constexpr uint32_t kLargest = uint32_t{1} << 30;
        const auto n = std::min(static_cast<uint32_t>(count < 0 ? 0 : count), kLargest);
        if (n >= 2 && std::has_single_bit(n))
            return static_cast<int>(n);
        return static_cast<int>(uint32_t{1} << std::bit_width(n));
    }

    T* GetData() { return data_; }
    const T* GetData() const { return data_; }
    int GetMask() const { return mask_; }
    int GetPosition() const { return position_; }
    void SetPosition(int position) { position_ = position; }

private:
    void CopyStorage(const TCircularBuffer& other)
    {
        for (int i = 0; i < capacity_; ++i)
            data_[i] = other.data_[i];
    }

    void Swap(TCircularBuffer& other)
    {
        std::swap(data_, other.data_);
        std::swap(mask_, other.mask_);
        std::swap(position_, other.position_);
        std::swap(capacity_, other.capacity_);
    }

    T* data_;
    int mask_ = 0;
    int position_ = 0;
    int capacity_ = 1;
};

} // namespace Vexlo::Core
