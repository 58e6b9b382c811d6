// The table steps of the document reset: which files are read, in which order, and how a table
// error ends the program.
#include <gtest/gtest.h>

#include "DataTablesTestSupport.h"
#include "document/DamCoefficientSet.h"
#include "document/DataTables.h"
#include "document/FaultTableRow.h"
#include "document/NumberText.h"
#include "document/WaveList.h"

using tables_test::CoefTable;
using tables_test::kH;
using tables_test::MessageRecorder;
using tables_test::TempFolder;

TEST(LoadLowerSpectrumList, ReadsKeyFilesFirstAndHoldsEverySpectrumDescending)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    dir.write(u"LowSpec/a.csv", {u"a", u"0.01,1", u"0.02,2", u"5.0,3"});
    CWaveList list;
    list.Add(u"old");
    MessageRecorder rec;
    ASSERT_TRUE(torva::LoadLowerSpectrumList(dir.folder(), list));
    EXPECT_TRUE(rec.texts.empty());
    EXPECT_EQ(list.GetNames(), (std::vector<std::u16string>{u"h20_h", u"h20_v", u"h17", u"a"}));
    // Ascending files are reversed, descending ones and single points kept.
    EXPECT_EQ(list.GetSpectrumPeriodsAt(0), (std::vector<double>{1.0, 0.1}));
    EXPECT_EQ(list.GetSpectrumValuesAt(0), (std::vector<double>{100.0, 500.0}));
    EXPECT_EQ(list.GetSpectrumPeriodsAt(1), (std::vector<double>{0.1}));
    EXPECT_EQ(list.GetSpectrumPeriodsAt(2), (std::vector<double>{1.0, 0.1}));
    EXPECT_EQ(list.GetSpectrumValuesAt(2), (std::vector<double>{80.0, 400.0}));
    EXPECT_EQ(list.GetSpectrumPeriodsAt(3), (std::vector<double>{5.0, 0.02, 0.01}));
    EXPECT_EQ(list.GetSpectrumValuesAt(3), (std::vector<double>{3.0, 2.0, 1.0}));
    // No record carries the default name, so none is active.
    EXPECT_EQ(list.GetActiveName(), u"");
}

TEST(LoadLowerSpectrumList, TheRecordNamedAsTheGuidelineIsTheDefault)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    dir.write(u"LowSpec/h20_h.csv", {torva::kDefaultLowerSpectrumName, u"0.1,500"});
    CWaveList list;
    MessageRecorder rec;
    ASSERT_TRUE(torva::LoadLowerSpectrumList(dir.folder(), list));
    EXPECT_EQ(list.GetActiveName(), torva::kDefaultLowerSpectrumName);
    EXPECT_FALSE(list.GetRecordAt(1)->m_bActive);
    EXPECT_EQ(torva::SelectDefaultLowerSpectrum(list), 3);
}

TEST(LoadLowerSpectrumList, ABadSpectrumEndsWithExitCodeOne)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    dir.write(u"LowSpec/h17.csv", {u"h17"});
    CWaveList list;
    MessageRecorder rec;
    EXPECT_FALSE(torva::LoadLowerSpectrumList(dir.folder(), list));
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{dir.path(u"LowSpec/h17.csv") + u"にデータ行がありません。"}));
    EXPECT_EQ(rec.exitCode(), 1);
}

TEST(LoadLowerSpectrumList, AMissingSpectrumEndsWithExitCodeZeroAndKeepsTheList)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    dir.remove(u"LowSpec/h17.csv");
    CWaveList list;
    list.Add(u"old");
    MessageRecorder rec;
    EXPECT_FALSE(torva::LoadLowerSpectrumList(dir.folder(), list));
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{u"LowSpec\\h17.csv" u"がありません。"}));
    EXPECT_EQ(rec.exitCode(), 0);
    EXPECT_EQ(list.GetNames(), (std::vector<std::u16string>{u"old"}));
}

TEST(LoadCoefficientTables, OneSetPerFileInNameOrder)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    dir.write(u"DamCoef/A_extra.csv", CoefTable(kH, u"1", u"extra", {}));
    std::vector<CDamCoefficientSet> sets(2);
    MessageRecorder rec;
    ASSERT_TRUE(torva::LoadCoefficientTables(dir.folder(), sets));
    EXPECT_TRUE(rec.texts.empty());
    ASSERT_EQ(sets.size(), 5u);
    std::vector<std::u16string> names;
    for (const auto& s : sets) {
        names.push_back(s.m_strName);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"extra", u"eh", u"ev", u"mh", u"mv"}));
    EXPECT_EQ(sets[1].GetColumn6(), (std::vector<double>{0.5}));
}

