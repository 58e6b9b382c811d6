// The shipped-table readers behind the document's reset: which files are read, in which order, and
// how a table error ends the program.
#include <gtest/gtest.h>

#include <fstream>

#include "DataTablesTestSupport.h"
#include "support/KestruneDocTestSupport.h"
#include "document/DamCoefficientSet.h"
#include "document/DataTables.h"
#include "document/FaultTableRow.h"
#include "document/KestruneDoc.h"
#include "document/NumberText.h"
#include "document/WaveList.h"

using tables_test::CoefTable;
using tables_test::kH;
using tables_test::MessageRecorder;
using tables_test::TempFolder;

namespace {

// A host whose presence checks look at a given program folder.
class FolderHost : public doctest_support::RecorderHost {
public:
    explicit FolderHost(std::u16string folder) : folder_(std::move(folder)) {}
    // Overriding the check points the document's reset at the test's folder, while the presence
    // check and its message remain the library's own.
    bool CheckDamCoefFiles(std::vector<std::u16string>& paths) override
    {
        return torva::CheckDamCoefFiles(folder_, paths);
    }
    bool CheckSystemDataFiles(std::vector<std::u16string>& paths) override
    {
        return torva::CheckSystemDataFiles(folder_, paths);
    }
    bool CheckLowSpecFiles(std::vector<std::u16string>& paths) override
    {
        return torva::CheckLowSpecFiles(folder_, paths);
    }

private:
    // The text must end in "/", because relative names are put directly behind it.
    std::u16string folder_;
};

// A document reset against the folder with the shipped-table readers.
struct ResetDocument {
    // The document receives the addresses of two sibling members and uses them again at each
    // reset, so this struct has to stay where it was built.
    explicit ResetDocument(const std::u16string& folder) : host(folder), doc(&host, &loader) {}
    bool reset() { return doc.ResetToDefaults(); }

    // Declaration order matters: host and loader are built before the document that points to
    // them, and destroyed after it.
    FolderHost host;
    torva::ShippedTableLoader loader;
    CKestruneDoc doc;
};

}  // namespace

TEST(ShippedTableLoader, LowerSpectraComeKeyFilesFirstAndWithDescendingPeriods)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    // By name this file would be listed first, yet it has to load last because it is not one of
    // the key files. Its periods ascend, which also makes it a case for the reversal.
    dir.write(u"LowSpec/a.csv", {u"a", u"0.01,1", u"0.02,2", u"5.0,3"});
    ResetDocument d(dir.folder());
    MessageRecorder rec;
    ASSERT_TRUE(d.reset());
    EXPECT_TRUE(rec.texts.empty());
    const CWaveList& list = d.doc.m_listLowerSpectrum;
    EXPECT_EQ(list.GetNames(), (std::vector<std::u16string>{u"h20_h", u"h20_v", u"h17", u"a"}));
    // Ascending files are reversed; descending ones and single points are kept.
    EXPECT_EQ(list.GetSpectrumPeriodsAt(0), (std::vector<double>{1.0, 0.1}));
    // Values travel with their periods: the file has 0.1,500 before 1.0,100, so the reversed lists
    // are {1.0, 0.1} and {100, 500}.
    EXPECT_EQ(list.GetSpectrumValuesAt(0), (std::vector<double>{100.0, 500.0}));
    EXPECT_EQ(list.GetSpectrumPeriodsAt(1), (std::vector<double>{0.1}));
    EXPECT_EQ(list.GetSpectrumPeriodsAt(2), (std::vector<double>{1.0, 0.1}));
    EXPECT_EQ(list.GetSpectrumValuesAt(2), (std::vector<double>{80.0, 400.0}));
    EXPECT_EQ(list.GetSpectrumPeriodsAt(3), (std::vector<double>{5.0, 0.02, 0.01}));
    EXPECT_EQ(list.GetSpectrumValuesAt(3), (std::vector<double>{3.0, 2.0, 1.0}));
    // No record carries the guideline's name, so none is active.
    EXPECT_EQ(list.GetActiveName(), u"");
}

TEST(ShippedTableLoader, TheSpectrumNamedAsTheGuidelineBecomesTheDefault)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    // Only the first line changes. The record's name comes from that line and not from the file
    // name, so h20_h.csv still loads first but now carries the default's name.
    dir.write(u"LowSpec/h20_h.csv", {CKestruneDoc::kDefaultLowerSpectrumName, u"0.1,500"});
    ResetDocument d(dir.folder());
    MessageRecorder rec;
    ASSERT_TRUE(d.reset());
    EXPECT_EQ(d.doc.m_listLowerSpectrum.GetActiveName(), CKestruneDoc::kDefaultLowerSpectrumName);
    EXPECT_FALSE(d.doc.m_listLowerSpectrum.GetRecordAt(1)->m_bActive);
}

