#pragma once
// A DSP object's output values (a value vector) seen as the vector of
// objects that the output factories are built from. Object kinds pass
// their references through; texts are held in the view, which lives for
// the factories' construction only.

#include <vector>

#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Containers/IVector.h"

namespace Vexlo::Audio::Plugin {

template <class T>
class TValueVectorView;

template <class X>
class TValueVectorView<const X&> : public Containers::IConstVector<const X&> {
 public:
  explicit TValueVectorView(const Containers::IConstValueVector<const X&>& values)
      : values_(values) {}
  int GetCount() const override { return values_.GetCount(); }
  const X& GetItem(int index) const override { return values_.GetValue(index); }

 private:
  const Containers::IConstValueVector<const X&>& values_;
};

template <>
class TValueVectorView<const char*> : public Containers::IConstVector<const char*> {
 public:
  explicit TValueVectorView(const Containers::IConstValueVector<const char*>& values) {
    texts_.reserve(static_cast<size_t>(values.GetCount()));
    for (int i = 0; i < values.GetCount(); ++i) texts_.push_back(values.GetValue(i));
  }
  int GetCount() const override { return static_cast<int>(texts_.size()); }
  const char* const& GetItem(int index) const override { return texts_[index]; }

 private:
  std::vector<const char*> texts_;
};

template <class T>
TValueVectorView(const Containers::IConstValueVector<T>&) -> TValueVectorView<T>;

}  // namespace Vexlo::Audio::Plugin
