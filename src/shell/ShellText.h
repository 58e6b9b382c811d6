#pragma once
// Number texts of the user interface, independent of the user's locale: a decimal point is always
// ".", there are no group separators, and reading takes the leading number of a text.
#include <QString>

namespace torva {

// The value in fixed-point notation with the number of decimals ("%.*f" in the C locale).
// A negative count formats with none.
QString FormatFixed(double value, int decimals);
// "%d".
QString FormatInt(long long value);
// The leading decimal number of the text (white space skipped; sign, fraction, exponent);
// 0.0 when the text does not begin with one.
double LeadingDouble(const QString& text);
// The leading decimal integer of the text (white space skipped, optional sign), saturated to the
// 32-bit range; 0 when there is none.
int LeadingInt(const QString& text);
// The length of the text in bytes in the Japanese multibyte code page (932); a character that the
// code page lacks counts as one byte (it is written as '?').
int MultiByteLength(const QString& text);

}  // namespace torva
