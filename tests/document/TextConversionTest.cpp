/*
 * Fixes how text moves between UTF-16, code page 932, UTF-8 and file system paths, mostly against
 * literal bytes so that two matching mistakes cannot cancel out. The strict encoders stop at the
 * first character the code page lacks and keep the part before it. The decoders and the
 * question-mark encoder put in a substitute and go on. Paths follow a stricter rule: their bytes
 * must survive the way to UTF-16 and back even when they are not valid UTF-8.
 */
#include "document/TextConversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct EncodeCase {
    std::u16string text;
    std::string bytes;
};

TEST(Cp932, EncodesTheCodePageIncludingItsExtensions)
{
    // Wave dash and full-width tilde share the bytes 81 60, so encoding is not reversible for
    // both; the decoding test expects the tilde back.
    const EncodeCase cases[] = {
        {u"abc", "abc"},
        {u"地震波形", "\x92\x6E\x90\x6B\x94\x67\x8C\x60"},
        {u"\\", "\x5C"},
        {u"\uFF5E", "\x81\x60"},  // full-width tilde
        {u"\u301C", "\x81\x60"},  // wave dash
        {u"\u2460", "\x87\x40"},  // circled digit one (NEC extension)
        {u"\uFF71", "\xB1"},      // half-width katakana
        {u"", ""},
    };
    for (const EncodeCase& c : cases) {
        const auto bytes = torva::Utf16ToCp932(c.text);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.bytes);
    }
}

TEST(Cp932, ReportsTheFirstUnencodableCharacter)
{
    // Positions count UTF-16 units, not bytes or characters. An emoji is two units, and the
    // position is that of its first.
    const std::pair<std::u16string, std::size_t> cases[] = {
        {u"\u00E9", 0},
        {u"ab\u00E9cd", 2},
        {u"a\U0001F600", 1},
        {std::u16string(u"x") + char16_t(0xD800) + u"y", 1},  // unpaired surrogate
    };
    for (const auto& [text, at] : cases) {
        const torva::Cp932Result r = torva::Utf16ToCp932Checked(text);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failedAt, at);
        // The bytes hold exactly the text before the failure: "ab" for a failure at 2, nothing for
        // one at 0.
        EXPECT_EQ(r.bytes, torva::Utf16ToCp932(text.substr(0, at)).value());
        EXPECT_FALSE(torva::Utf16ToCp932(text).has_value());
    }
}

TEST(Cp932, DecodesAndReplacesInvalidBytes)
{
    // Starts as true to show that a clean input resets the flag.
    bool invalid = true;
    EXPECT_EQ(torva::Cp932ToUtf16("\x92\x6E\x90\x6B,0.01", &invalid), u"地震,0.01");
    EXPECT_FALSE(invalid);
    // The flag pointer may be left out.
    EXPECT_EQ(torva::Cp932ToUtf16("\x87\x40\x81\x60"), u"\u2460\uFF5E");
    // The literal is split because "\x80b" would be read as a single hex escape. Only the bad byte
    // is replaced; the b after it survives.
    EXPECT_EQ(torva::Cp932ToUtf16("a\x80" "b", &invalid), u"a\uFFFDb");
    EXPECT_TRUE(invalid);
    EXPECT_EQ(torva::Cp932ToUtf16("a\x82", &invalid), u"a\uFFFD");  // lead byte cut off
    EXPECT_TRUE(invalid);
}

