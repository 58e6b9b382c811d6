/*
 * Checks how a project document is turned into bytes and back, and how those bytes reach and leave
 * a file on disk. StoreProject and LoadProject are tested in memory for layout, damage and limits;
 * OpenProjectFile and SaveProjectFile are tested against real files, links, pipes, permissions and
 * killed processes. A usual test fills one Fixture, stores it, loads the bytes into a second one
 * and compares the bytes again, so a field lost on either side shows up. Failing opens are checked
 * against the document's earlier state. Some tests change state of the whole process (message
 * sink, exit request, file-size limit, signal handling) and put it back before they end.
 */
#include "document/ProjectFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "support/KestruneDocTestSupport.h"
#include "document/Archive.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/SaveTemporaries.h"
#include "document/WaveRecord.h"
#include "document/WaveSampleLimit.h"
#include "support/GoldenProject.h"
#include "support/LimitProjects.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using doctest_support::RecorderHost;
using doctest_support::SmallTableLoader;

// The folder is in the source tree, so a run that updates the reference files changes them there
// and not in the build folder.
const fs::path kSeedDir = fs::path(TORVA_SOURCE_DIR) / "tests" / "fuzz" / "seeds";

// A file that cannot be opened gives an empty vector and no error, so a missing file shows up as a
// difference in the caller's comparison.
Bytes ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates and rewrites the file under its own inode. Permissions and hard links of an existing
// file therefore stay, which the tests on modes and links build on.
void WriteBytes(const fs::path& p, const Bytes& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The stored reference file must equal what the writer produces; TORVA_UPDATE_SEEDS=1 rewrites it.
void ExpectSeedFile(const std::string& name, const Bytes& bytes)
{
    const fs::path p = kSeedDir / name;
    // Only the exact value "1" rewrites the file. The comparison below still runs after the
    // rewrite, so an update that could not be written fails the test.
    if (const char* update = std::getenv("TORVA_UPDATE_SEEDS"); update && std::string(update) == "1") {
        fs::create_directories(kSeedDir);
        WriteBytes(p, bytes);
    }
    EXPECT_EQ(ReadBytes(p), bytes) << p << " differs from the writer's output";
}

// A folder of its own for each test, removed with its contents on destruction. Tests compare
// Names() with the complete expected list, so a temporary file or backup copy left by a save makes
// them fail.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp writes the unique letters into the buffer it is given, so the pattern has to be
        // a modifiable string and not a temporary or a literal.
        std::string pattern = (fs::temp_directory_path() / "torva-projectfile-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // The names in the folder (to find stray temporary files).
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; callers compare with lists written in sorted
        // order.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// A document as the program holds it: a host that is past start-up and the small tables.
struct Fixture {
    // The host and the loader are declared before the document because it is given their
    // addresses: they are constructed first and destroyed after it.
    RecorderHost host;
    SmallTableLoader loader;
    CKestruneDoc doc{&host, &loader};
    Fixture() { doc.ResetToDefaults(); }
};

// Builds the project anew on each call, so bytes read from a file are compared with an independent
// run of the writer and not with the document that was saved.
Bytes GoldenBytes()
{
    Fixture f;
    golden::FillProject(f.doc);
    return torva::StoreProject(f.doc);
}

// Size of the file of a reset document without lower-limit spectra, item by item.
constexpr std::size_t kEmptyString = 4;
// Bytes of one block W in the stored format. It appears five times in the sum below, which makes
// 2560 of the 2848 bytes.
constexpr std::size_t kWaveBlock = 512;
// A text costs a 4-byte prefix plus 2 bytes for each UTF-16 unit, so the five characters of "I
// (1)" take 4 + 10 = 14 bytes and an empty text takes 4. The terms stand in file order; other
// tests work out their offsets from the same order, so a new stored field changes this sum and
// those offsets.
constexpr std::size_t kDefaultSizeWithoutLowerSpectra =
    1 + 8 * kEmptyString + 6 * 8 + (4 + 2 * 5) /* "I (1)" */ + 10 * kEmptyString + 4 + 8 + 6 +
    4 /* no waveforms */ + kWaveBlock + 4 /* no faults */ + 4 + 8 + (4 + 2 * 13) /* equation */ + kWaveBlock +
    4 + 8 + 5 * 4 + 4 /* lower-limit count */ + kWaveBlock + 1 + 2 * kEmptyString + kWaveBlock + 4 + 8 +
    kWaveBlock + 6 * 4 + 4 /* no target spectra */;

}  // namespace

TEST(ProjectFile, DefaultDocumentHasTheSizeAndFirstBytesOfItsFields)
{
    // Without a table loader the reset leaves the lower-limit list empty.
    CKestruneDoc bare;
    bare.ResetToDefaults();
    const Bytes empty = torva::StoreProject(bare);
    EXPECT_EQ(empty.size(), kDefaultSizeWithoutLowerSpectra);
    // The literal guards the sum itself: a wrong term matched by a wrong writer would still have
    // to give 2848.
    EXPECT_EQ(empty.size(), 2848u);

    Fixture f;
    const Bytes bytes = torva::StoreProject(f.doc);
    // Three small spectra: each a name, a block W and its two arrays of points.
    const std::size_t spectra = (4 + 2 * std::u16string(CKestruneDoc::kDefaultLowerSpectrumName).size() + kWaveBlock +
                                 2 * 3 * 8) +
                                (4 + 2 * 3 + kWaveBlock + 2 * 2 * 8) + (4 + 2 * 3 + kWaveBlock + 2 * 2 * 8);
    // The three spectra have 3, 2 and 2 points, each point being one 8-byte value in each of two
    // arrays. A three-letter name with two points thus costs 4 + 6 + 512 + 32 = 554 bytes.
    EXPECT_EQ(bytes.size(), kDefaultSizeWithoutLowerSpectra + spectra);

    // The work path, then FF FE FF 00 for each of the eight empty texts.
    Bytes head = {0x00};
    for (int i = 0; i < 8; ++i) head.insert(head.end(), {0xFF, 0xFE, 0xFF, 0x00});
    // 33 bytes are the one-byte flag and eight empty texts of 4 bytes each, so the first double
    // starts at offset 33.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 33), head);
    f.doc.m_bDesignMode = true;
    EXPECT_EQ(torva::StoreProject(f.doc)[0], 0x01);
    f.doc.m_bDesignMode = false;

    // The site latitude 38 degrees follows.
    double lat = 0.0;
    // Copied with memcpy because offset 33 is not aligned for a double, and reading through a cast
    // pointer would be undefined.
    std::memcpy(&lat, &bytes[33], 8);
    EXPECT_EQ(lat, 38.0);
    // A new document writes 0 for m_bShowBase: the three colours and the empty target list end
    // the file.
    const Bytes tail(bytes.end() - 20, bytes.end());
    // Five groups of four bytes: the flag, three colours and the count of target spectra. Integers
    // are stored low byte first, so the colour 32 32 FF 00 is the value 0x00FF3232.
    EXPECT_EQ(tail, (Bytes{0, 0, 0, 0, 0x32, 0x32, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0}));

    ExpectSeedFile("default.torv", bytes);

    // Read back: the same document, the same bytes.
    Fixture back;
    // The target already holds the three spectra of its own reset. Equal bytes afterwards show
    // that loading replaces the list and does not append to it, which would give six.
    ASSERT_TRUE(torva::LoadProject(bytes, back.doc));
    EXPECT_EQ(torva::StoreProject(back.doc), bytes);
    EXPECT_EQ(back.doc.m_listLowerSpectrum, f.doc.m_listLowerSpectrum);
    EXPECT_EQ(back.doc.GetLowerSpectrumName(), CKestruneDoc::kDefaultLowerSpectrumName);
}

TEST(ProjectFile, GoldenProjectRoundTripsByteForByte)
{
    const Bytes bytes = GoldenBytes();
    ExpectSeedFile("golden.torv", bytes);

    Fixture back;
    // Starts from an empty lower-limit list, so the spectra checked further down cannot be
    // leftovers of the fixture's reset.
    back.doc.m_listLowerSpectrum.Clear();
    ASSERT_TRUE(torva::LoadProject(bytes, back.doc));
    EXPECT_EQ(torva::StoreProject(back.doc), bytes);

    const CKestruneDoc& d = back.doc;
    EXPECT_TRUE(d.m_bDesignMode);
    EXPECT_EQ(d.m_strBusinessSubTitle, golden::AstralName());
    EXPECT_EQ(d.m_strSiteAddress, golden::LongName());
    // Compared by bit pattern, because -0.0 == 0.0 is true and a NaN is unequal even to itself. A
    // value comparison would miss a lost sign here and could never pass for the NaN sample below.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d.m_dLatSec), golden::kMinusZeroBits);
    ASSERT_EQ(d.m_listWaves.GetCount(), 2);
    const CWaveRecord& wave = d.m_listWaves.GetRecords()[0];
    EXPECT_EQ(wave.m_strName, golden::AstralName());
    ASSERT_EQ(wave.m_vecSamples.size(), 6u);
    // The marker values for blank cells and missing numbers have to come back exactly, since code
    // such as DoubleToTextOrEmpty recognises kNoValue by exact equality.
    EXPECT_EQ(wave.m_vecSamples[1], kBlankCell);
    EXPECT_EQ(wave.m_vecSamples[2], kNoValue);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(wave.m_vecSamples[3]), golden::kNanBits);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(wave.m_vecSamples[4]), golden::kMinusZeroBits);
    ASSERT_EQ(d.m_vecFaults.size(), 1u);
    EXPECT_EQ(d.m_vecFaults[0].m_nSegmentCount, 3);
    EXPECT_EQ(d.m_vecFaults[0].m_vecEquivalentShownOnAdjust, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(d.m_vecFaults[0].m_vecReservedFlags.empty());
    EXPECT_EQ(d.m_nJshisPeriod, kNoInteger);
    // Flags that only travel with the file keep the values read.
    EXPECT_EQ(d.m_bShowBase, 5);
    EXPECT_EQ(d.m_recAdjustSettings.m_graphSettings.m_clrExtra[5], 0x60u);
    // The saved lower-limit spectra replace those the reset loaded.
    ASSERT_EQ(d.m_listLowerSpectrum.GetCount(), 2);
    EXPECT_EQ(d.m_listLowerSpectrum.GetNameAt(0), u"保存された下限");
    EXPECT_EQ(d.GetLowerSpectrumName(), u"保存された下限");
    // The shipped tables are not in the file: the reset's tables stay.
    EXPECT_EQ(d.m_vecDamCoef.size(), 2u);
    EXPECT_EQ(d.m_vecFaultTable.size(), 2u);
}

