#pragma once
// Basic types and the missing-value sentinels shared by the whole program.
#include <cstdint>
#include <limits>
#include <string>

// A colour as red | green << 8 | blue << 16 (the layout stored in project files).
using COLORREF = std::uint32_t;

constexpr COLORREF MakeRgb(unsigned r, unsigned g, unsigned b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// No value given: an empty edit field or an empty number cell. Compared by exact equality.
inline constexpr double kNoValue = -9e32;
// A blank cell in a sample or spectrum column.
inline constexpr double kBlankCell = std::numeric_limits<double>::infinity();
// No value given in an integer field or integer cell.
inline constexpr std::int32_t kNoInteger = std::numeric_limits<std::int32_t>::min();
