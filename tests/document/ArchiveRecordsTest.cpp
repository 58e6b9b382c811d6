/*
 * Pins the byte layout of wave and fault records and what their readers do with damaged input. The
 * layout cases write a record through a storing archive, take its buffer, check sizes and offsets
 * worked out by hand, then load the same bytes through a second archive and compare. Where a
 * record holds a NaN, which never equals itself, the loaded record is written again and the two
 * buffers are matched. The refusal cases fill the target beforehand, so a reader that changed it
 * before throwing would be caught.
 */
#include "document/Archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "document/FaultLimits.h"
#include "document/FaultRecord.h"
#include "document/WaveList.h"
#include "document/WaveRecord.h"
#include "support/GoldenProject.h"
#include "support/LimitProjects.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// WriteWaveRecord leaves the name out, so two records that differ only in m_strName give the same
// bytes here.
Bytes WaveBytes(const CWaveRecord& r)
{
    CArchive ar;
    WriteWaveRecord(ar, r);
    return ar.TakeBuffer();
}

Bytes FaultBytes(const CFaultRecord& f)
{
    CArchive ar;
    WriteFaultRecord(ar, f);
    return ar.TakeBuffer();
}

// Uses memcpy because the offsets need not be multiples of four, such as 9 in the default wave
// record. The position is not checked: at + 4 must lie within b. The bytes are taken in the host's
// order, which is the file's order on a little-endian machine.
std::uint32_t U32At(const Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &b[at], 4);
    return v;
}

// Reads a count at the position and checks it, then skips count x elementBytes.
std::size_t SkipArray(const Bytes& b, std::size_t at, std::uint32_t expectedCount, std::size_t elementBytes)
{
    // EXPECT_EQ does not stop the test, so after a wrong count the walk goes on with the expected
    // one and later mismatches may only be a result of the first. With a count of 3 and 8-byte
    // elements, position 100 becomes 100 + 4 + 24 = 128.
    EXPECT_EQ(U32At(b, at), expectedCount) << "at offset " << at;
    return at + 4 + expectedCount * elementBytes;
}

}  // namespace

TEST(ArchiveRecords, DefaultWaveRecordTakesTheShortestBlock)
{
    const Bytes bytes = WaveBytes(CWaveRecord{});
    ASSERT_EQ(bytes.size(), 512u);
    // m_bSpectrumComputed false, time step 0.0, no samples, not current, then the first block G.
    EXPECT_EQ(bytes[0], 0x00);
    // The time step fills bytes 1 to 8, which puts the sample count at 9 and the current flag at
    // 13.
    EXPECT_EQ(U32At(bytes, 9), 0u);
    EXPECT_EQ(bytes[13], 0x00);
    EXPECT_EQ(U32At(bytes, 14), 1u);  // m_bAutoScale
    // after G: the near-site colour 0, shown true, used false
    EXPECT_EQ(U32At(bytes, 14 + 224), 0u);
    EXPECT_EQ(bytes[14 + 224 + 4], 0x01);
    EXPECT_EQ(bytes[14 + 224 + 5], 0x00);
    // the last byte is m_bAdjusted
    EXPECT_EQ(bytes.back(), 0x00);
}

TEST(ArchiveRecords, WaveRecordRoundTripKeepsEveryBitButTheName)
{
    CWaveRecord wave = golden::MakeWave();
    const Bytes bytes = WaveBytes(wave);
    // Twenty doubles add 160 bytes to the 512 of the empty record, 672 in all; the counts of the
    // arrays are already part of the 512.
    EXPECT_EQ(bytes.size(), 512u + 8 * (6 + 3 + 3 + 4 + 2 + 2));

    CWaveRecord back;
    back.m_strName = u"kept";
    CArchive in(bytes);
    ReadWaveRecord(in, back);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(back.m_strName, u"kept");
    // Matching the bytes also tells -0.0 from 0.0, which a comparison of doubles would take as
    // equal.
    EXPECT_EQ(WaveBytes(back), bytes);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.m_vecSamples[3]), golden::kNanBits);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.m_vecSamples[4]), golden::kMinusZeroBits);
    // The block carries no name, so it has to be copied over before the whole records can be
    // equal. Changing wave at this point is harmless because its bytes were taken earlier.
    back.m_strName = wave.m_strName;
    back.m_vecSamples[3] = wave.m_vecSamples[3] = 0.0;  // NaN is never equal to itself
    EXPECT_EQ(back, wave);
}

