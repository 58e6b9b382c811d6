#include "document/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale.h>
#include <string>

#include "document/Types.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct RoundCase {
    double x;
    double expected;
};

TEST(RoundToInteger, HalvesRoundUpAndNearHalvesAreNudged)
{
    // The results match the floor of x + 0.5, except that a sum a hair below a whole number counts
    // as that number: -2.6 gives -2.1 and then -3, while a sum 3e-14 short of 1 becomes 1. A
    // shortfall of 1e-7 is not lifted.
    const RoundCase cases[] = {
        {0.0, 0.0},
        {2.5, 3.0},
        {-2.5, -2.0},
        {-2.6, -3.0},
        {-3.5, -3.0},
        {-0.5, 0.0},
        {-0.3, 0.0},
        {1.4, 1.0},
        {-1.4, -1.0},
        {0.49999999999997, 1.0},   // x + 0.5 just below 1: lifted
        {2.49999999999997, 3.0},
        {0.4999999, 0.0},          // too far below the half to be lifted
        {-1.50000000000002, -1.0}, // x + 0.5 just below -1: lifted
        {-1.5000001, -2.0},
        {123456.5, 123457.0},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundToInteger(c.x), c.expected) << "x = " << c.x;
}

TEST(DoubleToTextOrEmpty, SentinelGivesEmptyTextByExactEquality)
{
    EXPECT_EQ(DoubleToTextOrEmpty(kNoValue), u"");
    EXPECT_EQ(DoubleToTextOrEmpty(1.5), u"1.500000");
    // The double next to the sentinel is an ordinary number and must give text.
    EXPECT_EQ(DoubleToTextOrEmpty(std::nextafter(kNoValue, 0.0)).empty(), false);
    EXPECT_EQ(DoubleToTextOrEmpty(-0.0000004), u"-0.000000");
}

