#include "shell/ShellText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <iconv.h>

namespace torva {

QString FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString FormatInt(long long value) { return QString::number(value); }

namespace {

std::string Ascii(const QString& text)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        s += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f';
    return s;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double LeadingDouble(const QString& text)
{
    const std::string s = Ascii(text);
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    auto result = std::from_chars(s.data() + start, s.data() + i, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the C library gives ±HUGE_VAL or 0.
        const bool tiny = s.find_first_of("123456789", start) == std::string::npos ||
                          s.find("e-", start) != std::string::npos || s.find("E-", start) != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

int LeadingInt(const QString& text)
{
    const std::string s = Ascii(text);
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    while (i < s.size() && IsDigit(s[i])) {
        any = true;
        if (value < (1LL << 40))
            value = value * 10 + (s[i] - '0');
        ++i;
    }
    if (!any)
        return 0;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int MultiByteLength(const QString& text)
{
    if (text.isEmpty())
        return 0;
    int total = 0;
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return static_cast<int>(text.toUtf8().size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t unit[2] = {text[i].unicode(), 0};
        std::size_t inBytes = 2;
        if (QChar::isHighSurrogate(unit[0]) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            unit[1] = text[++i].unicode();
            inBytes = 4;
        }
        char out[8];
        char* in = reinterpret_cast<char*>(unit);
        char* o = out;
        std::size_t outBytes = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inBytes, &o, &outBytes) == static_cast<std::size_t>(-1))
            total += 1;
        else
            total += static_cast<int>(o - out);
    }
    iconv_close(cd);
    return total;
}

}  // namespace torva