// Covers the three ways a text's length is written after the mark FF FE FF: one byte up to 254, FF
// and 16 bits from 255, and FF FF FF and 32 bits from 0xFFFE. The lengths 254, 255 and 0xFFFE lie
// on the edges between them.
TEST(ProjectFile, DocumentTextsTakeEachLengthPrefix)
{
    Fixture f;
    f.doc.m_strBusinessTitle.assign(254, u'a');
    f.doc.m_strBusinessSubTitle.assign(255, u'b');
    f.doc.m_strSiteName.assign(0xFFFE, u'c');
    const Bytes bytes = torva::StoreProject(f.doc);
    std::size_t at = 1;
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 4), (Bytes{0xFF, 0xFE, 0xFF, 0xFE}));
    // Steps over the first text: 1 + 4 + 508 puts the second one at offset 513, and its 6 + 510
    // bytes put the third at 1029.
    at += 4 + 2 * 254;
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 6), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}));
    at += 6 + 2 * 255;
    // 0xFFFE does not use the 16-bit form although it would fit, because FF followed by the 16-bit
    // value 0xFFFE is the mark of a UTF-16 text itself.
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 10),
              (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));

    Fixture back;
    ASSERT_TRUE(torva::LoadProject(bytes, back.doc));
    EXPECT_EQ(back.doc.m_strBusinessTitle, f.doc.m_strBusinessTitle);
    EXPECT_EQ(back.doc.m_strBusinessSubTitle, f.doc.m_strBusinessSubTitle);
    EXPECT_EQ(back.doc.m_strSiteName, f.doc.m_strSiteName);
    EXPECT_EQ(torva::StoreProject(back.doc), bytes);
}

TEST(ProjectFile, UnmarkedCodePage932TextReadsAsConvertedText)
{
    Fixture f;
    Bytes bytes = torva::StoreProject(f.doc);
    // Replace the empty title (FF FE FF 00 at offset 1) by the single-byte text "日本ダム".
    const Bytes sjis = {0x08, 0x93, 0xFA, 0x96, 0x7B, 0x83, 0x5F, 0x83, 0x80};
    // Four bytes go out and nine come in: a length byte of 8 without the UTF-16 mark, then four
    // characters of two bytes each. The rest of the file moves back by five bytes.
    bytes.erase(bytes.begin() + 1, bytes.begin() + 5);
    bytes.insert(bytes.begin() + 1, sjis.begin(), sjis.end());

    Fixture back;
    ASSERT_TRUE(torva::LoadProject(bytes, back.doc));
    EXPECT_EQ(back.doc.m_strBusinessTitle, u"日本ダム");
    // The next text reads as empty only if the reader consumed exactly the eight bytes of the
    // title and went on at the right place.
    EXPECT_EQ(back.doc.m_strBusinessSubTitle, u"");
    // Written again, the text is marked UTF-16.
    const Bytes again = torva::StoreProject(back.doc);
    // The new count is 4, in UTF-16 units, where the old one was 8, in bytes.
    EXPECT_EQ(Bytes(again.begin() + 1, again.begin() + 5), (Bytes{0xFF, 0xFE, 0xFF, 0x04}));
}

