#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace tavik::foundation {

// Sorts items[low..high] in place, ascending by compare(a, b), which returns a negative number
// when a comes before b, 0 when they are equal and a positive number when a comes after.
// Items is any random-access container with size() and operator[] (QList, std::vector, ...).
// The range is clamped to the container, so bad bounds sort what lies inside it.
//
// Partition: the pivot is the item at low; i rises while the pivot compares greater than or
// equal to items[i], j falls while the pivot compares less than items[j], and the two swap while
// i < j; finally the pivot swaps with items[j], the split point. The smaller side is sorted by
// recursion and the larger one by the loop, so the depth stays logarithmic even when many keys
// are equal.
template <class Items, class Compare>
void QuickSort(Items& items, qsizetype low, qsizetype high, Compare compare)
{
    const qsizetype size = static_cast<qsizetype>(items.size());
    low = std::max<qsizetype>(low, 0);
    high = std::min<qsizetype>(high, size - 1);
    while (low < high) {
        qsizetype i = low;
        qsizetype j = high;
        {
            const auto& pivot = items[low]; // stays at low until the final swap
            while (i < j) {
                while (i <= high && compare(pivot, items[i]) >= 0)
                    ++i;
                while (j >= low && compare(pivot, items[j]) < 0)
                    --j;
                if (i < j) {
                    using std::swap;
                    swap(items[i], items[j]);
                }
            }
        }
        if (j != low) {
            using std::swap;
            swap(items[low], items[j]);
        }
        if (j - low < high - j) {
            QuickSort(items, low, j - 1, compare);
            low = j + 1;
        } else {
            QuickSort(items, j + 1, high, compare);
            high = j - 1;
        }
    }
}

// The same over objects that compare themselves: a.Compare(b).
template <class Items>
void QuickSort(Items& items, qsizetype low, qsizetype high)
{
    QuickSort(items, low, high, [](const auto& a, const auto& b) { return a.Compare(b); });
}

} // namespace tavik::foundation
