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

// A number text as the input method or a spreadsheet may give it, in plain ASCII form: full-width
// digits, point, comma, plus and minus signs (also U+2212 and the long vowel mark) and exponent
// letters as ASCII; surrounding blanks (the ideographic space included) and one pair of surrounding
// quotes removed; thousands separators of a correctly grouped number ("1,234.5") dropped. Other
// texts come back trimmed, otherwise as given.
std::u16string NormalizeNumberText(std::u16string_view text);
// The text already normalised, read whole as a finite number; false for anything else, "nan",
// "inf" and numbers too large for a double included.
bool ReadNormalizedNumberText(std::u16string_view normalized, double& value);
// The text normalised as above and read whole as a finite number.
bool ReadNumberText(std::u16string_view text, double& value);
// A single full-width digit, point, comma, sign or exponent letter as its ASCII form; other
// characters unchanged.
char16_t AsciiNumberChar(char16_t c);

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