// Two waveforms may share a name. They are compared by position, because a search by name could
// not tell them apart; a reader that filled records by name would put the second one's samples
// into the first.
TEST(ProjectFile, RecordsWithOneNameKeepTheirOwnData)
{
    Fixture f;
    CWaveRecord a;
    a.m_strName = u"同名";
    a.m_dTimeStep = 0.01;
    a.m_vecSamples = {1.0};
    CWaveRecord b = a;
    b.m_dTimeStep = 0.02;
    b.m_vecSamples = {2.0, 3.0};
    f.doc.m_listWaves.AddRecord(a);
    f.doc.m_listWaves.AddRecord(b);
    const Bytes bytes = torva::StoreProject(f.doc);

    Fixture back;
    ASSERT_TRUE(torva::LoadProject(bytes, back.doc));
    ASSERT_EQ(back.doc.m_listWaves.GetCount(), 2);
    EXPECT_EQ(back.doc.m_listWaves.GetRecords()[0], a);
    EXPECT_EQ(back.doc.m_listWaves.GetRecords()[1], b);
}

TEST(ProjectFile, EveryTruncationOfTheGoldenFileFailsAndKeepsTheOpenProject)
{
    const Bytes golden = GoldenBytes();
    TempFolder folder;
    const fs::path file = folder.path() / "cut.torv";

    Fixture open;
    open.doc.m_strBusinessTitle = u"開いている";
    open.doc.SetPathName(u"/somewhere/open.torv");
    open.doc.SetModifiedFlag(true);
    const Bytes before = torva::StoreProject(open.doc);

    // Tries each length from 0 to one byte short of the whole file. Wherever the cut falls, inside
    // a count, a text or an array, the reader has to report the end of the data and not accept a
    // partial project.
    for (std::size_t cut = 0; cut < golden.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(cut));
        Fixture fresh;
        const auto loaded = torva::LoadProject(part, fresh.doc);
        ASSERT_EQ(loaded.status, torva::ProjectFileStatus::Damaged);
        ASSERT_EQ(loaded.archiveCause, CArchiveException::endOfFile);

        // The way through a real file is slower, so it is taken at every 97th length and at the
        // last one, where a single byte is missing.
        if (cut % 97 == 0 || cut + 1 == golden.size()) {
            WriteBytes(file, part);
            // Emptied so that the count of RefreshModePages below belongs to this open alone. A
            // failed open must not make the application redraw itself.
            open.host.calls.clear();
            const auto opened = torva::OpenProjectFile(open.doc, file);
            ASSERT_EQ(opened.status, torva::ProjectFileStatus::Damaged);
            // Comparing the stored form covers each saved member at once. The modified flag and
            // the path are not part of it and are checked separately.
            ASSERT_EQ(torva::StoreProject(open.doc), before);
            EXPECT_TRUE(open.doc.IsModified());
            EXPECT_EQ(open.doc.GetPathName(), u"/somewhere/open.torv");
            EXPECT_EQ(std::count(open.host.calls.begin(), open.host.calls.end(), "RefreshModePages"), 0);
        }
    }

    // The whole file opens, replaces the project and leaves it unmodified.
    WriteBytes(file, golden);
    ASSERT_TRUE(torva::OpenProjectFile(open.doc, file));
    EXPECT_EQ(torva::StoreProject(open.doc), golden);
    EXPECT_FALSE(open.doc.IsModified());
    EXPECT_EQ(open.doc.GetPathName(), u"/somewhere/open.torv");  // the caller's to change
}

TEST(ProjectFile, DamagedCountFailsBeforeAllocating)
{
    Fixture f;
    Bytes bytes = torva::StoreProject(f.doc);
    // The waveform count follows the six work-path flags.
    const std::size_t at = 1 + 32 + 48 + 14 + 40 + 12 + 6;
    // The offset is 1 + 32 + 48 + 14 + 40 + 12 + 6 = 153. The assertion stops the test if the
    // layout has moved and the bytes there are no longer a zero count.
    ASSERT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 4), (Bytes{0, 0, 0, 0}));
    // Setting the high byte turns the count into 0x7F000000, over two thousand million waveforms.
    // The expected cause is the end of the file, so the reader must find that the remaining bytes
    // cannot hold them before it reserves memory.
    bytes[at + 3] = 0x7F;
    Fixture fresh;
    const auto r = torva::LoadProject(bytes, fresh.doc);
    EXPECT_EQ(r.status, torva::ProjectFileStatus::Damaged);
    EXPECT_EQ(r.archiveCause, CArchiveException::endOfFile);
}

TEST(ProjectFile, SerializeLoadingResetsReadsAndRefreshesTheApplication)
{
    // Each case gives the flags stored in the file and the host calls expected after the reset. An
    // unconfirmed path disables the step buttons and leaves the attenuation and near-site flags
    // without effect; a host that is still starting up gets no calls.
    struct Case {
        const char* what;
        bool confirmed, attenuation, nearSite, startingUp;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"confirmed with attenuation only", true, true, false, false,
         {"RefreshModePages", "EnableStepButtons", "EnableFaultStep", "DisableNearSiteStep", "ResetStepHighlight",
          "ShowModeFlow"}},
        {"confirmed with near-site only", true, false, true, false,
         {"RefreshModePages", "EnableStepButtons", "DisableFaultStep", "EnableNearSiteStep", "ResetStepHighlight",
          "ShowModeFlow"}},
        {"not confirmed", false, true, true, false, {"RefreshModePages", "DisableStepButtons", "ShowModeFlow"}},
        {"while starting up", true, true, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture source;
        source.doc.m_bPathConfirmed = c.confirmed;
        source.doc.m_bUseAttenuation = c.attenuation;
        source.doc.m_bUseNearSite = c.nearSite;
        // The file then holds an empty lower-limit list while the target's reset loads three
        // spectra, so a count of 0 afterwards proves that the file is read after the reset.
        source.doc.m_listLowerSpectrum.Clear();
        const Bytes bytes = torva::StoreProject(source.doc);

        Fixture target;
        target.doc.m_strSiteName = u"消える";
        target.host.startingUp = c.startingUp;
        target.host.calls.clear();
        CArchive ar(bytes);
        target.doc.Serialize(ar);
        EXPECT_EQ(target.doc.m_strSiteName, u"");
        EXPECT_EQ(target.doc.m_listLowerSpectrum.GetCount(), 0);  // the saved (empty) list
        std::vector<std::string> tail;
        bool afterLoad = false;
        for (const auto& call : target.host.calls) {
            // Calls up to and including the reset's last one are skipped. What follows comes from
            // the refresh after loading, and its order is compared too.
            if (call == "CheckLowSpecFiles") afterLoad = true;  // the reset's last host call
            else if (afterLoad) tail.push_back(call);
        }
        EXPECT_EQ(tail, c.calls);
        EXPECT_FALSE(target.doc.IsModified());
    }
}

