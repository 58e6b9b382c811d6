#pragma once
// The common utilities in one include: texts and numbers, encodings, program folder and caption,
// folder deletion; and the two list helpers that the document, the core and the painters share.
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "document/FolderDeletion.h"
#include "document/NumberText.h"
#include "document/ProgramInfo.h"
#include "document/TextConversion.h"

namespace torva {

// True when the 0-based index names an element of the list (a vector, an array, anything with
// size()); a negative index never does.
template <class List, std::integral Index>
constexpr bool InRange(const List& list, Index index)
{
    if constexpr (std::is_signed_v<Index>) {
        if (index < 0) {
            return false;
        }
    }
    return static_cast<std::size_t>(index) < list.size();
}

// The largest value of the list, 0.0 when it is empty. The first value starts and only a strictly
// greater one replaces it, so a NaN never replaces a number (and a leading NaN stays).
inline double LargestOrZero(const std::vector<double>& values)
{
    if (values.empty()) {
        return 0.0;
    }
    double largest = values.front();
    for (double v : values) {
        if (v > largest) {
            largest = v;
        }
    }
    return largest;
}

}  // namespace torva
