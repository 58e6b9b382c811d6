#pragma once
// Number texts of the user interface as Qt strings, independent of the user's locale: a decimal
// point is always ".", there are no group separators. Built on the library's conversions.
#include <QString>

namespace torva {

// The value in fixed-point notation with the number of decimals ("%.*f"); a negative count formats
// with none.
QString FixedText(double value, int decimals);
// The leading decimal number of the text; 0.0 when it does not begin with one.
double LeadingDouble(const QString& text);
// The leading decimal integer of the text (white space skipped, optional sign), saturated to the
// 32-bit range; 0 when there is none.
int LeadingInt(const QString& text);
// The length of the text in bytes in code page 932 (an unencodable character counts one).
int MultiByteLength(const QString& text);

// Qt forms of the number-text rule of document/NumberText.h (NormalizeNumberText,
// ReadNormalizedNumberText, ReadNumberText, AsciiNumberChar).
QString NormalizeNumberText(const QString& text);
bool ReadNumberText(const QString& text, double& value);
bool ReadNormalizedNumberText(const QString& normalized, double& value);
QChar AsciiNumberChar(QChar c);

}  // namespace torva
