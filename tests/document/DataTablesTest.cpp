// Folder listings, presence checks and the three table readers.
#include <gtest/gtest.h>

#include "DataTablesTestSupport.h"
#include "document/DamCoefficientSet.h"
#include "document/DataTables.h"
#include "document/FaultTableRow.h"
#include "document/KestruneDoc.h"

using tables_test::CoefTable;
using tables_test::kH;
using tables_test::kV;
using tables_test::MessageRecorder;
using tables_test::TempFolder;

// The pattern matches the extension in either case, so C.CSV is listed. Sorting goes by character
// code, which puts "C" before "a".
TEST(ListFolderFiles, ListsMatchingFilesSortedByNameWithoutFolders)
{
    TempFolder dir;
    dir.write(u"LowSpec/b.csv", {u"x"});
    dir.write(u"LowSpec/a.csv", {u"x"});
    dir.write(u"LowSpec/C.CSV", {u"x"});
    dir.write(u"LowSpec/notes.txt", {u"x"});
    // Writing the inner file creates the folder sub.csv, which matches the pattern but must not be
    // listed.
    dir.write(u"LowSpec/sub.csv/inner.csv", {u"x"});  // a folder named like a table

    // Found paths are added behind what the caller already has, so "kept" has to remain in front.
    std::vector<std::u16string> paths = {u"kept"};
    std::vector<std::u16string> names;
    EXPECT_TRUE(ListFolderFiles(dir.path(u"LowSpec/*.csv"), paths, names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"C.CSV", u"a.csv", u"b.csv"}));
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"kept", dir.path(u"LowSpec/C.CSV"), dir.path(u"LowSpec/a.csv"),
                                                  dir.path(u"LowSpec/b.csv")}));
}

TEST(ListFolderFiles, MissingFolderListsNothing)
{
    TempFolder dir;
    std::vector<std::u16string> paths;
    std::vector<std::u16string> names;
    // A folder that does not exist gives false without a message being needed, and both lists stay
    // empty.
    EXPECT_FALSE(ListFolderFiles(dir.path(u"DamCoef/*.csv"), paths, names));
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(names.empty());
}

TEST(PresenceChecks, CompleteFoldersPassAndListEveryCsvFile)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    // A file beyond the required four must be listed as well, because the paths handed back are
    // what gets loaded.
    dir.write(u"DamCoef/Extra.csv", CoefTable(kH, u"0", u"x", {}));
    MessageRecorder rec;

    std::vector<std::u16string> paths;
    EXPECT_TRUE(torva::CheckDamCoefFiles(dir.folder(), paths));
    EXPECT_EQ(paths, (std::vector<std::u16string>{dir.path(u"DamCoef/Extra.csv"), dir.path(u"DamCoef/H20_Ehd_H.csv"),
                                                  dir.path(u"DamCoef/H20_Ehd_V.csv"),
                                                  dir.path(u"DamCoef/H20_MinDis_H.csv"),
                                                  dir.path(u"DamCoef/H20_MinDis_V.csv")}));
    // The list is emptied between checks so that each size counts one folder only.
    paths.clear();
    EXPECT_TRUE(torva::CheckLowSpecFiles(dir.folder(), paths));
    EXPECT_EQ(paths.size(), 3u);
    paths.clear();
    EXPECT_TRUE(torva::CheckSystemDataFiles(dir.folder(), paths));
    // The two files are FaultData.csv and keiarea.csv; the check lists both, although only the
    // first is a fault table.
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_TRUE(rec.texts.empty());
    EXPECT_EQ(rec.exitCode(), -1);
}

struct MissingCase {
    const char16_t* removed;   // files removed from the complete folder, ";"-separated
    const char16_t* expected;  // the message
    int check;                 // 0 LowSpec, 1 DamCoef, 2 SystemData
};

