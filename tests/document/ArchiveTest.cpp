/*
 * Checks the archive's encoding byte by byte: fixed-width numbers, texts with growing length
 * prefixes, counted arrays and the graph settings block. An archive built on bytes loads and one
 * built without them stores, so a round trip takes the buffer of one and hands it to another.
 * Damaged input is judged by the cause in the exception, which tells running out of data from
 * using the wrong direction or exceeding the memory budget. The last cases cover that budget,
 * which is tied to the input's size and shared by all reads of one archive.
 */
#include "document/Archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
Bytes Stored(void (*write)(CArchive&))
{
    CArchive ar;
    write(ar);
    return ar.TakeBuffer();
}

Bytes StringBytes(const std::u16string& s)
{
    CArchive ar;
    ar.WriteString(s);
    return ar.TakeBuffer();
}

// Reports through consumed how far the reader got, which lets callers prove that it stopped at the
// end of the text and not merely that the text was right.
std::u16string ReadStringFrom(const Bytes& bytes, std::size_t* consumed = nullptr)
{
    CArchive ar(bytes);
    std::u16string s = ar.ReadString();
    if (consumed) *consumed = ar.GetPosition();
    return s;
}

// Turns the outcome into a value that can be compared: none when f returns normally, otherwise the
// cause. Exceptions of other types pass through and fail the test.
int CauseOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

}  // namespace

TEST(Archive, PrimitivesAreLittleEndianWithFixedWidths)
{
    const Bytes bytes = Stored([](CArchive& ar) {
        ar.WriteBool(true);
        ar.WriteBool(false);
        ar.WriteInt32(-2);
        ar.WriteUInt32(0x00FF3232u);
        ar.WriteCount(3);
        ar.WriteDouble(1.0);
    });
    // In little-endian order -2 is FE FF FF FF, and 1.0, whose bits are 3FF0000000000000, ends in
    // F0 3F. The widths add up to 1 + 1 + 4 + 4 + 4 + 8 = 22 bytes with no padding between them.
    const Bytes expected = {0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x32, 0x32, 0xFF, 0x00, 0x03, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(bytes, expected);

    CArchive ar(bytes);
    EXPECT_TRUE(ar.ReadBool());
    EXPECT_FALSE(ar.ReadBool());
    EXPECT_EQ(ar.ReadInt32(), -2);
    EXPECT_EQ(ar.ReadUInt32(), 0x00FF3232u);
    EXPECT_EQ(ar.ReadCount(0), 3u);
    EXPECT_EQ(ar.ReadDouble(), 1.0);
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(Archive, AnyNonZeroByteReadsAsTrue)
{
    // 0x80 and 0x02 have the lowest bit clear, so a reader that tested only that bit would fail
    // here.
    const Bytes bytes = {0x02, 0x80, 0xFF, 0x00};
    CArchive ar(bytes);
    EXPECT_TRUE(ar.ReadBool());
    EXPECT_TRUE(ar.ReadBool());
    EXPECT_TRUE(ar.ReadBool());
    EXPECT_FALSE(ar.ReadBool());
}

TEST(Archive, DoublesKeepEveryBit)
{
    const std::uint64_t patterns[] = {
        0x8000000000000000ull,                                     // -0.0
        std::bit_cast<std::uint64_t>(kBlankCell),                  // +inf
        std::bit_cast<std::uint64_t>(-kBlankCell),                 // -inf
        std::bit_cast<std::uint64_t>(kNoValue),                    // -9e32
        0x7FF8000000000001ull,                                     // quiet NaN with a payload
        0xFFF0000000000ABCull,                                     // signalling NaN, sign set
        0x0000000000000001ull,                                     // smallest subnormal
    };
    CArchive out;
    for (auto p : patterns) out.WriteDouble(std::bit_cast<double>(p));
    const Bytes bytes = out.TakeBuffer();
    ASSERT_EQ(bytes.size(), 8 * std::size(patterns));
    CArchive in(bytes);
    // Compared as integers, since a NaN is unequal to itself and -0.0 equals 0.0 as doubles. The
    // signalling NaN would come back with its quiet bit set if the value passed through arithmetic
    // on the way.
    for (auto p : patterns) EXPECT_EQ(std::bit_cast<std::uint64_t>(in.ReadDouble()), p);
}

TEST(Archive, StringLengthPrefixes)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // After the mark FF FE FF the length takes one byte up to 254; 0xFF there announces a 16-bit
    // length, and 0xFFFF in that place a 32-bit one. The 16-bit form ends at 0xFFFD, so 0xFFFE
    // already moves to 32 bits. Lengths count UTF-16 units, not bytes: 300 gives 2C 01 and 600
    // bytes of text.
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {1, {0xFF, 0xFE, 0xFF, 0x01}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::u16string text(c.length, u'\0');
        for (std::size_t i = 0; i < c.length; ++i) text[i] = static_cast<char16_t>(u'A' + i % 26);
        const Bytes bytes = StringBytes(text);
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        // An empty text has no first unit to look at; its buffer ends with the prefix.
        if (c.length > 0) {
            EXPECT_EQ(bytes[c.prefix.size()], 'A');
            EXPECT_EQ(bytes[c.prefix.size() + 1], 0x00);
        }
        std::size_t consumed = 0;
        EXPECT_EQ(ReadStringFrom(bytes, &consumed), text);
        EXPECT_EQ(consumed, bytes.size());
    }
}

TEST(Archive, TextKeepsUnpairedSurrogatesAndPlanesAboveTheBasic)
{
    // Holds a lone high surrogate, a lone low one, a proper pair and an embedded zero. A
    // conversion through UTF-8 could replace the lone halves, and a search for a terminator would
    // stop at the zero.
    const std::u16string text = {u'a', char16_t(0xD800), u'b', char16_t(0xDFFF), char16_t(0xD83D), char16_t(0xDE00),
                                 u'\0', char16_t(0xFFFF)};
    const Bytes bytes = StringBytes(text);
    EXPECT_EQ(bytes.size(), 4 + 2 * text.size());
    EXPECT_EQ(ReadStringFrom(bytes), text);
}

TEST(Archive, ReadsMarkedTextWithWideLengths)
{
    // 32-bit length below 0xFFFFFFFF
    Bytes wide32 = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'h', 0, 'i', 0};
    EXPECT_EQ(ReadStringFrom(wide32), u"hi");
    // 64-bit length after a 32-bit 0xFFFFFFFF
    Bytes wide64 = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                    0x03, 0, 0, 0, 0, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0};
    std::size_t consumed = 0;
    EXPECT_EQ(ReadStringFrom(wide64, &consumed), u"abc");
    EXPECT_EQ(consumed, wide64.size());
}