TEST(LoadCoefficientTables, ABadFirstOrSecondLineEndsWithExitCodeOne)
{
    struct Case {
        std::vector<std::u16string> lines;
        const char16_t* suffix;
    };
    const std::vector<Case> cases = {
        {CoefTable(u"(水平)H20ダム距離減衰,", u"0", u"n", {}), u"の1行目が正しい文字列ではありません。"},
        {CoefTable(kH, u"2", u"n", {}), u"の2行目に正しい数値与えられていません。"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        tables_test::WriteMinimalTables(dir);
        dir.write(u"DamCoef/H20_Ehd_V.csv", c.lines);
        std::vector<CDamCoefficientSet> sets;
        MessageRecorder rec;
        EXPECT_FALSE(torva::LoadCoefficientTables(dir.folder(), sets));
        EXPECT_EQ(rec.texts, (std::vector<std::u16string>{dir.path(u"DamCoef/H20_Ehd_V.csv") + c.suffix}));
        EXPECT_EQ(rec.exitCode(), 1);
    }
}

TEST(LoadFaultTable, ReadsEveryFileWhoseNameContainsTheKeyInNameOrder)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    dir.write(u"SystemData/AddFaultData.csv", {u"F0,前,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2"});
    dir.write(u"SystemData/FaultData.csv.csv", {u"F9,後,3,0,0,0,0,0,0,0,0,0,0,0,0,1,2"});
    dir.write(u"SystemData/other.csv", {u"not a fault line"});
    std::vector<CFaultTableRow> rows(1);
    MessageRecorder rec;
    ASSERT_TRUE(torva::LoadFaultTable(dir.folder(), rows));
    EXPECT_TRUE(rec.texts.empty());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_strCode, u"F0");
    EXPECT_EQ(rows[1].m_strCode, u"F1");
    EXPECT_EQ(rows[1].m_strName, u"断層1");
    EXPECT_EQ(rows[2].m_strCode, u"F9");
}

TEST(LoadFaultTable, AShortLineEndsWithExitCodeOne)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    dir.write(u"SystemData/FaultData.csv", {u"F1,n,0,1,2,3"});
    std::vector<CFaultTableRow> rows;
    MessageRecorder rec;
    EXPECT_FALSE(torva::LoadFaultTable(dir.folder(), rows));
    EXPECT_EQ(rec.texts,
              (std::vector<std::u16string>{dir.path(u"SystemData/FaultData.csv") + u"の1行目のデータが不足しています。"}));
    EXPECT_EQ(rec.exitCode(), 1);
}

// The tables shipped in data/ must pass every check and load without a message.
TEST(ShippedTables, LoadWithoutAMessage)
{
    const std::u16string folder = torva::Utf8ToUtf16(TORVA_SOURCE_DIR "/data/");
    MessageRecorder rec;
    std::vector<CDamCoefficientSet> sets;
    std::vector<CFaultTableRow> rows;
    CWaveList lower;
    EXPECT_TRUE(torva::LoadCoefficientTables(folder, sets));
    EXPECT_TRUE(torva::LoadFaultTable(folder, rows));
    EXPECT_TRUE(torva::LoadLowerSpectrumList(folder, lower));
    EXPECT_TRUE(rec.texts.empty()) << (rec.texts.empty() ? "" : torva::Utf16ToUtf8(rec.texts[0]));
    EXPECT_EQ(rec.exitCode(), -1);

    // Both equations with both distance types, each with rows of twelve columns.
    int found[2][2] = {{0, 0}, {0, 0}};
    for (const auto& s : sets) {
        const int eq = s.m_strEquation == tables_test::kH ? 0 : 1;
        ++found[eq][s.m_nDistanceType];
        EXPECT_FALSE(s.GetColumn1().empty());
        for (int k = 2; k <= CDamCoefficientSet::kColumnCount; ++k) {
            EXPECT_EQ(s.GetColumn(k).size(), s.GetColumn1().size());
        }
        EXPECT_NE(s.m_strName.find(u"（試験用・設計には使用不可）"), std::u16string::npos);
    }
    EXPECT_EQ(found[0][0], 1);
    EXPECT_EQ(found[0][1], 1);
    EXPECT_EQ(found[1][0], 1);
    EXPECT_EQ(found[1][1], 1);
    EXPECT_FALSE(rows.empty());
    ASSERT_EQ(lower.GetCount(), 3);
    for (int i = 0; i < lower.GetCount(); ++i) {
        const auto periods = lower.GetSpectrumPeriodsAt(i);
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
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("KEI", 0) == 0) {
            EXPECT_GE(vertices, blocks == 0 ? 0 : 3);
            ++blocks;
            vertices = 0;
            continue;
        }
        std::size_t pos = 0;
        double x = 0.0;
        double y = 0.0;
        ASSERT_TRUE(torva::ScanDouble(line, pos, x) && line[pos] == ',' && torva::ScanDouble(line, ++pos, y)) << line;
        EXPECT_TRUE(x >= 0 && x <= 500 && y >= 0 && y <= 500) << line;
        ++vertices;
    }
    EXPECT_EQ(blocks, 19);
    EXPECT_GE(vertices, 3);
}