// The fixture holds no state: each case builds its own folder, so a removal in one cannot affect
// another.
class MissingTable : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingTable, ReportsTheFirstMissingFileAndEndsWithExitCodeZero)
{
    const MissingCase& c = GetParam();
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    std::u16string removed = c.removed;
    // Splits the list at ";". With "LowSpec/h20_h.csv;LowSpec/h20_v.csv" the first name runs from
    // 0 to 17, the second from 18 to 35, and start becomes 36, past the size of 35, which ends the
    // loop.
    for (std::size_t start = 0; start <= removed.size();) {
        // Without a further ";" find gives npos, and min cuts that back to the end of the text.
        const std::size_t end = std::min(removed.find(u';', start), removed.size());
        dir.remove(removed.substr(start, end - start));
        start = end + 1;
    }
    MessageRecorder rec;
    std::vector<std::u16string> paths;
    bool ok = true;
    switch (c.check) {
    case 0: ok = torva::CheckLowSpecFiles(dir.folder(), paths); break;
    case 1: ok = torva::CheckDamCoefFiles(dir.folder(), paths); break;
    default: ok = torva::CheckSystemDataFiles(dir.folder(), paths); break;
    }
    EXPECT_FALSE(ok);
    // One message even when several files are missing. The assertion also protects the index
    // accesses below.
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], c.expected);
    EXPECT_EQ(rec.icons[0], torva::MessageIcon::None);
    EXPECT_EQ(rec.exitCode(), 0);
}

// The reporting order is not the loading order: with both h20 files gone, h20_v.csv is named
// first, although h20_h.csv is loaded first. The message for FaultData.csv carries no folder,
// unlike the others. Changing either breaks these texts.
INSTANTIATE_TEST_SUITE_P(
    EachRequiredFile, MissingTable,
    ::testing::Values(
        MissingCase{u"LowSpec/h17.csv", u"LowSpec\\h17.csv" u"がありません。", 0},
        MissingCase{u"LowSpec/h20_v.csv", u"LowSpec\\h20_v.csv" u"がありません。", 0},
        MissingCase{u"LowSpec/h20_h.csv", u"LowSpec\\h20_h.csv" u"がありません。", 0},
        // Several missing: the first in reporting order.
        MissingCase{u"LowSpec/h20_h.csv;LowSpec/h20_v.csv", u"LowSpec\\h20_v.csv" u"がありません。", 0},
        MissingCase{u"DamCoef/H20_Ehd_H.csv", u"DamCoef\\H20_Ehd_H.csv" u"がありません。", 1},
        MissingCase{u"DamCoef/H20_Ehd_V.csv", u"DamCoef\\H20_Ehd_V.csv" u"がありません。", 1},
        MissingCase{u"DamCoef/H20_MinDis_H.csv", u"DamCoef\\H20_MinDis_H.csv" u"がありません。", 1},
        MissingCase{u"DamCoef/H20_MinDis_V.csv", u"DamCoef\\H20_MinDis_V.csv" u"がありません。", 1},
        MissingCase{u"SystemData/keiarea.csv", u"SystemData\\keiarea.csv" u"がありません。", 2},
        MissingCase{u"SystemData/FaultData.csv", u"FaultData.csv" u"がありません。", 2}));

// The "*.csv" pattern ignores case in the extension, but a required file must be named exactly, so
// H17.csv does not stand in for h17.csv.
TEST(PresenceChecks, RequiredNamesAreCaseSensitiveAndAnEmptyFolderReportsTheFirst)
{
    TempFolder dir;
    tables_test::WriteMinimalTables(dir);
    // The removal must come first: on a file system that ignores case, the write below would
    // otherwise reopen the old file and keep its old name.
    dir.remove(u"LowSpec/h17.csv");
    dir.write(u"LowSpec/H17.csv", {u"h17", u"0.1,1"});
    {
        // The block ends the first recorder before the second is created, because they share one
        // message sink and one exit request.
        MessageRecorder rec;
        std::vector<std::u16string> paths;
        EXPECT_FALSE(torva::CheckLowSpecFiles(dir.folder(), paths));
        EXPECT_EQ(rec.texts, (std::vector<std::u16string>{u"LowSpec\\h17.csv" u"がありません。"}));
    }
    TempFolder empty;
    MessageRecorder rec;
    std::vector<std::u16string> paths;
    // Here even the DamCoef folder is absent. That is reported like a missing file, with the first
    // required name.
    EXPECT_FALSE(torva::CheckDamCoefFiles(empty.folder(), paths));
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{u"DamCoef\\H20_Ehd_H.csv" u"がありません。"}));
    EXPECT_EQ(rec.exitCode(), 0);
}

