#pragma once
// Numbers to texts and back, independent of any locale ("." is always the decimal point),
// and the rounding used by the graph axes.
#include <cstddef>
#include <string>
#include <string_view>

namespace torva {

// Formats like printf "%.<decimals>f" (decimals 0 to 100): correctly rounded, "inf", "-inf", "nan".
std::string FormatFixedBytes(double value, int decimals);
std::u16string FormatFixed(double value, int decimals);

// Reads a decimal number at pos the way the C library's strtod does: leading white space
// (blank, tab, line feed, vertical tab, form feed, carriage return), an optional sign, digits with
// an optional decimal point and exponent, or "inf", "infinity", "nan" in any letter case. A result
// too large becomes +-infinity, one too small +-0. On success the value is stored, pos moves past
// the number and the result is true; otherwise nothing changes and the result is false.
bool ScanDouble(std::string_view text, std::size_t& pos, double& value);
bool ScanDouble(std::u16string_view text, std::size_t& pos, double& value);

}  // namespace torva

// The nearest integer as a double, halves rounded up (2.5 -> 3, -2.5 -> -2); a value of x + 0.5
// less than 1e-9 below an integer is lifted by 5e-14 first, so 0.49999999999997 gives 1.
double RoundToInteger(double x);
// "%.6f" of the value, or the empty text for the no-value sentinel -9e32.
std::u16string DoubleToTextOrEmpty(double value);
// The leading decimal number of the text (see torva::ScanDouble); 0.0 when it does not begin with one.
double CStringToDouble(const std::u16string& text);
// "%lf" of the value: six decimals.
std::u16string DoubleToCString(double value);
