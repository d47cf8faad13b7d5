#pragma once

#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/Converters.h"

namespace Vexlo::Containers {

namespace AdapterSource {

// The sources a view can show: object vectors (GetItem), value vectors
// (GetValue) and plain arrays (indexing). The count and the element are read
// from the source at each access, so a view follows a source that grows or
// reallocates.
template <class V>
int Count(const V& source)
{
    if constexpr (requires { source.GetCount(); })
        return source.GetCount();
    else
        return source.GetSize();
}

template <class V>
decltype(auto) Item(V& source, int index)
{
    if constexpr (requires { source.GetItem(index); })
        return source.GetItem(index);
    else if constexpr (requires { source.GetValue(index); })
        return source.GetValue(index);
    else
        return source[index];
}

} // namespace AdapterSource

// A window of count elements of another vector, starting at offset. A count
// of -1 shows the whole source (always with offset 0) and follows it as it
// grows. The source is not owned and must outlive the view.
template <class T, class I, class V, class C = Core::TIdentityConverter<T, I>>
class TConstVectorAdapter : public virtual IConstVector<I>
{
public:
    // The empty view, for the elements of vectors of views.
    TConstVectorAdapter() = default;
    TConstVectorAdapter(const V* source, int offset, int count)
        : offset_(offset), count_(count), source_(source) {}

    int GetCount() const override
    {
        return count_ == -1 ? AdapterSource::Count(*source_) : count_;
    }

    const I& GetItem(int index) const override
    {
        return C::Convert(AdapterSource::Item(*source_, offset_ + index));
    }

private:
    int offset_ = 0;
    int count_ = 0;
    const V* source_ = nullptr;
};

template <class T, class I, class V, class C = Core::TIdentityConverter<T, I>>
class TVectorAdapter : public virtual IVector<I>
{
public:
    TVectorAdapter() = default;
    TVectorAdapter(V* source, int offset, int count)
        : offset_(offset), count_(count), source_(source) {}

    int GetCount() const override
    {
        return count_ == -1 ? AdapterSource::Count(*source_) : count_;
    }

    const I& GetItem(int index) const override
    {
        const V& source = *source_;
        return C::Convert(AdapterSource::Item(source, offset_ + index));
    }

    I& GetItem(int index) override
    {
        return C::Convert(AdapterSource::Item(*source_, offset_ + index));
    }

private:
    int offset_ = 0;
    int count_ = 0;
    V* source_ = nullptr;
};

template <class T, class V, class C = Core::TValueIdentityConverter<T>>
class TConstValueVectorAdapter : public virtual IConstValueVector<T>
{
public:
    TConstValueVectorAdapter() = default;
    TConstValueVectorAdapter(const V* source, int offset, int count)
        : offset_(offset), count_(count), source_(source) {}

    int GetCount() const override
    {
        return count_ == -1 ? AdapterSource::Count(*source_) : count_;
    }

    T GetValue(int index) const override
    {
        return C::Convert(AdapterSource::Item(*source_, offset_ + index));
    }

private:
    int offset_ = 0;
    int count_ = 0;
    const V* source_ = nullptr;
};

} // namespace Vexlo::Containers