TEST(DoubleToCString, SixDecimalsLikePrintf)
{
    const std::pair<double, std::u16string> cases[] = {
        {0.1, u"0.100000"},
        {-12.3456789, u"-12.345679"},
        {1e20, u"100000000000000000000.000000"},
        {0.0000005, u"0.000000"},  // the double lies just below the half
        {kInf, u"inf"},
        {-kInf, u"-inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DoubleToCString(value), text) << value;
    // snprintf supplies the reference text. The largest double needs 309 digits, a sign, a point
    // and six decimals, so 512 bytes are enough.
    char expected[512];
    std::snprintf(expected, sizeof expected, "%lf", kNoValue);
    const std::u16string sentinel = DoubleToCString(kNoValue);
    EXPECT_EQ(std::string(sentinel.begin(), sentinel.end()), expected);
}

TEST(CStringToDouble, LeadingNumberOrZero)
{
    // Leading white space is skipped, the longest valid number is taken and the rest is ignored.
    // An exponent without digits is dropped, so "2e+" gives 2, and hexadecimal is not read, so
    // "0x10" stops after the 0. Overflow gives a signed infinity and underflow gives 0.
    const std::pair<std::u16string, double> cases[] = {
        {u"12.5abc", 12.5},
        {u"", 0.0},
        {u"-", 0.0},
        {u"abc", 0.0},
        {u"  -3.25e2x", -325.0},
        {u"\t\n+7", 7.0},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u"1e", 1.0},
        {u"2e+", 2.0},
        {u"1,5", 1.0},
        {u"0x10", 0.0},
        {u"1e400", kInf},
        {u"-1e400", -kInf},
        {u"1e-400", 0.0},
        {u"Infinity", kInf},
        {u"-inf", -kInf},
        {u"１２", 0.0},  // full-width digits are not a number
        {u"3\u30004", 3.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(CStringToDouble(text), value) << std::string(text.begin(), text.end());
    // NaN compares unequal even to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(CStringToDouble(u"nan(1)")));
}

TEST(ScanDouble, ReadsSuccessiveFieldsAndLeavesPositionOnFailure)
{
    const std::string_view line = "0.01, -3.5e1,x";
    std::size_t pos = 0;
    double a = 0.0, b = 0.0, c = 42.0;
    ASSERT_TRUE(torva::ScanDouble(line, pos, a));
    EXPECT_EQ(a, 0.01);
    ASSERT_EQ(line[pos], ',');
    // The scan stops on the comma at index 4 and leaves skipping it to the caller; the blank after
    // it is skipped by the next scan.
    ++pos;
    ASSERT_TRUE(torva::ScanDouble(line, pos, b));
    EXPECT_EQ(b, -35.0);
    ++pos;
    // pos is now 13, at the x. A failed scan must change neither the position nor the output
    // variable.
    const std::size_t before = pos;
    EXPECT_FALSE(torva::ScanDouble(line, pos, c));
    EXPECT_EQ(pos, before);
    EXPECT_EQ(c, 42.0);
}

// Finds or builds a locale whose decimal point is a comma; builds it under the test's own folder
// when the system has none.
locale_t OpenCommaDecimalLocale()
{
    // newlocale returns a null handle for a name the system lacks, so the first one installed
    // wins. The caller has to free the result.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
        if (locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0)))
            return loc;
    const std::filesystem::path dir = std::filesystem::path(TORVA_BINARY_DIR) / "test_locales";
    std::filesystem::create_directories(dir);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (!std::filesystem::exists(dir / "de_DE.UTF-8") && std::system(command.c_str()) != 0)
        return static_cast<locale_t>(0);
    // LOCPATH makes newlocale search the test's folder; it is removed straight afterwards so that
    // later lookups do not use it.
    setenv("LOCPATH", dir.c_str(), 1);
    locale_t loc = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    unsetenv("LOCPATH");
    return loc;
}

TEST(NumberText, ConversionsIgnoreACommaDecimalLocale)
{
    locale_t comma = OpenCommaDecimalLocale();
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no comma-decimal locale available";
    // uselocale affects the calling thread only. Results are collected first and checked after the
    // old locale is back, since an ASSERT that returned early would leave the comma locale
    // current.
    const locale_t previous = uselocale(comma);
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::u16string parsed = DoubleToCString(CStringToDouble(u"1.5"));
    const std::u16string grid = DoubleToTextOrEmpty(-2.25);
    const double commaText = CStringToDouble(u"1,5");
    // The old locale has to be current again before the other is freed, because a locale in use
    // must not be freed.
    uselocale(previous);
    freelocale(comma);

    ASSERT_STREQ(probe, "1,5");  // the locale really is in effect
    EXPECT_EQ(parsed, u"1.500000");
    EXPECT_EQ(grid, u"-2.250000");
    EXPECT_EQ(commaText, 1.0);
}

// Number texts as the input method or a spreadsheet gives them, read by the one rule of every
// grid and field: what is normalised to what, and whether the whole text is a finite number.
TEST(NumberText, NormaliseAndReadTable)
{
    const struct {
        std::u16string text;
        std::u16string normalized;
        bool number;
        double value;
    } cases[] = {
        {u"12.5", u"12.5", true, 12.5},
        {u"  -3e2\t", u"-3e2", true, -300.0},
        {u"\u3000１２．５\u3000", u"12.5", true, 12.5},   // full-width digits and point, ideographic blanks
        {u"－１", u"-1", true, -1.0},                       // full-width minus
        {u"\u22122.5", u"-2.5", true, -2.5},                // minus sign
        {u"\u30FC4", u"-4", true, -4.0},                    // the long vowel mark of the kana minus key
        {u"＋１Ｅ３", u"+1E3", true, 1000.0},
        {u"\"1,234.5\"", u"1234.5", true, 1234.5},          // quoted by a spreadsheet, grouped
        {u"1,234,567", u"1234567", true, 1234567.0},
        {u"-1,000e1", u"-1000e1", true, -10000.0},
        {u"12,34", u"12,34", false, 0.0},                   // not grouped by thousands: kept, no number
        {u"1,2345", u"1,2345", false, 0.0},
        {u",123", u",123", false, 0.0},
        {u"1,234,", u"1,234,", false, 0.0},
        {u"abc", u"abc", false, 0.0},
        {u"12.5x", u"12.5x", false, 0.0},
        {u"", u"", false, 0.0},
        {u"   ", u"", false, 0.0},
        {u"1e999", u"1e999", false, 0.0},                   // no finite number
        {u"nan", u"nan", false, 0.0},
        {u"-inf", u"-inf", false, 0.0},
        {u"1 2", u"1 2", false, 0.0},
    };
    for (const auto& c : cases) {
        const std::string shown(c.normalized.begin(), c.normalized.end());
        EXPECT_EQ(torva::NormalizeNumberText(c.text), c.normalized) << shown;
        double value = -99.0;
        EXPECT_EQ(torva::ReadNumberText(c.text, value), c.number) << shown;
        EXPECT_EQ(value, c.number ? c.value : -99.0) << shown;  // a refused text leaves the value alone
    }
    EXPECT_EQ(torva::AsciiNumberChar(u'５'), u'5');
    EXPECT_EQ(torva::AsciiNumberChar(u'あ'), u'あ');
}

}  // namespace