// Opens a filled project over a default one and then a default project over a filled one. A member
// that opening forgets would keep a default value in the first pass and a filled value in the
// second.
TEST(ProjectFile, OpenTakesOverEveryMemberTheFileHolds)
{
    // Every member away from its default: a member that the open did not take over would keep the
    // value of the document that was open before, in either direction.
    Fixture populated;
    doctest_support::PopulateEverything(populated.doc);
    const Bytes full = torva::StoreProject(populated.doc);
    Fixture plain;
    const Bytes defaults = torva::StoreProject(plain.doc);
    // If the two stored forms were equal, the comparisons below would prove nothing.
    ASSERT_NE(full, defaults);

    TempFolder folder;
    const fs::path fullFile = folder.path() / "full.torv";
    const fs::path defaultFile = folder.path() / "default.torv";
    WriteBytes(fullFile, full);
    WriteBytes(defaultFile, defaults);

    Fixture open;
    ASSERT_TRUE(torva::OpenProjectFile(open.doc, fullFile));
    EXPECT_EQ(torva::StoreProject(open.doc), full);

    // Fills the document again and does not rely on what the first open left, so members that the
    // file does not carry are set as well.
    doctest_support::PopulateEverything(open.doc);
    ASSERT_TRUE(torva::OpenProjectFile(open.doc, defaultFile));
    EXPECT_EQ(torva::StoreProject(open.doc), defaults);
    EXPECT_EQ(open.doc.m_listLowerSpectrum, plain.doc.m_listLowerSpectrum);
    // The shipped tables are those of the open's reset, not the ones held before.
    EXPECT_EQ(open.doc.m_vecDamCoef.size(), plain.doc.m_vecDamCoef.size());
    EXPECT_EQ(open.doc.m_vecFaultTable.size(), plain.doc.m_vecFaultTable.size());
}

TEST(ProjectFile, FailedResetFailsTheOpen)
{
    Fixture f;
    const Bytes bytes = torva::StoreProject(f.doc);
    TempFolder folder;
    const fs::path file = folder.path() / "p.torv";
    WriteBytes(file, bytes);

    Fixture open;
    open.doc.m_strSiteName = u"残る";
    // Set only after the fixture is built, because its own reset needs readable tables; from here
    // on the reset inside the open fails.
    open.loader.lowerSpectraReadable = false;
    torva::ClearLastExitRequest();
    // The sink answers the message raised by the failing reset, so the test runs without a dialog.
    // It is removed directly after the open.
    torva::SetMessageSink([](const torva::MessageRequest&) { return torva::MessageAnswer::Ok; });
    const auto r = torva::OpenProjectFile(open.doc, file);
    torva::SetMessageSink({});
    // The tables' reader has said what is wrong; the file is not blamed.
    EXPECT_EQ(r.status, torva::ProjectFileStatus::TablesFailed);
    // The text is empty so that the user does not get a second message about a file that is in
    // order.
    EXPECT_TRUE(torva::ProjectFileErrorText(r, true, u"p.torv").empty());
    EXPECT_EQ(open.doc.m_strSiteName, u"残る");
    EXPECT_EQ(torva::LastExitRequest(), 1);
    torva::ClearLastExitRequest();

    CArchive ar(bytes);
    // Serialize returns nothing, so the same failure reaches its caller as an exception. The
    // failed reset asks for the program's exit again, hence the clearing that follows.
    EXPECT_THROW(open.doc.Serialize(ar), CArchiveException);
    torva::ClearLastExitRequest();
}

TEST(ProjectFile, OpenReportsFilesThatCannotBeRead)
{
    TempFolder folder;
    Fixture f;
    EXPECT_EQ(torva::OpenProjectFile(f.doc, folder.path() / "missing.torv").status,
              torva::ProjectFileStatus::CannotOpen);
    EXPECT_EQ(torva::OpenProjectFile(f.doc, folder.path()).status, torva::ProjectFileStatus::CannotOpen);
    // A named pipe without a writer is refused at once instead of waiting for one.
    const fs::path pipe = folder.path() / "pipe.torv";
    // A plain open for reading blocks on a pipe until a writer appears; an implementation that did
    // so would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(torva::OpenProjectFile(f.doc, pipe).status, torva::ProjectFileStatus::CannotOpen);
}

TEST(ProjectFile, SaveReplacesTheFileAndKeepsItsPermissions)
{
    TempFolder folder;
    const fs::path file = folder.path() / "プロジェクト.torv";
    WriteBytes(file, Bytes{1, 2, 3});
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

    Fixture f;
    golden::FillProject(f.doc);
    f.doc.SetModifiedFlag(true);
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, file));
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(ReadBytes(file), GoldenBytes());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. A save that swaps in a newly
    // created file must carry the old mode over, or 0640 would be lost to the mode the new file
    // was created with.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The project is the only name left, so the save has cleaned up its temporary file.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{file.filename().string()});

    // A new file.
    const fs::path other = folder.path() / "new.torv";
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, other));
    EXPECT_EQ(ReadBytes(other), GoldenBytes());
}

// Replacing a file by rename needs write permission on the folder only, so a read-only project
// would be replaced without complaint unless the save looks at the file's own mode. The document
// stays modified because nothing was saved.
TEST(ProjectFile, SaveLeavesAReadOnlyFileAsItIs)
{
    TempFolder folder;
    const fs::path file = folder.path() / "readonly.torv";
    const Bytes old = {4, 3, 2, 1};
    WriteBytes(file, old);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);

    Fixture f;
    f.doc.SetModifiedFlag(true);
    const auto r = torva::SaveProjectFile(f.doc, file);
    EXPECT_EQ(r.status, torva::ProjectFileStatus::CannotWrite);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"readonly.torv"});
    ::chmod(file.c_str(), 0644);
}

TEST(ProjectFile, SaveTakesLongNamesAndFollowsLinks)
{
    TempFolder folder;
    Fixture f;
    const Bytes bytes = torva::StoreProject(f.doc);

    // 80 ideographs are 240 bytes of the 255 a name may have.
    std::string longName;
    for (int i = 0; i < 78; ++i) longName += "断";
    longName += ".torv";
    // 78 characters of 3 bytes and the 5 of the extension make 239 bytes, which leaves 16. A
    // temporary name formed by appending more than that to the project's name would be too long to
    // create.
    const fs::path file = folder.path() / longName;
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, file));
    EXPECT_EQ(ReadBytes(file), bytes);

    const fs::path real = folder.path() / "real.torv";
    const fs::path link = folder.path() / "link.torv";
    WriteBytes(real, Bytes{1});
    fs::create_symlink(real, link);
    // A rename onto the link's own path would put a regular file in its place and leave real.torv
    // with its single old byte. The save has to work on the file the link names.
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), bytes);
}