// The function works on the path texts alone, so the files need not exist.
TEST(LowerSpectrumOrder, KeyFilesFirstThenTheOthersInListingOrder)
{
    const std::u16string f = u"/prog/LowSpec/";
    const std::vector<std::u16string> listed = {f + u"a.csv", f + u"h17.csv", f + u"h20_h.csv", f + u"h20_v.csv",
                                                f + u"z.csv"};
    EXPECT_EQ(torva::OrderLowerSpectrumPaths(listed),
              (std::vector<std::u16string>{f + u"h20_h.csv", f + u"h20_v.csv", f + u"h17.csv", f + u"a.csv",
                                           f + u"z.csv"}));
}

TEST(LowerSpectrumOrder, OnlyTheFileNameCanMatchAKey)
{
    // A folder name that contains a key name, and a file name that merely contains one.
    const std::u16string f = u"/h17.csv/LowSpec/";
    // "/h17.csv/" in the folder part must not turn a.csv into a key file, and old_h20_h.csv must
    // not pass for h20_h.csv. The two files that are no keys keep their listed order at the end.
    const std::vector<std::u16string> listed = {f + u"a.csv", f + u"old_h20_h.csv", f + u"h17.csv",
                                                f + u"h20_h.csv", f + u"h20_v.csv"};
    EXPECT_EQ(torva::OrderLowerSpectrumPaths(listed),
              (std::vector<std::u16string>{f + u"h20_h.csv", f + u"h20_v.csv", f + u"h17.csv", f + u"a.csv",
                                           f + u"old_h20_h.csv"}));
}

// Looser than the key files of the spectra: the file name only has to contain "FaultData.csv", so
// OldFaultData.csv counts. Upper and lower case still matter, and a match in the folder part does
// not count.
TEST(FaultTableFiles, NameContainingTheKeyCountsButNotAFolderName)
{
    EXPECT_TRUE(torva::IsFaultTableFile(u"/p/SystemData/FaultData.csv"));
    EXPECT_TRUE(torva::IsFaultTableFile(u"/p/SystemData/OldFaultData.csv"));
    EXPECT_FALSE(torva::IsFaultTableFile(u"/p/FaultData.csv/SystemData/keiarea.csv"));
    EXPECT_FALSE(torva::IsFaultTableFile(u"/p/SystemData/faultdata.csv"));
}

