#pragma once

#include <algorithm>

namespace Vexlo::Audio::MIDI {

// A stable merge sort that works in place and never allocates, for sorting on
// the audio thread (std::stable_sort asks the heap for a buffer).
//
// Short runs are sorted by insertion and then merged level by level. A merge
// whose shorter half fits into the cache (a fixed array of CacheSize elements
// in the sort's own stack frame) goes through the cache; a larger one is cut
// in two at matching positions and the middle rotated, until the parts fit,
// so no merge ever needs more scratch room than the cache.
//
// Less(a, b) is true when a must go before b; elements that are not ordered
// either way keep their relative order. Elements move by assignment.
template <class T, class Less, int CacheSize>
class TStableInPlaceSort
{
public:
    // Runs this short are sorted by insertion alone.
    static constexpr int kRunLength = 16;

    static void Sort(T* items, int count, Less less)
    {
        if (!items || count < 2)
            return;
        if (count <= kRunLength) {
            InsertionSort(items, count, less);
            return;
        }
        T cache[CacheSize];
        for (int start = 0; start < count; start += kRunLength)
            InsertionSort(items + start, std::min(kRunLength, count - start), less);
        for (int width = kRunLength; width < count; width *= 2) {
            for (int start = 0; start + width < count; start += 2 * width)
                Merge(items + start, width, std::min(width, count - start - width), cache, less);
        }
    }

    static void InsertionSort(T* items, int count, Less& less)
    {
        for (int i = 1; i < count; ++i) {
            if (!less(items[i], items[i - 1]))
                continue;
            T moving = items[i];
            int j = i;
            do {
                items[j] = items[j - 1];
                --j;
            } while (j > 0 && less(moving, items[j - 1]));
            items[j] = moving;
        }
    }

private:
    // Merges the sorted ranges [items, items + countA) and
    // [items + countA, items + countA + countB).
    static void Merge(T* items, int countA, int countB, T* cache, Less& less)
    {
        for (;;) {
            if (countA <= 0 || countB <= 0)
                return;
            T* b = items + countA;
            if (!less(b[0], b[-1]))
                return; // already in order
            // Elements of A not later than B's first, and elements of B not
            // earlier than A's last, are already where they belong.
            T* firstMoved = std::upper_bound(items, b, b[0], less);
            T* lastMoved = std::lower_bound(b, b + countB, b[-1], less);
            countA = static_cast<int>(b - firstMoved);
            countB = static_cast<int>(lastMoved - b);
            items = firstMoved;
            if (countA <= 0 || countB <= 0)
                return; // only when times cannot be ordered (not a number)
            // When all of B is earlier than A's first, a rotation is the merge.
            if (less(b[countB - 1], items[0])) {
                std::rotate(items, b, b + countB);
                return;
            }
            if (countA <= CacheSize) {
                MergeForwardThroughCache(items, countA, countB, cache, less);
                return;
            }
            if (countB <= CacheSize) {
                MergeBackwardThroughCache(items, countA, countB, cache, less);
                return;
            }
            // Cut the longer range in half and the other where the cut element
            // belongs; rotating the two middle parts leaves two independent
            // merges. Equal elements of A stay before those of B.
            T* cutA;
            T* cutB;
            if (countA >= countB) {
                cutA = items + countA / 2;
                cutB = std::lower_bound(b, b + countB, *cutA, less);
            } else {
                cutB = b + countB / 2;
                cutA = std::upper_bound(items, b, *cutB, less);
            }
            T* middle = std::rotate(cutA, b, cutB);
            const int leftA = static_cast<int>(cutA - items);
            const int leftB = static_cast<int>(cutB - b);
            Merge(items, leftA, leftB, cache, less);
            // The second merge continues in this frame, so the recursion only
            // ever goes as deep as the number of halvings.
            items = middle;
            countA -= leftA;
            countB -= leftB;
        }
    }

    static void MergeForwardThroughCache(T* items, int countA, int countB, T* cache, Less& less)
    {
        std::copy(items, items + countA, cache);
        const T* b = items + countA;
        const T* bEnd = b + countB;
        int fromCache = 0;
        T* out = items;
        while (fromCache < countA && b < bEnd) {
            if (less(*b, cache[fromCache]))
                *out++ = *b++;
            else
                *out++ = cache[fromCache++];
        }
        // What is left of B is already in place.
        std::copy(cache + fromCache, cache + countA, out);
    }

    static void MergeBackwardThroughCache(T* items, int countA, int countB, T* cache, Less& less)
    {
        std::copy(items + countA, items + countA + countB, cache);
        int a = countA - 1;
        int fromCache = countB - 1;
        int out = countA + countB - 1;
        while (a >= 0 && fromCache >= 0) {
            if (less(cache[fromCache], items[a]))
                items[out--] = items[a--];
            else
                items[out--] = cache[fromCache--];
        }
        // What is left of A is already in place.
        while (fromCache >= 0)
            items[out--] = cache[fromCache--];
    }
};

} // namespace Vexlo::Audio::MIDI