TEST(ArchiveRecords, ListWritesNamesFirstAndKeepsDuplicateNamesApart)
{
    CWaveList list;
    CWaveRecord a;
    a.m_strName = u"A";
    a.m_dTimeStep = 0.01;
    CWaveRecord b = a;
    b.m_dTimeStep = 0.02;
    b.m_bActive = true;
    CWaveRecord c;
    c.m_strName = golden::LongName();
    list.AddRecord(a);
    list.AddRecord(b);
    list.AddRecord(c);

    CArchive out;
    WriteWaveRecordList(out, list);
    const Bytes bytes = out.TakeBuffer();
    // A one-letter name is a 4-byte prefix and one 2-byte unit; the long name has 300 units, which
    // need a 6-byte prefix. That makes 618 bytes of names and 4 + 618 + 1536 = 2158 bytes for the
    // list.
    const std::size_t names = (4 + 2) + (4 + 2) + (6 + 600);
    ASSERT_EQ(bytes.size(), 4 + names + 3 * 512);
    EXPECT_EQ(U32At(bytes, 0), 3u);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 10), (Bytes{0xFF, 0xFE, 0xFF, 0x01, 'A', 0}));
    // The third name starts at 4 + 6 + 6 = 16, and its length bytes 2C 01 are 300 in little-endian
    // order.
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 22), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));

    CWaveList back;
    // The reader has to replace the list, not append to it: with this entry left in, the count
    // below would be 4.
    back.Add(u"stale");
    CArchive in(bytes);
    ReadWaveRecordList(in, back);
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetRecords()[0], a);
    EXPECT_EQ(back.GetRecords()[1], b);
    EXPECT_EQ(back.GetRecords()[2], c);
}

TEST(ArchiveRecords, DamagedListCountFailsBeforeAnything)
{
    // A count of 2 needs at least 2 x 513 bytes; one record's worth is there.
    CWaveList one;
    one.Add(u"x");
    CArchive out;
    WriteWaveRecordList(out, one);
    Bytes bytes = out.TakeBuffer();
    // Changes the low byte of the little-endian count from 1 to 2. The buffer holds 4 + 6 + 512 =
    // 522 bytes, so 518 follow the count where 1026 would be needed.
    bytes[0] = 2;
    CWaveList target;
    target.Add(u"kept");
    CArchive in(bytes);
    try {
        ReadWaveRecordList(in, target);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // Only the count itself has been consumed, so the check came before the first name.
    EXPECT_EQ(in.GetPosition(), 4u);
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.GetNameAt(0), u"kept");
}

TEST(ArchiveRecords, ThreeSegmentFaultWritesEveryListWithCountThree)
{
    const CFaultRecord fault = golden::MakeThreeSegmentFault();
    const Bytes bytes = FaultBytes(fault);

    // Walk the block: 3 texts, the earthquake types, 6 texts, the segment count, 5 texts.
    CArchive walk(bytes);
    for (int i = 0; i < 3; ++i) walk.ReadString();
    std::vector<std::u16string> types;
    ReadStringVector(walk, types);
    EXPECT_EQ(types.size(), 3u);
    for (int i = 0; i < 6; ++i) walk.ReadString();
    EXPECT_EQ(walk.ReadInt32(), 3);
    for (int i = 0; i < 5; ++i) walk.ReadString();
    for (int i = 0; i < 7; ++i) {
        std::vector<std::u16string> texts;
        ReadStringVector(walk, texts);
        EXPECT_EQ(texts.size(), 3u);
    }
    std::size_t at = walk.GetPosition();
    for (int i = 0; i < 12; ++i) at = SkipArray(bytes, at, 3, 8);  // corners
    at = SkipArray(bytes, at, 3, 8);                                 // centre depths
    at = SkipArray(bytes, at, 1, 8);                                 // spare 1
    at = SkipArray(bytes, at, 0, 8);                                 // spare 2
    at = SkipArray(bytes, at, 3, 8);
    at = SkipArray(bytes, at, 3, 8);
    // This archive sees only the bytes from the current offset on and counts its position from
    // zero, which is why that position is added to the offset after the loop.
    CArchive nested(std::span<const std::uint8_t>(bytes).subspan(at));
    for (int i = 0; i < 4; ++i) {
        std::vector<std::vector<double>> spectra;
        ReadDoubleVectors(nested, spectra);
        EXPECT_EQ(spectra.size(), 3u);
    }
    at += nested.GetPosition();
    // colours, flags, flags; colours, flags, flags, areas (twice); the two adjust flag lists
    at = SkipArray(bytes, at, 3, 4);
    // The offset now stands on the first flag list: a 4-byte count of 3, then the flags 1, 0, 1 in
    // one byte each.
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 7), (Bytes{3, 0, 0, 0, 1, 0, 1}));
    at = SkipArray(bytes, at, 3, 1);
    at = SkipArray(bytes, at, 3, 1);
    for (int twice = 0; twice < 2; ++twice) {
        at = SkipArray(bytes, at, 3, 4);
        at = SkipArray(bytes, at, 3, 1);
        at = SkipArray(bytes, at, 3, 1);
        at = SkipArray(bytes, at, 3, 8);
    }
    // The reserved flags are not there: the shown-on-adjust lists follow at once and end the block.
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.end()), (Bytes{3, 0, 0, 0, 1, 0, 0, 3, 0, 0, 0, 0, 0, 1}));

    CFaultRecord back;
    CArchive in(bytes);
    ReadFaultRecord(in, back);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_TRUE(back.m_vecReservedFlags.empty());
    EXPECT_EQ(FaultBytes(back), bytes);
    EXPECT_EQ(back.m_strName, golden::LongName());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.m_vecShortestValues[1][0]), golden::kNanBits);
}

