/*
 * Carries number texts between Qt strings and the library's UTF-16 functions; the integer reader
 * alone does its own parsing.
 */
#include "shell/ShellText.h"

#include <algorithm>
#include <limits>

#include "document/NumberText.h"
#include "document/TextConversion.h"
#include "shell/UiServices.h"

namespace torva {

QString FixedText(double value, int decimals)
{
    return ToQString(FormatFixed(value, std::clamp(decimals, 0, 100)));
}

double LeadingDouble(const QString& text) { return CStringToDouble(ToU16(text)); }

int LeadingInt(const QString& text)
{
    qsizetype i = 0;
    // Blank and the control characters from tab to carriage return.
    auto isSpace = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Past 2^40 further digits are read but not added, so the value cannot overflow, and it is
        // already far outside the int range. "-99999999999999" therefore ends as -2147483648 after
        // the clamp.
        if (value < (1LL << 40))
            value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int MultiByteLength(const QString& text) { return static_cast<int>(Cp932ByteCount(ToU16(text))); }

namespace {

std::u16string_view View(const QString& text)
{
    // The view borrows the string's buffer, so it may be used only while the string lives
    // unchanged.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

// The char16_t argument selects the library's overload, not this function again; the wrappers
// below do the same with a string view.
QChar AsciiNumberChar(QChar c) { return QChar(AsciiNumberChar(c.unicode())); }

QString NormalizeNumberText(const QString& text) { return ToQString(NormalizeNumberText(View(text))); }

bool ReadNumberText(const QString& text, double& value) { return ReadNumberText(View(text), value); }

bool ReadNormalizedNumberText(const QString& normalized, double& value)
{
    return ReadNormalizedNumberText(View(normalized), value);
}

}  // namespace torva
