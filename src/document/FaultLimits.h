#pragma once
// The most faults and segments the program holds. A retrieval refuses a service answer beyond them
// and stops once its segments pass the total; a project file beyond them is refused as damaged, so
// no list of a fault is sized or walked over a count that no retrieval can produce.
#include <cstddef>

namespace torva {

// The most faults one search answer (and so one retrieval and one project) may hold.
inline constexpr std::size_t kMaxSearchFaults = 1000;
// The most segments one fault's geometry answer may hold.
inline constexpr std::size_t kMaxFaultSegments = 500;
// The most segments one retrieval may gather over all its faults.
inline constexpr int kMaxRetrievalSegments = 5000;

}  // namespace torva