TEST(Archive, ReadsUnmarkedCodePage932Text)
{
    // "日本" in code page 932 is 93 FA 96 7B; a half-width katakana "ｱ" is B1.
    struct Case {
        const char* what;
        Bytes bytes;
        std::u16string text;
    };
    // Without the mark the length counts bytes: 5 bytes give three characters, because two of them
    // take two bytes each. The escapes widen as in marked text, but start at the first byte. The
    // mark itself is FF followed by the 16-bit value 0xFFFE, so that value cannot serve as a
    // 16-bit length here.
    const Case cases[] = {
        {"byte length", {0x05, 0x93, 0xFA, 0x96, 0x7B, 0xB1, 0x99}, u"日本ｱ"},
        {"empty", {0x00, 0x99}, u""},
        {"16-bit length", {0xFF, 0x02, 0x00, 'O', 'K', 0x99}, u"OK"},
        {"32-bit length", {0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 'x', 0x99}, u"x"},
        {"64-bit length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x82, 0xA0, 0x99},
         u"あ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t consumed = 0;
        EXPECT_EQ(ReadStringFrom(c.bytes, &consumed), c.text);
        EXPECT_EQ(consumed, c.bytes.size() - 1);  // the trailing 0x99 is not part of the string
    }
}

TEST(Archive, ShortOrDamagedInputFailsAtOnceWithEndOfFile)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The two giant lengths try the step from units to bytes: 2^62 units double to 2^63, the sign
    // bit of a signed 64-bit number, and 2^64 - 1 units wrap to 2^64 - 2 when doubled. Both still
    // have to end as endOfFile. The marked text of length 3 needs 6 bytes and has 4, while the
    // unmarked one of length 4 needs 4 and has 2.
    const Case cases[] = {
        {"nothing", {}},
        {"mark cut", {0xFF, 0xFE}},
        {"text shorter than length", {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0}},
        {"odd byte of a unit", {0xFF, 0xFE, 0xFF, 0x01, 'a'}},
        {"huge 64-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        {"largest 64-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF}},
        {"single-byte text cut", {0x04, 'a', 'b'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CauseOf([&] { ReadStringFrom(c.bytes); }), CArchiveException::endOfFile);
    }

    // A count larger than the remaining bytes can hold fails before anything is allocated.
    const Bytes count = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<double> doubles;
    EXPECT_EQ(CauseOf([&] { CArchive ar(count); ReadDoubleVector(ar, doubles); }), CArchiveException::endOfFile);
    std::vector<std::u16string> strings;
    EXPECT_EQ(CauseOf([&] { CArchive ar(count); ReadStringVector(ar, strings); }), CArchiveException::endOfFile);
    std::vector<std::vector<double>> nested;
    EXPECT_EQ(CauseOf([&] { CArchive ar(count); ReadDoubleVectors(ar, nested); }), CArchiveException::endOfFile);

    const Bytes shortNumbers = {0x01, 0x02, 0x03};
    // Three bytes fall one short of an int32 and five short of a double.
    EXPECT_EQ(CauseOf([&] { CArchive ar(shortNumbers); ar.ReadInt32(); }), CArchiveException::endOfFile);
    EXPECT_EQ(CauseOf([&] { CArchive ar(shortNumbers); ar.ReadDouble(); }), CArchiveException::endOfFile);
}