TEST(ProjectFile, FailedSaveLeavesTheTargetByteIdentical)
{
    TempFolder folder;
    const fs::path file = folder.path() / "p.torv";
    const Bytes old = {9, 8, 7, 6, 5};
    WriteBytes(file, old);

    Fixture f;
    golden::FillProject(f.doc);
    f.doc.SetModifiedFlag(true);

    // The file-size limit makes the temporary file's write fail half way.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead, the error expected below.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. Both the limit and the signal handling are restored before the test writes anything
    // else.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto r = torva::SaveProjectFile(f.doc, file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(r.status, torva::ProjectFileStatus::CannotWrite);
    EXPECT_EQ(r.systemError, EFBIG);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.torv"});

    // A folder in the way, and a folder that does not exist.
    const fs::path dir = folder.path() / "dir.torv";
    fs::create_directory(dir);
    // With something inside, the folder could not be removed as if it were empty, and the check
    // below shows that its contents survived.
    fs::create_directory(dir / "inside");
    EXPECT_EQ(torva::SaveProjectFile(f.doc, dir).status, torva::ProjectFileStatus::CannotWrite);
    EXPECT_TRUE(fs::is_directory(dir / "inside"));
    EXPECT_EQ(torva::SaveProjectFile(f.doc, folder.path() / "no" / "p.torv").status,
              torva::ProjectFileStatus::CannotWrite);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.torv", "p.torv"}));
}