TEST(LoadDamCoefficientCsv, ReadsHeaderAndTwelveColumnsSkippingBlankLines)
{
    TempFolder dir;
    // The second row also has a blank in front of 1.5 and an exponent in its last field; both are
    // accepted. The empty line and the line of blanks add no row.
    dir.write(u"t.csv", CoefTable(kV, u"1", u"試験表", {u"0.5,1,2,3,4,5,6,7,8,9,10,11", u"", u"  ",
                                                        u"1.0, 1.5,2,3,4,5,6,7,8,9,10,-1e-3"}));
    MessageRecorder rec;
    CDamCoefficientSet set;
    ASSERT_TRUE(LoadDamCoefficientCsv(dir.path(u"t.csv"), set));
    EXPECT_TRUE(rec.texts.empty());
    EXPECT_EQ(set.m_strEquation, kV);
    EXPECT_EQ(set.m_nDistanceType, 1);
    EXPECT_EQ(set.m_strName, u"試験表");
    // Each row adds one value to each of the twelve columns, so two rows give two values per
    // column, and the last field, -1e-3, ends up in column 12.
    EXPECT_EQ(set.GetColumn1(), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(set.GetColumn2(), (std::vector<double>{1.0, 1.5}));
    EXPECT_EQ(set.GetColumn12(), (std::vector<double>{11.0, -1e-3}));
}

// The suffix holds only the text behind the path, because the temporary folder has a new name in
// each run.
struct BadCoefCase {
    std::vector<std::u16string> lines;
    const char16_t* suffix;  // the message after the path
};

class BadCoefficientTable : public ::testing::TestWithParam<BadCoefCase> {};

// Calls the reader directly, without a document. The returned false, the single message and its
// icon are checked here; the exit code is covered by the tests that go through a reset.
TEST_P(BadCoefficientTable, IsRefusedWithItsMessage)
{
    TempFolder dir;
    dir.write(u"bad.csv", GetParam().lines);
    MessageRecorder rec;
    CDamCoefficientSet set;
    EXPECT_FALSE(LoadDamCoefficientCsv(dir.path(u"bad.csv"), set));
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{dir.path(u"bad.csv") + GetParam().suffix}));
    EXPECT_EQ(rec.icons, (std::vector<torva::MessageIcon>{torva::MessageIcon::None}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadCoefficientTable,
    ::testing::Values(
        BadCoefCase{CoefTable(kH + u",", u"0", u"n", {}), u"の1行目が正しい文字列ではありません。"},
        BadCoefCase{CoefTable(u"H20ダム距離減衰", u"0", u"n", {}), u"の1行目が正しい文字列ではありません。"},
        BadCoefCase{{}, u"の1行目が正しい文字列ではありません。"},
        BadCoefCase{CoefTable(kH, u"2", u"n", {}), u"の2行目に正しい数値与えられていません。"},
        BadCoefCase{CoefTable(kH, u"-1", u"n", {}), u"の2行目に正しい数値与えられていません。"},
        BadCoefCase{CoefTable(kH, u"x", u"n", {}), u"の2行目に正しい数値与えられていません。"},
        BadCoefCase{{kH}, u"の2行目に正しい数値与えられていません。"},
        BadCoefCase{CoefTable(kH, u"0", u"n", {u"0.1,1,1,1,1,0.5,0,0,0,0,0,0", u"", u"0.2,1,1,1,1,0.5,0,0,0,0,0"}),
                    u"の7行目のデータが不足しています。"},
        BadCoefCase{CoefTable(kH, u"1", u"n", {u"0.1 ,1,1,1,1,0.5,0,0,0,0,0,0"}),
                    u"の5行目のデータが不足しています。"}));

TEST(LoadDamCoefficientCsv, LineTwoIsReadAsTheCScannerDoesAndTheTableMayHaveNoRows)
{
    TempFolder dir;
    // Blanks before the number and text behind it do not matter, so " 1 (等価)" gives 1. The table
    // is written with bare line feeds, which the reader must accept as well as CR LF.
    dir.write(u"t.csv", CoefTable(kH, u" 1 (等価)", u"n", {}), "\n");
    MessageRecorder rec;
    CDamCoefficientSet set;
    ASSERT_TRUE(LoadDamCoefficientCsv(dir.path(u"t.csv"), set));
    EXPECT_EQ(set.m_nDistanceType, 1);
    // Four heading lines without any row are a valid table, unlike a spectrum, which needs at
    // least one point.
    EXPECT_TRUE(set.GetColumn1().empty());
    EXPECT_TRUE(rec.texts.empty());
}

TEST(TableFiles, AFileThatCannotBeOpenedIsReported)
{
    TempFolder dir;
    MessageRecorder rec;
    CDamCoefficientSet set;
    std::u16string name;
    std::vector<double> p;
    std::vector<double> v;
    std::vector<CFaultTableRow> rows;
    // The folder exists but the file does not, so each of the three readers fails at opening and
    // has to give the same message.
    const std::u16string path = dir.path(u"none.csv");
    EXPECT_FALSE(LoadDamCoefficientCsv(path, set));
    EXPECT_FALSE(ReadSpectrumCsv(path, name, p, v));
    EXPECT_FALSE(torva::ReadFaultDataCsv(path, rows));
    const std::u16string expected = path + u"を開けません。（読み取りオープン）";
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{expected, expected, expected}));
}