TEST(Archive, WrongDirectionIsRefused)
{
    const Bytes bytes = {0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(CauseOf([&] { CArchive ar(bytes); ar.WriteInt32(1); }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { CArchive ar(bytes); ar.WriteString(u"x"); }), CArchiveException::readOnly);
    // A default-built archive stores, so reading from it is refused for its direction and does not
    // count as reaching the end of the data.
    EXPECT_EQ(CauseOf([] { CArchive ar; ar.ReadInt32(); }), CArchiveException::writeOnly);
    EXPECT_EQ(CauseOf([] { CArchive ar; ar.ReadString(); }), CArchiveException::writeOnly);
}

TEST(Archive, ArraysCarryTheirCountThenTheElements)
{
    CArchive out;
    WriteBoolVector(out, {true, false, true});
    WriteIntVector(out, std::vector<std::int32_t>{-1, 7});
    WriteIntVector(out, std::vector<std::uint32_t>{0x00FF3232u});
    WriteDoubleVector(out, {});
    WriteStringVector(out, {u"A", u""});
    WriteDoubleVectors(out, {{2.0}, {}});
    const Bytes bytes = out.TakeBuffer();

    // An empty array is just its zero count. In the nested list the outer count 2 is followed by a
    // complete array for each element: count 1 with the bytes of 2.0, then count 0.
    const Bytes expected = {
        0x03, 0, 0, 0, 0x01, 0x00, 0x01,                                   // bools: one byte each
        0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0,              // int32
        0x01, 0, 0, 0, 0x32, 0x32, 0xFF, 0x00,                             // colours
        0x00, 0, 0, 0,                                                     // no doubles
        0x02, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x01, 'A', 0, 0xFF, 0xFE, 0xFF, 0x00,  // strings
        0x02, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0, 0, 0,  // nested
    };
    EXPECT_EQ(bytes, expected);

    CArchive in(bytes);
    std::vector<bool> flags;
    std::vector<std::int32_t> ints;
    std::vector<std::uint32_t> colours;
    // Starts with an element so that reading the empty array shows the old content being dropped.
    std::vector<double> doubles{9.0};
    std::vector<std::u16string> strings;
    std::vector<std::vector<double>> nested;
    ReadBoolVector(in, flags);
    ReadIntVector(in, ints);
    ReadIntVector(in, colours);
    ReadDoubleVector(in, doubles);
    ReadStringVector(in, strings);
    ReadDoubleVectors(in, nested);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(ints, (std::vector<std::int32_t>{-1, 7}));
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0x00FF3232u}));
    EXPECT_TRUE(doubles.empty());
    EXPECT_EQ(strings, (std::vector<std::u16string>{u"A", u""}));
    EXPECT_EQ(nested, (std::vector<std::vector<double>>{{2.0}, {}}));
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(Archive, GraphSettingsBlockIs224BytesInFieldOrder)
{
    GraphSettings s = MakeDefaultGraphSettings2();
    s.m_bAutoScale = 0;
    s.m_dTimeMin = -0.0;
    s.m_dFourierAmpPitch = kNoValue;
    s.m_clrFourierCurve = 0x00123456;
    // Gives each extra colour four equal bytes, 01 for the first up to 06 for the sixth, so a
    // colour out of place shows at once.
    for (int i = 0; i < 6; ++i) s.m_clrExtra[i] = 0x01010101u * static_cast<COLORREF>(i + 1);

    CArchive out;
    WriteGraphSettings(out, s);
    const Bytes bytes = out.TakeBuffer();
    ASSERT_EQ(bytes.size(), kGraphSettingsBytes);
    // m_bAutoScale, then m_dTimeMin (-0.0)
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}));
    // m_bSpecLogAxis sits after the six time-history doubles: offset 4 + 48
    EXPECT_EQ(bytes[52], 0x01);
    // m_dSpecPeriodMax of the second default set (5.0) at offset 56 + 8
    double periodMax = 0.0;
    std::memcpy(&periodMax, &bytes[64], 8);
    EXPECT_EQ(periodMax, 5.0);
    // the three curve colours start at 224 - 36; the last extra colour ends the block
    EXPECT_EQ(Bytes(bytes.begin() + 188, bytes.begin() + 192), (Bytes{0x32, 0x32, 0xFF, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 196, bytes.begin() + 200), (Bytes{0x56, 0x34, 0x12, 0x00}));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{6, 6, 6, 6}));

    CArchive in(bytes);
    GraphSettings back;
    ReadGraphSettings(in, back);
    // The comparison below would accept 0.0 in place of -0.0, so the sign is checked through the
    // bits.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.m_dTimeMin), 0x8000000000000000ull);
    EXPECT_EQ(back, s);

    // A cut block leaves the target as it was.
    CArchive cut(std::span<const std::uint8_t>(bytes.data(), bytes.size() - 1));
    GraphSettings untouched;
    EXPECT_EQ(CauseOf([&] { ReadGraphSettings(cut, untouched); }), CArchiveException::endOfFile);
    EXPECT_EQ(untouched, GraphSettings{});
}

