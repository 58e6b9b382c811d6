/*
 * Turns numbers into text and text into numbers without consulting a locale, and rounds values to
 * whole numbers. Both ScanDouble overloads run one template, which finds the extent of a number
 * itself and leaves the digits to std::from_chars. User input takes a longer path:
 * NormalizeNumberText maps it to ASCII, then ReadNormalizedNumberText accepts it only if the scan
 * uses up the whole text and the result is finite. The functions share no state, and the reading
 * functions write their output arguments only on success.
 */
#include "document/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "document/Types.h"

namespace torva {
namespace {

template <class Ch>
bool IsSpace(Ch c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <class Ch>
bool IsDigit(Ch c)
{
    return c >= '0' && c <= '9';
}

// Gives '\0' for anything outside ASCII, so a wide character can't be cut down to a byte that
// happens to match a letter.
template <class Ch>
char Lower(Ch c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    if (c > 0 && c < 0x80)
        return static_cast<char>(c);
    return '\0';
}

// True when text[i..] begins with the lower-case ASCII word, in any letter case.
template <class Ch>
bool MatchWord(std::basic_string_view<Ch> text, std::size_t i, std::string_view word)
{
    // The subtraction is unsigned, so i must not exceed text.size(); ScanDoubleImpl ensures this
    // by clamping its start position.
    if (text.size() - i < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (Lower(text[i + k]) != word[k])
            return false;
    return true;
}

// Decides between overflow and underflow for a decimal text that from_chars found out of range:
// the decimal exponent of its first significant digit, plus the written exponent, tells.
bool IsOverflow(std::string_view t)
{
    std::size_t i = 0;
    long long intDigits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
        ++intDigits;
    }
    // For "123e-400" this is 2, and 2 - 400 is negative, so the number is too small; for
    // "0.001e400" it is -3, and 397 means too large.
    long long leading = 0;  // decimal exponent of the first significant digit
    bool found = false;
    for (std::size_t k = 0; k < i && !found; ++k)
        if (t[k] != '0') {
            leading = intDigits - 1 - static_cast<long long>(k);
            found = true;
        }
    if (i < t.size() && t[i] == '.') {
        ++i;
        for (long long k = 0; i < t.size() && IsDigit(t[i]); ++i, ++k)
            if (!found && t[i] != '0') {
                leading = -(k + 1);
                found = true;
            }
    }
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            negative = t[i++] == '-';
        // The cap keeps a very long run of exponent digits from overflowing the integer, and is
        // far beyond what a double can hold.
        for (; i < t.size() && IsDigit(t[i]); ++i)
            exponent = std::min<long long>(exponent * 10 + (t[i] - '0'), 1'000'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return found && leading + exponent > 0;
}

template <class Ch>
bool ScanDoubleImpl(std::basic_string_view<Ch> text, std::size_t& pos, double& value)
{
    std::size_t i = std::min(pos, text.size());
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    // The sign is taken here because from_chars rejects a leading "+"; it is applied at the end,
    // so infinity and zero get it too.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    const std::size_t start = i;
    std::size_t end = i;
    double magnitude = 0.0;
    // The short word is tested first and then extended, so "infin" reads as "inf" and leaves pos
    // at the second "i".
    if (MatchWord(text, i, "inf")) {
        end = i + (MatchWord(text, i, "infinity") ? 8 : 3);
        magnitude = std::numeric_limits<double>::infinity();
    } else if (MatchWord(text, i, "nan")) {
        end = i + 3;
        // A bracketed suffix counts only when it is closed: "nan(1)" is consumed whole, while
        // "nan(1" ends after "nan".
        if (end < text.size() && text[end] == '(') {
            std::size_t k = end + 1;
            while (k < text.size() && (IsDigit(text[k]) || Lower(text[k]) == '_' ||
                                       (Lower(text[k]) >= 'a' && Lower(text[k]) <= 'z')))
                ++k;
            if (k < text.size() && text[k] == ')')
                end = k + 1;
        }
        magnitude = std::numeric_limits<double>::quiet_NaN();
    } else {
        std::size_t k = i;
        std::size_t mantissaDigits = 0;
        while (k < text.size() && IsDigit(text[k])) {
            ++k;
            ++mantissaDigits;
        }
        if (k < text.size() && text[k] == '.') {
            ++k;
            while (k < text.size() && IsDigit(text[k])) {
                ++k;
                ++mantissaDigits;
            }
        }
        // Digits on either side of the point are enough, so "5." and ".5" pass, but "." or a lone
        // sign fails.
        if (mantissaDigits == 0)
            return false;
        end = k;
        // An exponent belongs to the number only if a digit follows; "2em" gives 2 with pos left
        // on the "e".
        if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
            std::size_t e = k + 1;
            if (e < text.size() && (text[e] == '+' || text[e] == '-'))
                ++e;
            if (e < text.size() && IsDigit(text[e])) {
                while (e < text.size() && IsDigit(text[e]))
                    ++e;
                end = e;
            }
        }
        // from_chars reads only char, so wide text is copied; the scan has admitted nothing but
        // ASCII here, so the cast loses nothing.
        std::string ascii;
        ascii.reserve(end - start);
        for (std::size_t c = start; c < end; ++c)
            ascii += static_cast<char>(text[c]);
        const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude,
                                               std::chars_format::general);
        // from_chars leaves magnitude unchanged when out of range and does not say in which
        // direction, so the text itself decides.
        if (ec == std::errc::result_out_of_range)
            magnitude = IsOverflow(ascii) ? std::numeric_limits<double>::infinity() : 0.0;
        else if (ec != std::errc() || ptr != ascii.data() + ascii.size())
            return false;
    }
    value = negative ? -magnitude : magnitude;
    pos = end;
    return true;
}

}  // namespace

std::string FormatFixedBytes(double value, int decimals)
{
    // The limit also bounds the length: the largest double has 309 integer digits, which with
    // sign, point and 100 decimals makes 411 characters, within the buffer.
    decimals = std::clamp(decimals, 0, 100);
    char buffer[512];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    return std::string(buffer, ptr);
}

std::u16string FormatFixed(double value, int decimals)
{
    const std::string ascii = FormatFixedBytes(value, decimals);
    return std::u16string(ascii.begin(), ascii.end());
}

bool ScanDouble(std::string_view text, std::size_t& pos, double& value)
{
    return ScanDoubleImpl(text, pos, value);
}

bool ScanDouble(std::u16string_view text, std::size_t& pos, double& value)
{
    return ScanDoubleImpl(text, pos, value);
}

char16_t AsciiNumberChar(char16_t c)
{
    // Full-width digits are contiguous, so 0xFF15 has offset 5 and becomes "5".
    if (c >= 0xFF10 && c <= 0xFF19)
        return static_cast<char16_t>(u'0' + (c - 0xFF10));
    switch (c) {
    case 0xFF0E: return u'.';
    case 0xFF0C: return u',';
    case 0xFF0B: return u'+';
    case 0xFF0D:  // full-width hyphen-minus
    case 0x2212:  // minus sign
    case 0x30FC:  // the long vowel mark that the kana input gives for the minus key
        return u'-';
    case 0xFF45: return u'e';
    case 0xFF25: return u'E';
    default: return c;
    }
}

namespace {

bool IsNumberBlank(char16_t c)
{
    return IsSpace(c) || c == 0x3000 || c == 0x00A0;
}

// AsciiNumberChar leaves quotes alone, so the full-width and curly forms must be listed here.
bool IsQuote(char16_t c)
{
    return c == u'"' || c == 0xFF02 || c == 0x201C || c == 0x201D || c == u'\'' || c == 0x2018 || c == 0x2019;
}

// The result views the caller's characters, which must outlive it.
std::u16string_view TrimNumberBlanks(std::u16string_view t)
{
    while (!t.empty() && IsNumberBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsNumberBlank(t.back()))
        t.remove_suffix(1);
    return t;
}

// [-+]?[0-9]{1,3}(,[0-9]{3})+(\.[0-9]*)?([eE][-+]?[0-9]+)? : a number grouped by thousands.
bool IsThousandsGrouped(std::u16string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    std::size_t lead = 0;
    // Counting up to four digits lets "1234,567" be told apart and rejected below.
    while (i < t.size() && IsDigit(t[i]) && lead < 4) {
        ++i;
        ++lead;
    }
    if (lead < 1 || lead > 3)
        return false;
    int groups = 0;
    while (i < t.size() && t[i] == u',') {
        for (std::size_t k = 1; k <= 3; ++k)
            if (i + k >= t.size() || !IsDigit(t[i + k]))
                return false;
        i += 4;
        ++groups;
    }
    // A digit left after the last group means it was too long, as in "1,2345".
    if (groups == 0 || (i < t.size() && IsDigit(t[i])))
        return false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        const std::size_t digits = i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        if (i == digits)
            return false;
    }
    return i == t.size();
}

}  // namespace