TEST(ProjectFile, ErrorMessagesNameTheFile)
{
    struct Case {
        torva::ProjectFileStatus status;
        bool opening;
        std::u16string text;
    };
    const Case cases[] = {
        {torva::ProjectFileStatus::CannotOpen, true, u"ファイル「a.torv」を開けませんでした。"},
        {torva::ProjectFileStatus::Damaged, true,
         u"ファイル「a.torv」を読み込めませんでした。ファイルが壊れているか、プロジェクトファイルではありません。"},
        {torva::ProjectFileStatus::CannotWrite, false, u"ファイル「a.torv」を保存できませんでした。"},
        {torva::ProjectFileStatus::WaveTooLong, true,
         u"ファイル「a.torv」を読み込めませんでした。波形のデータ数が上限の1048576個を超えています。"},
    };
    for (const auto& c : cases) {
        torva::ProjectFileResult r;
        r.status = c.status;
        EXPECT_EQ(torva::ProjectFileErrorText(r, c.opening, u"a.torv"), c.text);
    }

    std::vector<torva::MessageRequest> shown;
    torva::SetMessageSink([&](const torva::MessageRequest& m) {
        // The sink keeps a reference to the local vector, so it has to be removed before the test
        // returns. The removal comes before the first assertion because ASSERT_EQ leaves the
        // function on failure.
        shown.push_back(m);
        return torva::MessageAnswer::Ok;
    });
    torva::ProjectFileResult r;
    r.status = torva::ProjectFileStatus::CannotWrite;
    torva::ReportProjectFileError(r, false, u"b.torv");
    torva::SetMessageSink({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"ファイル「b.torv」を保存できませんでした。");
    EXPECT_EQ(shown[0].icon, torva::MessageIcon::Error);
}

namespace {

// Runs the save with the process's file-size limit at `limit` bytes, so that a write beyond it fails.
torva::ProjectFileResult SaveWithFileSizeLimit(CKestruneDoc& doc, const fs::path& file, rlim_t limit)
{
    struct rlimit saved {};
    // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
    // function that returns a result.
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = limit;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto r = torva::SaveProjectFile(doc, file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return r;
}

}  // namespace

TEST(ProjectFile, SaveKeepsADanglingLinkAndRefusesWhatIsNoRegularFile)
{
    TempFolder folder;
    Fixture f;
    const Bytes bytes = torva::StoreProject(f.doc);

    const fs::path link = folder.path() / "link.torv";
    // The relative target counts from the link's folder and not from the working directory. The
    // file does not exist yet, so the save has to create sub/later.torv and leave the link
    // pointing to it.
    fs::create_symlink("sub/later.torv", link);
    fs::create_directory(folder.path() / "sub");
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(folder.path() / "sub" / "later.torv"), bytes);

    const fs::path pipe = folder.path() / "pipe.torv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A rename would destroy the pipe and a blocking open for writing would wait for a reader, so
    // the save has to recognise the file type first and refuse.
    EXPECT_EQ(torva::SaveProjectFile(f.doc, pipe).status, torva::ProjectFileStatus::CannotWrite);
    EXPECT_TRUE(fs::is_fifo(pipe));

    const fs::path loop = folder.path() / "loop.torv";
    // The link names itself and can never be resolved. Refusing it must not replace it with a
    // regular file.
    fs::create_symlink("loop.torv", loop);
    EXPECT_EQ(torva::SaveProjectFile(f.doc, loop).status, torva::ProjectFileStatus::CannotWrite);
    EXPECT_TRUE(fs::is_symlink(loop));
}

// Replacing the file by rename would give this name a new inode and leave the other name with the
// old project. The file is therefore rewritten in place, with a backup copy beside it until the
// write is complete, since a failure half way has already destroyed the old contents.
TEST(ProjectFile, SaveOfAHardLinkedFileWritesInPlaceAndPutsTheOldBytesBackOnFailure)
{
    TempFolder folder;
    const fs::path file = folder.path() / "p.torv";
    const fs::path other = folder.path() / "other-name.torv";
    const Bytes old = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    WriteBytes(file, old);
    fs::create_hard_link(file, other);

    Fixture f;
    golden::FillProject(f.doc);
    const Bytes bytes = torva::StoreProject(f.doc);
    // The project must be larger than the limit of 1000 bytes, or the save below would succeed.
    // The 9 old bytes fit under the limit, so putting them back still works.
    ASSERT_GT(bytes.size(), 1000u);

    const auto failed = SaveWithFileSizeLimit(f.doc, file, 1000);
    EXPECT_EQ(failed.status, torva::ProjectFileStatus::CannotWrite);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    // The old bytes are back in place: their backup copy is gone.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other-name.torv", "p.torv"}));

    ASSERT_TRUE(torva::SaveProjectFile(f.doc, file));
    // Reads through the second name: the new bytes appear there only if both names still share one
    // file.
    EXPECT_EQ(ReadBytes(other), bytes);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other-name.torv", "p.torv"}));

    // A shorter project cuts the file to its length.
    Fixture empty;
    // Saves through one name and reads through the other. Without cutting the file, the tail of
    // the longer golden project would remain after the new bytes.
    ASSERT_TRUE(torva::SaveProjectFile(empty.doc, other));
    EXPECT_EQ(ReadBytes(file), torva::StoreProject(empty.doc));
}

TEST(ProjectFile, SaveInAFolderThatIsNotWritableWritesInPlace)
{
    TempFolder folder;
    const fs::path file = folder.path() / "p.torv";
    WriteBytes(file, Bytes{1, 2, 3});
    // The file may be written by everyone while its folder may not, so no temporary file can be
    // created there and writing in place is the only way.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    // The superuser may write into any folder: the save then runs as another user.
    const bool superuser = ::geteuid() == 0;
    // mkdtemp creates the folder for its owner alone. Mode 0755 lets the other user reach the file
    // but create nothing; for an ordinary owner, 0555 takes away his own right to write.
    ASSERT_EQ(::chmod(folder.path().c_str(), superuser ? 0755 : 0555), 0);
    Fixture f;
    bool saved = false;
    if (superuser) {
        const pid_t child = ::fork();
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            // The group is changed first, because after setuid the process no longer has the right
            // to change it. The child leaves through _exit, which skips destructors and exit
            // handlers that belong to the parent's test run.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
            ::_exit(torva::SaveProjectFile(f.doc, file) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal counts as a failed save, since its exit status would mean
        // nothing.
        saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
        saved = static_cast<bool>(torva::SaveProjectFile(f.doc, file));
    }
    ::chmod(folder.path().c_str(), 0755);
    // Checked only after the folder is writable again, because a failing assertion returns at once
    // and the destructor must be able to empty the folder.
    ASSERT_TRUE(saved);
    EXPECT_EQ(ReadBytes(file), torva::StoreProject(f.doc));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.torv"});
}

TEST(ProjectFile, FileLargerThanTheCapIsDamagedAndNotRead)
{
    TempFolder folder;
    const fs::path file = folder.path() / "huge.torv";
    // The file starts with a complete golden project, so its size is the reason for the refusal.
    WriteBytes(file, GoldenBytes());
    // Sparse: no disk space is taken, and reading it would take seconds and the memory.
    fs::resize_file(file, torva::kMaxProjectFileBytes + 1);
    Fixture f;
    const auto r = torva::OpenProjectFile(f.doc, file);
    EXPECT_EQ(r.status, torva::ProjectFileStatus::Damaged);
    EXPECT_EQ(r.systemError, EFBIG);

    Bytes bytes;
    WriteBytes(file, Bytes(100, 7));
    // The cap is inclusive: 100 bytes are refused at a cap of 99 and read at a cap of 100. A
    // refused read leaves the output empty.
    EXPECT_EQ(torva::ReadWholeFile(file, bytes, 99).status, torva::ProjectFileStatus::Damaged);
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(torva::ReadWholeFile(file, bytes, 100));
    EXPECT_EQ(bytes.size(), 100u);
}

TEST(ProjectFile, WaveformsBeyondTheSampleLimitAreRefused)
{
    for (const bool adjusted : {false, true}) {
        Fixture f;
        CWaveRecord record;
        record.m_strName = u"長い波形";
        record.m_dTimeStep = 0.01;
        // Refers to the record's own array, so the same steps test the measured and the adjusted
        // samples in turn.
        std::vector<double>& samples = adjusted ? record.m_vecAdjustedSamples : record.m_vecSamples;
        samples.assign(torva::kMaxWaveSamples, 1.0);
        f.doc.m_listWaves.AddRecord(record);
        const Bytes fits = torva::StoreProject(f.doc);
        Fixture open;
        EXPECT_TRUE(torva::LoadProject(fits, open.doc)) << adjusted;

        f.doc.m_listWaves.Clear();
        // One sample more than the limit of 1048576. The record is changed first and then added to
        // the emptied list, so the list holds just the longer version.
        samples.push_back(2.0);
        f.doc.m_listWaves.AddRecord(record);
        const Bytes tooLong = torva::StoreProject(f.doc);
        EXPECT_EQ(torva::LoadProject(tooLong, open.doc).status, torva::ProjectFileStatus::WaveTooLong) << adjusted;
    }
}

// Iterations from 1 to 10000 open, and so does a convergence limit above 0 and below 1: 0.0001 and
// 0.9999 pass, 0 and 1.0 do not. NaN is listed because each ordered comparison with it is false; a
// check that only asks whether the value is too small or too large would let it through.
TEST(ProjectFile, ValuesTheWriterNeverProducesAreRefusedAsDamaged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::int32_t iterations;
        double limit;
        bool opens;
    } cases[] = {
        {100, 0.05, true},      {1, 0.05, true},       {10000, 0.05, true},  {100, 0.0001, true},
        {100, 99.99 / 100, true},
        {0, 0.05, false},       {-1, 0.05, false},     {10001, 0.05, false}, {INT32_MIN, 0.05, false},
        {100, 0.0, false},      {100, -0.05, false},   {100, 1.0, false},    {100, 5.0, false},
        {100, nan, false},      {100, inf, false},     {100, -9e32 / 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.iterations) + " " + std::to_string(c.limit));
        Fixture f;
        f.doc.m_nMaxIterations = c.iterations;
        f.doc.m_dConvergenceLimit = c.limit;
        const Bytes bytes = torva::StoreProject(f.doc);
        // Loading works without a host or a table loader and without a reset before it.
        CKestruneDoc back;
        const torva::ProjectFileResult r = torva::LoadProject(bytes, back);
        if (c.opens) {
            ASSERT_TRUE(r);
            EXPECT_EQ(back.m_nMaxIterations, c.iterations);
        } else {
            EXPECT_EQ(r.status, torva::ProjectFileStatus::Damaged);
        }
    }
}

