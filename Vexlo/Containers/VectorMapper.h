#pragma once
// A vector whose items are picked one by one from other vectors: item i is
// element `index` of the vector that map entry i points at. Routing code
// re-points the entries every block; sizing the mapper is left to set-up, so
// re-pointing never allocates.

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/Array.h"

namespace Vexlo::Containers {

template <class I>
class TVectorMapper : public virtual IVector<I>, public virtual ICount
{
public:
    struct CDataMapItem
    {
        IVector<I>* vector = nullptr;
        int index = 0;
    };

    TVectorMapper() = default;
    TVectorMapper(const TVectorMapper& other) { CopyFrom(other); }
    TVectorMapper& operator=(const TVectorMapper& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    int GetCount() const override { return items_.GetSize(); }
    // Grows the storage only when the count exceeds what was ever allocated;
    // new entries point nowhere until they are set.
    void SetCount(int count) override { items_.SetSize(count); }

    void SetItem(int item, IVector<I>* vector, int index) { items_[item] = CDataMapItem{vector, index}; }
    const CDataMapItem& GetMapItem(int item) const { return items_[item]; }

    const I& GetItem(int item) const override
    {
        const CDataMapItem& entry = items_[item];
        return static_cast<const IVector<I>*>(entry.vector)->GetItem(entry.index);
    }

    I& GetItem(int item) override
    {
        const CDataMapItem& entry = items_[item];
        return entry.vector->GetItem(entry.index);
    }

private:
    void CopyFrom(const TVectorMapper& other)
    {
        items_.SetSize(other.GetCount());
        for (int i = 0; i < other.GetCount(); ++i)
            items_[i] = other.items_[i];
    }

    Core::Array<CDataMapItem> items_;
};

} // namespace Vexlo::Containers
