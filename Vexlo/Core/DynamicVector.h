#pragma once
// Growable arrays whose capacity follows a growth strategy.
//
// TNCDynamicVector drops its elements when it reallocates (for element types
// that are rebuilt after a resize); TDynamicVector carries the leading ones
// over with its copier. Neither checks indices: element access goes straight
// through the data pointer and an index must be below the size.

#include "Vexlo/Core/GrowthStrategy.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace Vexlo::Core {

class CCharString;

// Carries elements over with one bytewise copy; only for plain data.
template <typename T>
struct TMemoryCopier {
  static_assert(std::is_trivially_copyable_v<T>, "TMemoryCopier needs plain data");
  static void Copy(T* to, const T* from, int count) {
    if (count > 0) std::memcpy(to, from, sizeof(T) * static_cast<size_t>(count));
  }
};

// Carries elements over with the element type's assignment, one at a time.
template <typename T>
struct TEqualOperatorCopier {
  static void Copy(T* to, const T* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
};

template <typename T, typename G = CStepGrowthStrategy>
class TNCDynamicVector {
 public:
  // count elements, all constructed (plain numbers start at zero).
  explicit TNCDynamicVector(int count = 0)
      : data_(count > 0 ? new T[count]() : nullptr),
        size_(std::max(count, 0)),
        capacity_(size_) {}

  TNCDynamicVector(const TNCDynamicVector&) = delete;
  TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

  virtual ~TNCDynamicVector() {
    delete[] data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

  // Sets the size; the array is replaced only when the strategy asks for
  // more room, or for less room and shrink is true. A replaced array holds
  // freshly default-constructed elements only.
  virtual void SetSize(int size, bool shrink = false) {
    if (size < 0) size = 0;
    const int capacity = CapacityFor(size, shrink);
    if (capacity != capacity_) {
      T* fresh = NewArray(capacity);
      delete[] data_;
      data_ = fresh;
      capacity_ = capacity;
    }
    size_ = size;
  }

  int GetSize() const { return size_; }
  int GetCapacity() const { return capacity_; }
  T* GetData() { return data_; }
  const T* GetData() const { return data_; }
  T& operator[](int index) { return data_[index]; }
  const T& operator[](int index) const { return data_[index]; }
  const G& GetGrowthStrategy() const { return growth_; }

 protected:
  // The capacity the array must have for size: the current one unless the
  // strategy asks for more, or for less while shrinking is allowed.
  int CapacityFor(int size, bool shrink) const {
    const int capacity = growth_.NewCapacity(capacity_, size);
    if (capacity > capacity_ || (capacity < capacity_ && shrink)) return capacity;
    return capacity_;
  }

  static T* NewArray(int capacity) { return capacity > 0 ? new T[capacity] : nullptr; }

  T* data_;
  int size_;
  int capacity_;
  [[no_unique_address]] G growth_;

 private:
  // The string manages its buffer directly to adopt and hand out arrays.
  friend class CCharString;
};

template <typename T, typename G = CStepGrowthStrategy,
          template <typename> class C = TEqualOperatorCopier>
class TDynamicVector : public TNCDynamicVector<T, G> {
  using Base = TNCDynamicVector<T, G>;

 public:
  explicit TDynamicVector(int count = 0) : Base(count) {}

  // count elements, element i assigned from initial[i] when initial is given.
  TDynamicVector(int count, const T* initial) : Base(count) {
    if (initial) C<T>::Copy(this->data_, initial, this->size_);
  }

  // Exactly the other's size as capacity, whatever its spare room.
  TDynamicVector(const TDynamicVector& other) : Base(other.size_) {
    C<T>::Copy(this->data_, other.data_, other.size_);
  }

  TDynamicVector& operator=(const TDynamicVector& other) {
    AssignFrom(other, false);
    return *this;
  }

  // Takes the other's size and elements; the old elements are not carried
  // over when the array is replaced, since they are overwritten anyway.
  void AssignFrom(const TDynamicVector& other, bool shrink) {
    if (&other == this) return;
    Base::SetSize(other.size_, shrink);
    C<T>::Copy(this->data_, other.data_, this->size_);
  }

  // As the base, but a replaced array starts with the first
  // min(old size, new capacity) elements of the old one.
  void SetSize(int size, bool shrink = false) override {
    if (size < 0) size = 0;
    const int capacity = this->CapacityFor(size, shrink);
    if (capacity != this->capacity_) {
      std::unique_ptr<T[]> fresh(Base::NewArray(capacity));
      C<T>::Copy(fresh.get(), this->data_, std::min(this->size_, capacity));
      delete[] this->data_;
      this->data_ = fresh.release();
      this->capacity_ = capacity;
    }
    this->size_ = size;
  }
};

}  // namespace Vexlo::Core