// Counts beyond what a retrieval can leave: the project would make the fault page walk and size
// its lists over them. Each is refused as damaged and the open project stays as it was.
TEST(ProjectFile, FaultCountsBeyondTheLimitsAreRefusedAndKeepTheOpenProject)
{
    using limitprojects::FullFault;
    using limitprojects::kMostSegments;
    const struct {
        const char* what;
        std::function<std::vector<CFaultRecord>()> faults;
    } cases[] = {
        {"three faults of 2^31-1 segments",
         [] {
             std::vector<CFaultRecord> faults(3, FullFault(1));
             // The count is raised while the lists keep one segment. Three such counts add up to
             // 6442450941, which does not fit in 32 bits, so a total kept in an int would
             // overflow.
             for (auto& f : faults) f.m_nSegmentCount = INT32_MAX;
             return faults;
         }},
        {"one fault more than a search gives", [] { return std::vector<CFaultRecord>(torva::kMaxSearchFaults + 1); }},
        {"one segment more than a retrieval takes",
         [] {
             std::vector<CFaultRecord> faults = limitprojects::LargestRetrieval();
             // Exchanges a fault instead of adding one, so the number of faults stays within its
             // limit and only the total of segments goes over.
             faults.back() = FullFault(1);
             return faults;
         }},
        {"a segment more than a fault may hold",
         [] { return std::vector<CFaultRecord>{FullFault(2), FullFault(kMostSegments + 1)}; }},
        {"a list longer than its fault's count",
         [] {
             std::vector<CFaultRecord> faults(3, FullFault(2));
             // The lists still hold two segments while the count says one. The reader has to
             // compare the two, not just check each against a maximum.
             faults[2].m_nSegmentCount = 1;
             return faults;
         }},
    };
    TempFolder folder;
    Fixture open;
    doctest_support::PopulateEverything(open.doc);
    open.doc.SetModifiedFlag(true);
    // Copies only the ProjectState part of the document, which is what the comparison after each
    // refused open needs.
    const torva::ProjectState before = open.doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture hostile;
        hostile.doc.m_vecFaults = c.faults();
        const fs::path file = folder.path() / "faults.torv";
        WriteBytes(file, torva::StoreProject(hostile.doc));
        const torva::ProjectFileResult r = torva::OpenProjectFile(open.doc, file);
        EXPECT_EQ(r.status, torva::ProjectFileStatus::Damaged);
        // The files are complete and readable, so the cause is a refused value and not the end of
        // the data as with a cut file.
        EXPECT_EQ(r.archiveCause, CArchiveException::badSchema);
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(open.doc) == before);
        EXPECT_TRUE(open.doc.IsModified());
    }
}

// The largest projects the program makes open again: the longest waveforms and the most faults and
// segments, once with numbers and texts and once with nothing but empty texts and lists, which
// cost the most memory for their bytes (the reader's budget must hold them).
TEST(ProjectFile, TheLargestProjectsTheProgramMakesOpenAgain)
{
    const struct {
        const char* what;
        std::u16string text;
        int emptyWaves;
        bool longWaves;
    } cases[] = {
        {"longest waveforms, most faults and segments", u"137.5", 0, true},
        {"empty texts and lists only", u"", 20000, false},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture big;
        big.doc.m_vecFaults = limitprojects::LargestRetrieval(c.text);
        if (c.longWaves) {
            CWaveRecord wave;
            wave.m_strName = u"最長";
            wave.m_dTimeStep = 0.005;
            // Exactly at the limit, which must still open. Two arrays of 1048576 doubles are 16
            // MiB, and the record goes into two lists, so the file carries 32 MiB of samples.
            wave.m_vecSamples.assign(torva::kMaxWaveSamples, 1.25);
            wave.m_vecAdjustedSamples.assign(torva::kMaxWaveSamples, -0.5);
            big.doc.m_listWaves.AddRecord(wave);
            big.doc.m_listRespSpectrum.AddRecord(wave);
        }
        for (int i = 0; i < c.emptyWaves; ++i) big.doc.m_listWaves.AddRecord(CWaveRecord());
        const fs::path file = folder.path() / "largest.torv";
        ASSERT_TRUE(torva::SaveProjectFile(big.doc, file));

        Fixture open;
        const torva::ProjectFileResult r = torva::OpenProjectFile(open.doc, file);
        ASSERT_TRUE(r) << static_cast<int>(r.status) << " cause " << r.archiveCause;
        // Compared inside EXPECT_TRUE, so a failure does not print the contents of thousands of
        // values.
        EXPECT_TRUE(open.doc.m_vecFaults == big.doc.m_vecFaults);
        EXPECT_EQ(torva::StoreProject(open.doc), ReadBytes(file));
    }
}

TEST(ProjectFile, FileOfZeroBytesIsRefusedAndKeepsTheOpenProject)
{
    TempFolder folder;
    Fixture open;
    doctest_support::PopulateEverything(open.doc);
    open.doc.SetPathName(u"/p/old.torv");
    open.doc.SetTitle(u"old.torv");
    open.doc.SetModifiedFlag(true);
    const torva::ProjectState before = open.doc;
    const Bytes storedBefore = torva::StoreProject(open.doc);
    const auto callsBefore = open.host.calls;
    // The single byte ends before the first text. The 3000 bytes are more than the 2848 of a
    // default project without lower-limit spectra, so being too short is not the only thing to
    // detect; zero iterations, for instance, is a value the reader refuses.
    for (std::size_t size : {std::size_t{1}, std::size_t{3000}, std::size_t{67306}}) {
        SCOPED_TRACE(size);
        const fs::path file = folder.path() / ("zeros" + std::to_string(size) + ".torv");
        WriteBytes(file, Bytes(size, 0));
        const torva::ProjectFileResult r = torva::OpenProjectFile(open.doc, file);
        EXPECT_EQ(r.status, torva::ProjectFileStatus::Damaged);
        EXPECT_EQ(torva::ProjectFileErrorText(r, true, u"zeros.torv"),
                  u"ファイル「zeros.torv」を読み込めませんでした。ファイルが壊れているか、プロジェクトファイルではありません。");
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(open.doc) == before);
        EXPECT_EQ(torva::StoreProject(open.doc), storedBefore);
        EXPECT_EQ(open.doc.GetPathName(), u"/p/old.torv");
        EXPECT_EQ(open.doc.GetTitle(), u"old.torv");
        EXPECT_TRUE(open.doc.IsModified());
    }
    // The recorder was never cleared, so equality over the whole loop shows that none of the three
    // failed opens called the host.
    EXPECT_EQ(open.host.calls, callsBefore);  // no refresh of pages and steps
}