TEST(ShippedTableLoader, CoefficientSetsOnePerFileInNameOrderAndTheFaultTable)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    // "A" sorts before "H", so this additional set comes ahead of the four required ones.
    dir.write(u"DamCoef/A_extra.csv", CoefTable(kH, u"1", u"extra", {}));
    // The file name merely contains "FaultData.csv", which is enough for it to be read. It sorts
    // before FaultData.csv, and FaultData.csv.csv sorts after it, which gives the order F0, F1,
    // F9.
    dir.write(u"SystemData/AddFaultData.csv", {u"F0,前,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2"});
    dir.write(u"SystemData/FaultData.csv.csv", {u"F9,後,3,0,0,0,0,0,0,0,0,0,0,0,0,1,2"});
    // This line would be refused if it were read, so the empty message list below shows that the
    // file was skipped.
    dir.write(u"SystemData/other.csv", {u"not a fault line"});
    ResetDocument d(dir.folder());
    MessageRecorder rec;
    ASSERT_TRUE(d.reset());
    EXPECT_TRUE(rec.texts.empty());

    std::vector<std::u16string> names;
    for (const auto& s : d.doc.m_vecDamCoef) {
        names.push_back(s.m_strName);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"extra", u"eh", u"ev", u"mh", u"mv"}));
    // Index 1 is the set "eh" from the minimal tables. Their row is 0.1,1,1,1,1,0.5 and then
    // zeros, so 0.5 can only come from the sixth field.
    EXPECT_EQ(d.doc.m_vecDamCoef[1].GetColumn6(), (std::vector<double>{0.5}));

    std::vector<std::u16string> codes;
    for (const auto& r : d.doc.m_vecFaultTable) {
        codes.push_back(r.m_strCode);
    }
    EXPECT_EQ(codes, (std::vector<std::u16string>{u"F0", u"F1", u"F9"}));
    EXPECT_EQ(d.doc.GetFaultTableNameAt(1), u"断層1");
}

TEST(ShippedTableLoader, ABadFirstOrSecondCoefficientLineEndsWithExitCodeOne)
{
    struct Case {
        std::vector<std::u16string> lines;
        const char16_t* suffix;
    };
    // The first heading has one comma too many and the second distance type is neither 0 nor 1.
    // Both must be refused by the reader itself.
    const std::vector<Case> cases = {
        {CoefTable(u"(水平)H20ダム距離減衰,", u"0", u"n", {}), u"の1行目が正しい文字列ではありません。"},
        {CoefTable(kH, u"2", u"n", {}), u"の2行目に正しい数値与えられていません。"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        tables_test::WriteMinimalTables(dir);
        // Overwriting a required file keeps the presence check satisfied, so the failure has to
        // come from reading the content.
        dir.write(u"DamCoef/H20_Ehd_V.csv", c.lines);
        ResetDocument d(dir.folder());
        MessageRecorder rec;
        EXPECT_FALSE(d.reset());
        // Exactly one message is expected: loading stops at the first bad file.
        EXPECT_EQ(rec.texts, (std::vector<std::u16string>{dir.path(u"DamCoef/H20_Ehd_V.csv") + c.suffix}));
        EXPECT_EQ(rec.exitCode(), 1);
    }
}

TEST(ShippedTableLoader, ShortLinesAndEmptySpectraEndWithExitCodeOne)
{
    struct Case {
        const char16_t* file;
        std::vector<std::u16string> lines;
        const char16_t* suffix;
    };
    const std::vector<Case> cases = {
        {u"SystemData/FaultData.csv", {u"F1,n,0,1,2,3"}, u"の1行目のデータが不足しています。"},
        {u"LowSpec/h17.csv", {u"h17", u"0.1,100", u"0.2"}, u"の3行目のデータが不足しています。"},
        {u"LowSpec/a.csv", {u"a"}, u"にデータ行がありません。"},
        {u"DamCoef/H20_MinDis_V.csv", CoefTable(kH, u"0", u"n", {u"0.1,1,1"}), u"の5行目のデータが不足しています。"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        tables_test::WriteMinimalTables(dir);
        dir.write(c.file, c.lines);
        ResetDocument d(dir.folder());
        MessageRecorder rec;
        EXPECT_FALSE(d.reset());
        EXPECT_EQ(rec.texts, (std::vector<std::u16string>{dir.path(c.file) + c.suffix}));
        // Bad content gives exit code 1, whereas a missing file gives 0.
        EXPECT_EQ(rec.exitCode(), 1);
    }
}

TEST(ShippedTableLoader, AMissingTableAtResetEndsWithExitCodeZero)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    ResetDocument d(dir.folder());
    MessageRecorder rec;
    // The first reset has to succeed, so that the second can fail only because of the removed
    // file.
    ASSERT_TRUE(d.reset());
    // Removed while the program runs: the next New or Open ends it.
    dir.remove(u"LowSpec/h17.csv");
    EXPECT_FALSE(d.reset());
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{u"LowSpec\\h17.csv" u"がありません。"}));
    EXPECT_EQ(rec.exitCode(), 0);
}