TEST(ReadSpectrumCsv, ReadsNameAndPointsAsWritten)
{
    TempFolder dir;
    // Line feeds only, a blank line and no line end after the last line.
    dir.writeBytes(u"s.csv", torva::Utf16ToCp932(u"下限スペクトル（試験）\n0.01,100\n\n0.02,200.5\n5.0,1e1").value());
    MessageRecorder rec;
    std::u16string name;
    // Old content must be replaced: 9.0 may not appear in the result. The fault table reader
    // differs, since it appends.
    std::vector<double> periods = {9.0};
    std::vector<double> values = {9.0};
    ASSERT_TRUE(ReadSpectrumCsv(dir.path(u"s.csv"), name, periods, values));
    EXPECT_EQ(name, u"下限スペクトル（試験）");
    // The periods stay ascending here. Turning them round is a separate step, done by
    // ReverseIfAscending. The last value, written 1e1, is read as 10.
    EXPECT_EQ(periods, (std::vector<double>{0.01, 0.02, 5.0}));
    EXPECT_EQ(values, (std::vector<double>{100.0, 200.5, 10.0}));
    EXPECT_TRUE(rec.texts.empty());
}

TEST(ReadSpectrumCsv, RefusesShortLinesAndFilesWithoutData)
{
    TempFolder dir;
    dir.write(u"short.csv", {u"name", u"0.1,100", u"0.2"});
    dir.write(u"empty.csv", {u"name", u"", u" "});
    MessageRecorder rec;
    std::u16string name;
    std::vector<double> p;
    std::vector<double> v;
    EXPECT_FALSE(ReadSpectrumCsv(dir.path(u"short.csv"), name, p, v));
    EXPECT_FALSE(ReadSpectrumCsv(dir.path(u"empty.csv"), name, p, v));
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{dir.path(u"short.csv") + u"の3行目のデータが不足しています。",
                                                      dir.path(u"empty.csv") + u"にデータ行がありません。"}));
}

