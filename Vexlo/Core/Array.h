#pragma once
// A plain array reallocated to exact sizes, for buffers of numbers, pointers
// and events.
//
// With live-by-size on, only the first size elements are constructed; with it
// off, every allocated place is (buffers that reserve their room once and
// then reuse the elements). Destruction and reallocation destroy exactly the
// live elements. Indices are not checked.

#include <algorithm>
#include <memory>

namespace Vexlo::Core {

template <typename T>
class Array {
 public:
  // count elements, value-initialised (numbers and pointers are zero).
  explicit Array(int count = 0) { SetSize(count); }

  // Views hold pointers to the size and data fields, so an array stays put.
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  ~Array() {
    std::destroy_n(data_, LiveCount());
    Free(data_, allocated_);
  }

  // Sets the size; the array grows to exactly count places and never shrinks.
  // Places that become used are zero, except that with live-by-size off the
  // places already allocated keep their values.
  void SetSize(int count) {
    if (count < 0) count = 0;
    if (count == size_) return;
    if (count > allocated_) Reallocate(count);
    if (liveBySize_) {
      if (count > size_) {
        std::uninitialized_value_construct_n(data_ + size_, count - size_);
      } else {
        std::destroy_n(data_ + count, size_ - count);
      }
    }
    size_ = count;
  }

  // As SetSize, and every place from the old size up to count - 1 is fill.
  void Resize(int count, const T& fill) {
    const int oldSize = size_;
    SetSize(count);
    for (int i = oldSize; i < size_; ++i) data_[i] = fill;
  }

  // Replaces the array by one of exactly count places holding the first
  // min(count, live count) live elements; with live-by-size off the further
  // places are constructed too. A size beyond count is cut to count.
  // Returns the old live count.
  int Reallocate(int count) {
    if (count < 0) count = 0;
    const int oldLive = LiveCount();
    const int kept = std::min(count, oldLive);
    T* fresh = Allocate(count);
    try {
      if (kept > 0) std::uninitialized_copy_n(data_, kept, fresh);
      if (!liveBySize_) std::uninitialized_value_construct_n(fresh + kept, count - kept);
    } catch (...) {
      // uninitialized_* already destroyed what they had built.
      Free(fresh, count);
      throw;
    }
    std::destroy_n(data_, oldLive);
    Free(data_, allocated_);
    data_ = fresh;
    allocated_ = count;
    size_ = std::min(size_, count);
    return oldLive;
  }

  // Switching live-by-size off constructs the spare places, switching it on
  // destroys them, so the live count always matches what is constructed.
  void SetLiveBySize(bool liveBySize) {
    if (liveBySize == liveBySize_) return;
    if (liveBySize) {
      std::destroy_n(data_ + size_, allocated_ - size_);
    } else {
      std::uninitialized_value_construct_n(data_ + size_, allocated_ - size_);
    }
    liveBySize_ = liveBySize;
  }

  bool IsLiveBySize() const { return liveBySize_; }
  int GetSize() const { return size_; }
  int GetAllocated() const { return allocated_; }
  T* GetData() { return data_; }
  const T* GetData() const { return data_; }
  T& operator[](int index) { return data_[index]; }
  const T& operator[](int index) const { return data_[index]; }

  // For views that must follow the count and reallocations of the array.
  const int* GetSizeReference() const { return &size_; }
  T* const* GetDataReference() const { return &data_; }

 private:
  int LiveCount() const { return liveBySize_ ? size_ : allocated_; }

  static T* Allocate(int count) {
    return count > 0 ? std::allocator<T>().allocate(static_cast<size_t>(count)) : nullptr;
  }
  static void Free(T* data, int count) {
    if (data) std::allocator<T>().deallocate(data, static_cast<size_t>(count));
  }

  int allocated_ = 0;
  int size_ = 0;
  bool liveBySize_ = true;
  T* data_ = nullptr;
};

}  // namespace Vexlo::Core