TEST(ArchiveRecords, CutFaultBlockLeavesTheTargetAsItWas)
{
    const Bytes bytes = FaultBytes(golden::MakeThreeSegmentFault());
    // The loop stays below the full size, so each input really is cut short. Steps of 7 run
    // through all remainders modulo 8, which puts cuts inside numbers as well as between them.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        CFaultRecord target;
        target.m_strName = u"before";
        CArchive in(std::span<const std::uint8_t>(bytes.data(), cut));
        EXPECT_THROW(ReadFaultRecord(in, target), CArchiveException) << "cut at " << cut;
        EXPECT_EQ(target.m_strName, u"before");
        EXPECT_EQ(target.m_nSegmentCount, 0);
    }
}

// A segment count outside what a retrieval gives, or a list with more entries than the count, is
// refused before the rest of the block is read; the target keeps what it held. Lists shorter than
// the count (a fault whose geometry never came) and the largest fault read.
TEST(ArchiveRecords, FaultBlocksWhoseCountsDisagreeAreRefused)
{
    constexpr int most = static_cast<int>(torva::kMaxFaultSegments);
    // Each damage is applied to a fault built with three segments, so one push_back leaves 4
    // entries against a count of 3, and assign(4, 0.0) does the same to the spare list. Raising
    // the count to 7 over lists of 3 is still readable, because only an excess of entries is
    // refused.
    const struct {
        const char* what;
        std::function<void(CFaultRecord&)> damage;
        bool reads;
    } cases[] = {
        {"as retrieved", [](CFaultRecord&) {}, true},
        {"count above the lists", [](CFaultRecord& f) { f.m_nSegmentCount = 7; }, true},
        {"count 2^31-1", [](CFaultRecord& f) { f.m_nSegmentCount = INT32_MAX; }, false},
        {"count above the limit", [](CFaultRecord& f) { f.m_nSegmentCount = most + 1; }, false},
        {"negative count", [](CFaultRecord& f) { f.m_nSegmentCount = -1; }, false},
        {"one earthquake type too many", [](CFaultRecord& f) { f.m_vecEarthquakeTypes.push_back(u"B"); }, false},
        {"one origin too many", [](CFaultRecord& f) { f.m_vecOriginLatitudes.push_back(u"38.0"); }, false},
        {"one corner too many", [](CFaultRecord& f) { f.m_vecCornerDepth[3].push_back(1.0); }, false},
        {"one spare too many", [](CFaultRecord& f) { f.m_vecSpare2.assign(4, 0.0); }, false},
        {"one spectrum too many", [](CFaultRecord& f) { f.m_vecEquivalentValues.emplace_back(); }, false},
        {"one colour too many", [](CFaultRecord& f) { f.m_vecShortestColors.push_back(0); }, false},
        {"one flag too many", [](CFaultRecord& f) { f.m_vecEquivalentShownOnAdjust.push_back(true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFaultRecord fault = limitprojects::FullFault(3);
        c.damage(fault);
        const Bytes bytes = FaultBytes(fault);
        CFaultRecord target;
        target.m_strName = u"before";
        CArchive in(bytes);
        if (c.reads) {
            ReadFaultRecord(in, target);
            EXPECT_EQ(target, fault);
            continue;
        }
        try {
            ReadFaultRecord(in, target);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            // The block is complete as written, so the cause has to be badSchema; endOfFile would
            // mean the reader had run past the data instead of judging the counts.
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
        EXPECT_EQ(target.m_strName, u"before");
    }

    // The upper boundary from its accepted side: exactly kMaxFaultSegments reads, while one more
    // is refused in the table above.
    const CFaultRecord largest = limitprojects::FullFault(most);
    const Bytes bytes = FaultBytes(largest);
    CFaultRecord back;
    CArchive in(bytes);
    ReadFaultRecord(in, back);
    EXPECT_EQ(back, largest);
}