// What a file may cost in memory is bounded by its size: a list of texts that take one byte each
// in the file (and a string object of 32 bytes each in memory) is refused before the list is
// allocated, while lists that cost at most a few times their bytes read (the empty spectra that
// a retrieval leaves, 4 bytes in the file and 24 in memory; numbers; flags).
TEST(Archive, ListsThatCostFarMoreMemoryThanTheirBytesAreRefused)
{
    constexpr std::uint32_t n = 1u << 20;
    // Each count here fits the bytes that follow it, so the end-of-file check passes and the
    // memory charge alone decides. For the texts that is 32 MiB of string objects for 1 MiB of
    // file; for the empty arrays 24 MiB for 4 MiB, a factor of 6.
    const struct {
        const char* what;
        std::size_t elementBytes;
        std::function<void(CArchive&)> read;
        bool reads;
    } cases[] = {
        {"unmarked empty texts", 1, [](CArchive& ar) { std::vector<std::u16string> v; ReadStringVector(ar, v); }, false},
        {"empty arrays of double", 4, [](CArchive& ar) { std::vector<std::vector<double>> v; ReadDoubleVectors(ar, v); }, true},
        {"doubles", 8, [](CArchive& ar) { std::vector<double> v; ReadDoubleVector(ar, v); }, true},
        {"flags", 1, [](CArchive& ar) { std::vector<bool> v; ReadBoolVector(ar, v); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In little-endian order 00 00 10 00 is 0x00100000. A zero byte is a complete unmarked
        // empty text, and four of them are the count of an empty array.
        Bytes bytes{0, 0, 0x10, 0};  // the count 2^20, then elements of nothing but zero bytes
        bytes.resize(4 + n * c.elementBytes, 0);
        CArchive ar(bytes);
        if (c.reads) {
            c.read(ar);
            EXPECT_EQ(ar.GetRemaining(), 0u);
        } else {
            try {
                c.read(ar);
                ADD_FAILURE() << "read";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::genericException);
            }
            EXPECT_EQ(ar.GetPosition(), 4u);  // refused before the first element
        }
        // Holds after a refusal too: a charge that does not fit is not added to the sum.
        EXPECT_LE(ar.GetCharged(), ar.GetMemoryBudget());
    }
}

// The budget is a running sum over the whole archive, not a test of each list on its own.
TEST(Archive, TheChargeAddsUpOverTheWholeFile)
{
    const Bytes bytes(1000, 0);
    CArchive ar(bytes);
    const std::size_t budget = ar.GetMemoryBudget();
    ASSERT_GE(budget, bytes.size() * kLoadMemoryFactor);
    ar.Charge(budget / 2);
    // Subtracting the first half instead of halving again reaches the budget exactly even when it
    // is odd. Filling it to the last byte is still allowed.
    ar.Charge(budget - budget / 2);
    EXPECT_THROW(ar.Charge(1), CArchiveException);
    EXPECT_EQ(ar.GetCharged(), budget);
    CArchive storing;
    // A storing archive has no input to derive a budget from, and even one byte is refused.
    EXPECT_THROW(storing.Charge(1), CArchiveException);
}