std::u16string NormalizeNumberText(std::u16string_view text)
{
    std::u16string ascii(text);
    for (char16_t& c : ascii)
        c = AsciiNumberChar(c);
    std::u16string_view t = TrimNumberBlanks(ascii);
    // The length test stops a single quote character from serving as both ends. Opening and
    // closing quotes need not be the same kind, and blanks inside them are trimmed too.
    if (t.size() >= 2 && IsQuote(t.front()) && IsQuote(t.back()))
        t = TrimNumberBlanks(t.substr(1, t.size() - 2));
    std::u16string out(t);
    // Commas in a badly grouped text stay, so "1,23" later stops the scan at the comma and is
    // refused instead of being read as 123.
    if (out.find(u',') != std::u16string::npos && IsThousandsGrouped(out))
        std::erase(out, u',');
    return out;
}

bool ReadNormalizedNumberText(std::u16string_view normalized, double& value)
{
    std::size_t pos = 0;
    double v = 0.0;
    if (normalized.empty() || !ScanDouble(normalized, pos, v) || pos != normalized.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadNumberText(std::u16string_view text, double& value)
{
    return ReadNormalizedNumberText(NormalizeNumberText(text), value);
}

}  // namespace torva

double RoundToInteger(double x)
{
    // Also turns negative zero into plain zero.
    if (x == 0.0)
        return 0.0;
    double whole = 0.0;
    if (x > 0.0) {
        double z = x + 0.5;
        // The lift matters only within 5e-14 of the integer: 1.49999999999998 gives 2, but
        // 1.4999999999 still gives 1.
        if (std::modf(z, &whole) > 0.999999999)
            z += 5e-14;
        return std::floor(z);
    }
    if (x > -0.5)
        return 0.0;
    // Mirrors the positive branch: for -2.7, a is 2.2 and the result -3. For -2.50000000000003, a
    // is just above 2, and the small subtraction brings the result to -2 instead of -3.
    double a = std::fabs(x + 0.5);
    if (std::modf(a, &whole) < 1e-9)
        a -= 5e-14;
    return std::floor(-a);
}

std::u16string DoubleToTextOrEmpty(double value)
{
    // The comparison is exact, so only the sentinel itself yields empty text.
    if (value == kNoValue)
        return {};
    return torva::FormatFixed(value, 6);
}

double CStringToDouble(const std::u16string& text)
{
    std::size_t pos = 0;
    double value = 0.0;
    // Text after the number is ignored, so "12abc" gives 12, and a caller can't tell "0" from text
    // without a number.
    return torva::ScanDouble(std::u16string_view(text), pos, value) ? value : 0.0;
}

std::u16string DoubleToCString(double value) { return torva::FormatFixed(value, 6); }