TEST(ProjectFile, FailedSaveSaysWhy)
{
    // Running out of quota reads the same as a full disk. An error without a text of its own is
    // shown by its number, as EXDEV is here, and 0 adds no reason at all.
    const struct {
        int error;
        std::u16string reason;
    } reasons[] = {
        {ENOSPC, u"\nディスクの空き容量が不足しています。"},
        {EDQUOT, u"\nディスクの空き容量が不足しています。"},
        {EACCES, u"\n保存先に書き込む権限がありません。"},
        {EROFS, u"\n保存先は読み取り専用です。"},
        {ENOENT, u"\n保存先のフォルダがありません。"},
        {EISDIR, u"\n同じ名前のフォルダがあります。"},
        {EFBIG, u"\nファイルが大きすぎます。"},
        {EIO, u"\nディスクの読み書きでエラーが発生しました。"},
        {EXDEV, u"\n（システムのエラー番号 18）"},
        {0, u""},
    };
    for (const auto& c : reasons) {
        torva::ProjectFileResult r;
        r.status = torva::ProjectFileStatus::CannotWrite;
        r.systemError = c.error;
        EXPECT_EQ(torva::ProjectFileErrorText(r, false, u"a.torv"), u"ファイル「a.torv」を保存できませんでした。" + c.reason);
    }

    // What real saves report.
    TempFolder folder;
    Fixture f;
    const fs::path readOnly = folder.path() / "ro.torv";
    WriteBytes(readOnly, {1, 2, 3});
    fs::permissions(readOnly, fs::perms::owner_read);
    fs::create_directory(folder.path() / "dir.torv");
    // The table above sets the error by hand; these saves show that the first system error also
    // survives the save's own cleaning up and reaches the result.
    const struct {
        fs::path target;
        int error;
    } saves[] = {
        {readOnly, EACCES},
        {folder.path() / "dir.torv", EISDIR},
        {folder.path() / "no" / "p.torv", ENOENT},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.target.string());
        const torva::ProjectFileResult r = torva::SaveProjectFile(f.doc, s.target);
        EXPECT_EQ(r.status, torva::ProjectFileStatus::CannotWrite);
        EXPECT_EQ(r.systemError, s.error);
    }
}

namespace {

// Sets the file's modification time `seconds` into the past.
void Age(const fs::path& file, int seconds)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    // The first entry is the access time and the second the modification time; both are set alike.
    // AT_SYMLINK_NOFOLLOW makes the call act on a link itself and not on its target.
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace

TEST(ProjectFile, SaveRemovesOnlyTheStaleTemporaryFilesOfEarlierSaves)
{
    // A temporary name is ".torv-", four decimal numbers joined by hyphens, and ".tmp". The
    // rejected names each break one part: too few or too many numbers, a letter, no leading dot,
    // something after the end, or an empty number.
    EXPECT_TRUE(torva::IsTemporarySaveName(torva::TemporarySaveName("/x/p.torv", 3).filename().string()));
    for (const char* name : {".torv-1-2-3.tmp", ".torv-1-2-3-4-5.tmp", ".torv-a-2-3-4.tmp", "torv-1-2-3-4.tmp",
                             ".torv-1-2-3-4.tmp~", ".torv--2-3-4.tmp", ".torv-1-2-3-.tmp"})
        EXPECT_FALSE(torva::IsTemporarySaveName(name)) << name;

    TempFolder folder;
    const fs::path& dir = folder.path();
    // Creates a file and then sets its age in seconds. The expected results put the border between
    // stale and fresh somewhere above 1 and at most at 60 seconds.
    const auto put = [&](const std::string& name, int age) {
        WriteBytes(dir / name, Bytes(100, 7));
        Age(dir / name, age);
    };
    put(".torv-4000001-0-11-0.tmp", 3600);  // left by a killed save: goes
    put(".torv-4000001-1-12-0.tmp", 60);    // likewise
    put(".torv-4000002-0-13-0.tmp", 1);     // just written: may be a save in progress
    put(".torv-4000003-0-14-0.tmp", 3600);  // held locked below: a save in progress
    put(".torv-notmine.tmp", 3600);         // not one of ours
    put("other.tmp", 3600);
    fs::create_symlink(dir / "other.tmp", dir / ".torv-4000004-0-15-0.tmp");
    put(".torv-4000005-0-16-0.tmp", 3600);  // another user's
    // Only the superuser may give a file away, so the call must succeed exactly when the test runs
    // as one. Otherwise the file remains the user's own, counts as stale and is removed with the
    // others.
    ASSERT_EQ(::chown((dir / ".torv-4000005-0-16-0.tmp").c_str(), ::geteuid() + 1, ::getegid()) == 0,
              ::geteuid() == 0);
    const int held = ::open((dir / ".torv-4000003-0-14-0.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file description, so the save meets the lock when it opens the
    // file anew, even within this same process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    Fixture f;
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, dir / "p.torv"));
    ::close(held);
    std::vector<std::string> left = {".torv-4000002-0-13-0.tmp", ".torv-4000003-0-14-0.tmp", ".torv-4000004-0-15-0.tmp",
                                     ".torv-notmine.tmp", "other.tmp", "p.torv"};
    // The expected names depend on whether the chown took effect. The position of the insertion
    // does not matter because the list is sorted next.
    if (::geteuid() == 0) left.insert(left.begin() + 3, ".torv-4000005-0-16-0.tmp");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folder.Names(), left);

    // Saved through a link in another folder: the temporary files lie beside the file it names.
    // The file whose lock has ended meanwhile goes too.
    TempFolder links;
    fs::create_symlink(dir / "p.torv", links.path() / "link.torv");
    put(".torv-4000006-0-17-0.tmp", 3600);
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, links.path() / "link.torv"));
    // Its lock ended when the descriptor was closed after the first save, so age alone decides
    // now. The newly added file of the same age goes too and never enters the list.
    std::erase(left, ".torv-4000003-0-14-0.tmp");
    EXPECT_EQ(folder.Names(), left);
}

TEST(ProjectFile, SavesKilledHalfWayLeaveNothingBehindTheNextSave)
{
    TempFolder folder;
    const fs::path file = folder.path() / "p.torv";
    Fixture f;
    // A project of a few megabytes, so that a kill often lands inside the write.
    f.doc.m_listWaves.Add(u"w");
    // 524288 samples of 8 bytes make a file of over 4 MiB.
    f.doc.m_listWaves.SetSamples(u"w", std::vector<double>(1 << 19, 1.5));
    // A first complete save is timed to scale the kills, and its file serves as the reference for
    // the check after them.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, file));
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const Bytes saved = ReadBytes(file);

    // Kills spread over two saves' time (however fast this build saves), until a few landed
    // inside a write.
    int leftBehind = 0;
    for (int kill = 0; kill < 40 && leftBehind < 3; ++kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The child saves again and again, so a kill that comes later than one save's time
            // still meets a save in progress.
            for (;;) torva::SaveProjectFile(f.doc, file);
        }
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(saveTime.count() * (kill % 20) / 10 + 500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Everything except the project counts as left behind. The leftovers add up over the kills
        // because they are too fresh for the following saves to remove them.
        leftBehind = static_cast<int>(folder.Names().size()) - 1;
    }
    EXPECT_GT(leftBehind, 0) << "no kill landed inside a save";
    // The target is always whole, whatever the moment of the kill.
    EXPECT_EQ(ReadBytes(file), saved);
    // Makes the leftovers old enough to be stale. Without this the next save would take them for
    // saves in progress and keep them.
    for (const std::string& name : folder.Names())
        if (name != "p.torv") Age(folder.path() / name, 60);
    ASSERT_TRUE(torva::SaveProjectFile(f.doc, file));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.torv"});
}