TEST(Cp932, ByteCount)
{
    // A character without a code counts as one byte, the length of a question mark, even when it
    // takes two UTF-16 units like the emoji.
    const std::pair<std::u16string, std::size_t> cases[] = {
        {u"", 0}, {u"abc", 3}, {u"ｱｲ", 2}, {u"地震", 4}, {u"a地1", 4}, {u"\u00E9", 1}, {u"\U0001F600", 1},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(torva::Cp932ByteCount(text), count);
}

TEST(WideToMultiByte, ReturnsErrorNumberAndKeepsTheConvertedPart)
{
    // Old content, to show that the output is replaced and not extended.
    std::string out = "old";
    EXPECT_EQ(WideToMultiByte(u"波形1", out), 0);
    EXPECT_EQ(out, "\x94\x67\x8C\x60" "1");
    // Conversion stops at the é, so the B is not reached although it could be encoded.
    EXPECT_EQ(WideToMultiByte(u"A\u00E9B", out), EILSEQ);
    EXPECT_EQ(out, "A");
    // The explicit length 5 carries the null character into the string; without it the literal
    // would already end after "ab".
    EXPECT_EQ(WideToMultiByte(std::u16string(u"ab\0cd", 5), out), 0);  // ends at the terminator
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(CStringToStdString(u"名前", out), 0);
    EXPECT_EQ(out, "\x96\xBC\x91\x4F");
}

TEST(Utf8, RoundTripAndReplacement)
{
    const std::u16string text = u"a地\U0001F600é";
    EXPECT_EQ(torva::Utf16ToUtf8(text), "a\xE5\x9C\xB0\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_EQ(torva::Utf8ToUtf16(torva::Utf16ToUtf8(text)), text);
    // A lone surrogate has no UTF-8 form and becomes the three bytes of U+FFFD.
    EXPECT_EQ(torva::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    // In these inputs each bad byte gives its own U+FFFD: two for the over-long form, three for
    // the surrogate.
    const std::pair<std::string, std::u16string> malformed[] = {
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},                 // cut off
        {"\xC0\xAF", u"\uFFFD\uFFFD"},       // over-long
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    };
    for (const auto& [bytes, expected] : malformed)
        EXPECT_EQ(torva::Utf8ToUtf16(bytes), expected);
}

TEST(FsPath, JapaneseNamesAreUtf8OnDisk)
{
    const std::filesystem::path dir = std::filesystem::path(TORVA_BINARY_DIR) / "test_fs_path";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::u16string name = torva::FromFsPath(dir) + u"/地震波形.csv";
    std::ofstream(torva::ToFsPath(name)) << "x";
    // The name is spelled in bytes, so the check does not depend on the conversion being tested.
    ASSERT_TRUE(std::filesystem::exists(dir / "\xE5\x9C\xB0\xE9\x9C\x87\xE6\xB3\xA2\xE5\xBD\xA2.csv"));
    EXPECT_EQ(torva::FromFsPath(torva::ToFsPath(name)), name);
    std::filesystem::remove_all(dir);
}

}  // namespace

TEST(TextConversion, FileNamesThatAreNotUtf8KeepTheirBytes)
{
    const std::string names[] = {
        "/tmp/\x83\x65\x83\x58\x83\x67.csv",  // code page 932
        "/tmp/\xff\xfe/\xc3(\xed\xa0\x80",     // bytes that begin no valid sequence
        "/tmp/\xe5\x9c\xb0\xf0\x9f\x98\x80",  // valid UTF-8 is kept as it is
    };
    for (const std::string& name : names) {
        const std::u16string text = torva::FromFsPath(std::filesystem::path(name));
        // The native string is compared, because it holds the bytes the system call receives.
        EXPECT_EQ(torva::ToFsPath(text).native(), name);
    }
    EXPECT_EQ(torva::FromFsPath(std::filesystem::path(names[2])), u"/tmp/地\U0001F600");
    // FromFsPath keeps foreign bytes in a reversible form that is not readable; PathForDisplay
    // reads them as code page 932 for showing.
    EXPECT_EQ(torva::PathForDisplay(torva::FromFsPath(std::filesystem::path(names[0]))), u"/tmp/テスト.csv");
    EXPECT_EQ(torva::PathForDisplay(u"/tmp/地図.csv"), u"/tmp/地図.csv");
    // A UTF-8 folder above a code page 932 name: each part is read in its own encoding.
    const std::string mixed = "/\xe5\x9c\xb0/\x83\x65.csv";
    EXPECT_EQ(torva::PathForDisplay(torva::FromFsPath(std::filesystem::path(mixed))), u"/地/テ.csv");
}

TEST(TextConversion, CharactersOutsideCodePage932BecomeQuestionMarks)
{
    EXPECT_EQ(torva::Utf16ToCp932OrQuestionMark(u"a地"), "a\x92\x6e");
    // A surrogate pair gives one question mark, not two, and so does the unpaired surrogate at the
    // end.
    EXPECT_EQ(torva::Utf16ToCp932OrQuestionMark(u"é\U0001F600b\xD800"), "??b?");
    EXPECT_EQ(torva::Utf16ToCp932OrQuestionMark(u""), "");
}