// Both lists must be turned together so that each value stays with its period. Equal first and
// last periods do not count as ascending, and empty lists must pass through unharmed.
TEST(ReverseIfAscending, ReversesOnlyAscendingPeriods)
{
    struct Case {
        std::vector<double> periods, values, wantPeriods, wantValues;
    };
    const std::vector<Case> cases = {
        {{0.01, 0.02, 5.0}, {1, 2, 3}, {5.0, 0.02, 0.01}, {3, 2, 1}},
        {{5.0, 0.02, 0.01}, {3, 2, 1}, {5.0, 0.02, 0.01}, {3, 2, 1}},
        {{0.5}, {7}, {0.5}, {7}},
        {{1.0, 3.0, 1.0}, {1, 2, 3}, {1.0, 3.0, 1.0}, {1, 2, 3}},  // equal ends: kept
        {{}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // The function changes its arguments in place, so it works on copies of the constant case
        // data.
        auto p = c.periods;
        auto v = c.values;
        ReverseIfAscending(p, v);
        EXPECT_EQ(p, c.wantPeriods);
        EXPECT_EQ(v, c.wantValues);
    }
}

TEST(ReadFaultDataCsv, ReadsCodesJapaneseNamesPointsAndReferencePosition)
{
    TempFolder dir;
    // The fields are code, name, segment index, four points of three coordinates, then longitude
    // and latitude, 17 in all. Blanks after a comma are dropped from the name and the numbers, and
    // a further field such as "extra" is ignored.
    dir.write(u"f.csv", {u"F001, 試験用断層帯, 0,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38.25",
                         u"",
                         u"F001,試験用断層帯,1, -1.5,2,3,4,5,6,7,8,9,10,11,12,137.75,38.5,extra"});
    MessageRecorder rec;
    std::vector<CFaultTableRow> rows(1);  // rows are appended
    ASSERT_TRUE(torva::ReadFaultDataCsv(dir.path(u"f.csv"), rows));
    EXPECT_TRUE(rec.texts.empty());
    // One row was there before and two are read; the blank line adds none. The rows read from the
    // file therefore start at index 1.
    ASSERT_EQ(rows.size(), 3u);
    const CFaultTableRow& r = rows[1];
    EXPECT_EQ(r.m_strCode, u"F001");
    EXPECT_EQ(r.m_strName, u"試験用断層帯");
    EXPECT_EQ(r.m_nSegmentIndex, 0);
    // The twelve numbers come point by point as x, y, z. With 1 to 12 in the file, x takes every
    // third one from 1, y from 2 and z from 3.
    EXPECT_EQ(r.m_vecPointX, (std::vector<double>{1, 4, 7, 10}));
    EXPECT_EQ(r.m_vecPointY, (std::vector<double>{2, 5, 8, 11}));
    EXPECT_EQ(r.m_vecPointZ, (std::vector<double>{3, 6, 9, 12}));
    EXPECT_EQ(r.m_dRefLongitude, 137.5);
    EXPECT_EQ(r.m_dRefLatitude, 38.25);
    EXPECT_EQ(rows[2].m_nSegmentIndex, 1);
    EXPECT_EQ(rows[2].m_vecPointX.front(), -1.5);
    EXPECT_EQ(rows[2].m_dRefLatitude, 38.5);
}

// The code may not be empty and the segment index must be a number with the comma directly behind
// it, so both "x" and "0 " are refused.
TEST(ReadFaultDataCsv, RefusesALineWithMissingFields)
{
    const std::vector<std::u16string> bad = {
        u"F001,name,0,1,2,3,4,5,6,7,8,9,10,11,12,137.5",  // no latitude
        u",name,0,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38",   // empty code
        u"F001,name,x,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38",
        u"F001,name,0 ,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38",
    };
    for (const auto& line : bad) {
        TempFolder dir;
        // A good first line shows that the message names the line at fault, which is 2, and not
        // simply the first.
        dir.write(u"f.csv", {u"F0,ok,0,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38", line});
        MessageRecorder rec;
        std::vector<CFaultTableRow> rows;
        EXPECT_FALSE(torva::ReadFaultDataCsv(dir.path(u"f.csv"), rows)) << torva::Utf16ToUtf8(line);
        EXPECT_EQ(rec.texts, (std::vector<std::u16string>{dir.path(u"f.csv") + u"の2行目のデータが不足しています。"}));
    }
}

TEST(LoadFaultDataCsv, AppendsToTheDocumentsFaultTableWithoutMarkingIt)
{
    TempFolder dir;
    dir.write(u"SystemData/FaultData.csv", {u"F1,断層1,0,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38.0",
                                            u"F1,断層1,1,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38.0"});
    MessageRecorder rec;
    CKestruneDoc doc;
    // The row already present must keep index 0, so the loaded rows follow at 1 and 2.
    doc.m_vecFaultTable.resize(1);
    doc.m_vecFaultTable[0].m_strCode = u"F0";

    ASSERT_TRUE(doc.LoadFaultDataCsv(dir.path(u"SystemData/FaultData.csv")));
    ASSERT_EQ(doc.m_vecFaultTable.size(), 3u);
    EXPECT_EQ(doc.GetFaultTableCodeAt(0), u"F0");
    EXPECT_EQ(doc.GetFaultTableNameAt(1), u"断層1");
    EXPECT_EQ(doc.m_vecFaultTable[2].m_nSegmentIndex, 1);
    // The fault table is reference data and not part of the user's work, so loading it must not
    // make the document count as changed.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(rec.texts.empty());

    const std::u16string missing = dir.path(u"SystemData/none.csv");
    EXPECT_FALSE(doc.LoadFaultDataCsv(missing));
    // A failed load leaves the rows that are already there in place.
    EXPECT_EQ(doc.m_vecFaultTable.size(), 3u);
    EXPECT_EQ(rec.texts, (std::vector<std::u16string>{missing + u"を開けません。（読み取りオープン）"}));
}