// The tables shipped in data/ pass every check and load without a message.
TEST(ShippedTables, LoadWithoutAMessage)
{
    ResetDocument d(torva::Utf8ToUtf16(TORVA_SHIPPED_TABLES_DIR "/"));
    MessageRecorder rec;
    EXPECT_TRUE(d.reset());
    EXPECT_TRUE(rec.texts.empty()) << (rec.texts.empty() ? "" : torva::Utf16ToUtf8(rec.texts[0]));
    // -1 stands for no exit request at all, which differs from the 0 of a missing table.
    EXPECT_EQ(rec.exitCode(), -1);

    // Both equations with both distance types, every column as long as the periods.
    int found[2][2] = {{0, 0}, {0, 0}};
    for (const auto& s : d.doc.m_vecDamCoef) {
        // Any equation other than the horizontal one is counted as vertical here.
        const int eq = s.m_strEquation == CKestruneDoc::kHorizontalEquation ? 0 : 1;
        // The assertion comes before the count because the distance type is used as an index into
        // an array of two.
        ASSERT_TRUE(s.m_nDistanceType == 0 || s.m_nDistanceType == 1);
        ++found[eq][s.m_nDistanceType];
        EXPECT_FALSE(s.GetColumn1().empty());
        // Columns are numbered from 1 and the upper bound is included. Column 1 holds the periods
        // and serves as the reference length.
        for (int k = 2; k <= CDamCoefficientSet::kColumnCount; ++k) {
            EXPECT_EQ(s.GetColumn(k).size(), s.GetColumn1().size());
        }
        EXPECT_NE(s.m_strName.find(u"（試験用・設計には使用不可）"), std::u16string::npos);
    }
    // One table per pair matters because a later table silently replaces an earlier one of the
    // same equation and type.
    EXPECT_EQ(found[0][0], 1);
    EXPECT_EQ(found[0][1], 1);
    EXPECT_EQ(found[1][0], 1);
    EXPECT_EQ(found[1][1], 1);
    EXPECT_FALSE(d.doc.m_vecFaultTable.empty());
    const CWaveList& lower = d.doc.m_listLowerSpectrum;
    ASSERT_EQ(lower.GetCount(), 3);
    for (int i = 0; i < lower.GetCount(); ++i) {
        const auto periods = lower.GetSpectrumPeriodsAt(i);
        // Descending order is checked by the ends alone; equality allows a spectrum of one point.
        EXPECT_GE(periods.front(), periods.back());
        EXPECT_NE(lower.GetNameAt(i).find(u"（試験用・設計には使用不可）"), std::u16string::npos);
    }
}

TEST(ShippedTables, ZoneOutlinesHoldNineteenBlocksOfVertices)
{
    std::ifstream in(TORVA_SOURCE_DIR "/data/SystemData/keiarea.csv", std::ios::binary);
    ASSERT_TRUE(in);
    std::string line;
    int blocks = 0;
    int vertices = 0;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so a CR before the line feed is still there and would
        // make the comparison with "KEI" fail.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "KEI") {
            // A new heading closes the block before it, which needs at least three vertices to
            // enclose an area. The first heading has no block before it.
            EXPECT_TRUE(blocks == 0 || vertices >= 3);
            ++blocks;
            vertices = 0;
            continue;
        }
        std::size_t pos = 0;
        double x = 0.0;
        double y = 0.0;
        // The scan leaves pos behind the number. For "1,1" it goes from 0 to 1, finds the comma
        // there, and ++pos starts the second scan at 2. The length test must come before
        // line[pos].
        ASSERT_TRUE(torva::ScanDouble(line, pos, x) && pos < line.size() && line[pos] == ',' &&
                    torva::ScanDouble(line, ++pos, y))
            << line;
        EXPECT_TRUE(x >= 0 && x <= 500 && y >= 0 && y <= 500) << line;
        ++vertices;
    }
    EXPECT_EQ(blocks, 19);
    // No heading follows the last block, so its vertices are checked after the loop.
    EXPECT_GE(vertices, 3);
}

TEST(ShippedTableLoader, AFileNameThatIsNotUtf8IsOpenedAndShownAsCodePage932)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    // "テスト.csv" with a code page 932 name, as an archive from another system leaves it.
    const std::string sjisName = "\x83\x65\x83\x58\x83\x67.csv";
    // The raw bytes go straight to the file system, since dir.write would build the name from
    // UTF-16. The temporary stream closes at the end of the statement, so the content is on file
    // before the reset.
    const auto put = [&](const std::string& bytes) {
        std::ofstream(torva::ToFsPath(dir.path(u"LowSpec")) / sjisName, std::ios::binary) << bytes;
    };
    put("a\r\n0.01,1\r\n");
    {
        // The block ends this recorder before the next one starts; otherwise its destructor would
        // remove the later recorder's sink.
        ResetDocument d(dir.folder());
        MessageRecorder rec;
        ASSERT_TRUE(d.reset());
        EXPECT_TRUE(rec.texts.empty());
        EXPECT_EQ(d.doc.m_listLowerSpectrum.GetNames(), (std::vector<std::u16string>{u"h20_h", u"h20_v", u"h17", u"a"}));
    }
    // The same file is cut down to its name line, to provoke a message that has to show the file's
    // name in readable form.
    put("a\r\n");
    ResetDocument d(dir.folder());
    MessageRecorder rec;
    EXPECT_FALSE(d.reset());
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], dir.path(u"LowSpec/テスト.csvにデータ行がありません。"));
}
