#pragma once

#include "Vexlo/Containers/IConstValueIterator.h"

namespace Vexlo::Containers {

// Walks a hash map in place, in the map's own order, handing out what the
// converter C makes of each node. It must not outlive the map nor survive an
// insertion or a removal.
template <class M, class C, class T = const char*>
class TStdConstValueIterator : public virtual IConstValueIterator<T>
{
public:
    explicit TStdConstValueIterator(const M& map) : map_(&map), current_(map.end()) {}

    bool IsDone() const override { return !hasCurrent_; }
    void Close() override { hasCurrent_ = false; }

    void First() override
    {
        current_ = map_->begin();
        hasCurrent_ = current_ != map_->end();
    }

    void Next() override
    {
        if (!hasCurrent_)
            return;
        ++current_;
        hasCurrent_ = current_ != map_->end();
    }

    T GetValue() const override { return hasCurrent_ ? C::Convert(*current_) : T{}; }

private:
    const M* map_;
    typename M::const_iterator current_;
    bool hasCurrent_ = false;
};

namespace IteratorText {

// Texts of the maps are held as C texts or as string objects with a C text.
inline const char* Of(const char* text) { return text; }

template <class S>
    requires requires(const S& s) { s.GetString(); }
const char* Of(const S& text)
{
    return text.GetString();
}

} // namespace IteratorText

// Converters for walking the keys or the values of a map of texts.
struct CStdKeyTextConverter
{
    template <class Node>
    static const char* Convert(const Node& node) { return IteratorText::Of(node.first); }
};

struct CStdValueTextConverter
{
    template <class Node>
    static const char* Convert(const Node& node) { return IteratorText::Of(node.second); }
};

} // namespace Vexlo::Containers
