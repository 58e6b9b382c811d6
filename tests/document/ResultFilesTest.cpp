// The three result files of a waveform.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "document/ProjectFile.h"
#include "document/ResultFiles.h"
#include "document/TextConversion.h"
#include "document/WaveCsv.h"
#include "support/FileSizeLimit.h"

namespace {

using torva::ResultFileState;

// Opened in binary mode so that \r\n reaches the comparisons unchanged. A missing file reads as an
// empty string, so a comparison with expected content fails instead of throwing.
std::string ReadBytes(const std::u16string& path)
{
    std::ifstream in(torva::ToFsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The smallest series that is accepted for all three files. The samples carry no times: sample k
// lies at k * timeStep, so the third is written at 0.02. Each spectrum has its own periods, which
// must match its values in number. 1.5e-7 and 3e10 are there for the way exponents are written.
// The refusal tests each spoil one property of a copy.
torva::ResultSeries Series()
{
    torva::ResultSeries s;
    s.name = u"地震波形";
    s.timeStep = 0.01;
    s.samples = {1.5, -2.0, 1.5e-7};
    s.spectrumPeriods = {0.02, 0.01};
    s.spectrumValues = {300.0, 250.25};
    s.fourierPeriods = {0.04, 0.02};
    s.fourierAmplitudes = {12.0, 3e10};
    return s;
}

}  // namespace

namespace {

// A folder of its own per test; FileNames lists what it holds (a temporary file left behind would
// show there).
class ResultFilesTest : public ::testing::Test {
protected:
    // Removing the folder first clears what an interrupted run left, which would otherwise show up
    // in FileNames. ResultFilePaths fixes the order that the indexes rely on throughout: 0 is the
    // time history (res.csv), 1 the acceleration spectrum (res_AccSpec.csv), 2 the Fourier
    // spectrum (res_FFT.csv).
    void SetUp() override
    {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("result_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        base_ = torva::FromFsPath(dir_ / "res");
        paths_ = torva::ResultFilePaths(base_, u".csv");
    }
    // The hook is set through a free function and so outlives the fixture; it is reset here in
    // case a test ends before doing so itself. Permissions are restored before the removal because
    // one test leaves a file read-only.
    void TearDown() override
    {
        torva::SetResultFilesRenameHook(nullptr);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }
    // An earlier result: each file holds its own name, so that a mix shows.
    void WriteEarlierSet()
    {
        // Each stream is a temporary, so the file is flushed and closed before the next one is
        // opened. Opening truncates, which lets the table tests call this again for every case.
        for (const std::u16string& path : paths_)
            std::ofstream(torva::ToFsPath(path), std::ios::binary) << "earlier " << torva::ToFsPath(path).filename().string();
    }
    std::string Earlier(std::size_t k) const { return "earlier " + torva::ToFsPath(paths_[k]).filename().string(); }
    // Lists folders as well as files, but only the top level. A set makes the comparison
    // independent of the order in which the directory is read. The insert relies on a path
    // converting to std::string, as it does where native paths are narrow.
    std::set<std::string> FileNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.insert(entry.path().filename());
        return names;
    }
    // Contents and names are both needed: the contents show that no target was replaced, the names
    // that nothing was left beside them. It expects WriteEarlierSet to have run and all three
    // paths to be plain files, so tests that turn one into a folder or a link check the files
    // singly.
    void ExpectEarlierSetKept()
    {
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(ReadBytes(paths_[k]), Earlier(k)) << k;
        EXPECT_EQ(FileNames(), (std::set<std::string>{"res.csv", "res_AccSpec.csv", "res_FFT.csv"}));
    }
    // Keeps the order of the paths and drops path and reason, so a case can be compared as three
    // states.
    std::vector<ResultFileState> States(const torva::ResultFilesOutcome& outcome) const
    {
        std::vector<ResultFileState> states;
        for (const torva::ResultFileOutcome& file : outcome.files) states.push_back(file.state);
        return states;
    }

    std::filesystem::path dir_;
    std::u16string base_;
    std::array<std::u16string, 3> paths_;
};

}  // namespace

TEST_F(ResultFilesTest, WritesTheThreeFilesWithTitlesColumnsAndLineEnds)
{
    // With earlier files in place, the test covers replacing them and not just creating new ones.
    WriteEarlierSet();
    const torva::ResultFilesOutcome outcome = torva::WriteResultFiles(base_, u".csv", Series());
    EXPECT_TRUE(outcome.AllWritten());
    EXPECT_TRUE(torva::ResultFilesWarning(outcome).empty());
    const std::string title = *torva::Utf16ToCp932(u"地震波形");
    // The time column is computed from the step, and the exponent has three digits: 1.5e-7 becomes
    // 1.5e-007. The spectrum files below take their first column from the periods, in the order
    // given, without sorting.
    EXPECT_EQ(ReadBytes(paths_[0]), title + ", 0.01, 1\r\n0, 1.5\r\n0.01, -2\r\n0.02, 1.5e-007\r\n");
    EXPECT_EQ(ReadBytes(paths_[1]),
              *torva::Utf16ToCp932(u"地震波形_加速度応答スペクトル") + ", 0.01, 1\r\n0.02, 300\r\n0.01, 250.25\r\n");
    EXPECT_EQ(ReadBytes(paths_[2]),
              *torva::Utf16ToCp932(u"地震波形_フーリエスペクトル") + ", 0.01, 1\r\n0.04, 12\r\n0.02, 3e+010\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"res.csv", "res_AccSpec.csv", "res_FFT.csv"}));
}

TEST_F(ResultFilesTest, AFolderNamedLikeOneFileReplacesNoneAndSaysSoFileByFile)
{
    WriteEarlierSet();
    std::filesystem::remove(torva::ToFsPath(paths_[1]));
    // A file cannot be renamed over a folder, so this path must fail. The other two could be
    // written, but they are Withheld: Failed marks a file with a problem of its own, Withheld one
    // held back because of another.
    std::filesystem::create_directory(torva::ToFsPath(paths_[1]));
    const torva::ResultFilesOutcome outcome = torva::WriteResultFiles(base_, u".csv", Series());
    EXPECT_EQ(States(outcome),
              (std::vector{ResultFileState::Withheld, ResultFileState::Failed, ResultFileState::Withheld}));
    EXPECT_EQ(ReadBytes(paths_[0]), Earlier(0));
    EXPECT_EQ(ReadBytes(paths_[2]), Earlier(2));
    EXPECT_TRUE(std::filesystem::is_directory(torva::ToFsPath(paths_[1])));
    EXPECT_EQ(FileNames(), (std::set<std::string>{"res.csv", "res_AccSpec.csv", "res_FFT.csv"}));
    const std::u16string withheld = u"\n　ほかのファイルを書き込めないため、書き込んでいません。";
    EXPECT_EQ(torva::ResultFilesWarning(outcome),
              u"結果ファイルを書き込めませんでした。どのファイルも書き込んでいません（既にあるファイルは元のままです）。\n\n" +
                  paths_[0] + withheld + u"\n" + paths_[1] + u"\n　同じ名前のフォルダがあります。\n" + paths_[2] + withheld);
}

TEST_F(ResultFilesTest, RefusedDataOrTitlesReplaceNone)
{
    torva::ResultSeries emptyColumn = Series();
    emptyColumn.spectrumValues.clear();
    torva::ResultSeries unequal = Series();
    // Three amplitudes now face two periods. The mismatch is reported with the same reason as an
    // empty column.
    unequal.fourierAmplitudes.push_back(1.0);
    torva::ResultSeries comma = Series();
    comma.name = u"El Centro, NS 1940";
    torva::ResultSeries noStep = Series();
    noStep.timeStep = 0.0;
    torva::ResultSeries notANumber = Series();
    notANumber.spectrumValues[1] = std::nan("");
    // Long enough for the time history, too long with a spectrum suffix.
    torva::ResultSeries tooLong = Series();
    // The suffixes add 11 characters for the acceleration spectrum and 10 for the Fourier
    // spectrum, giving titles of 261 and 260. The time history uses the bare 250, so it is only
    // withheld.
    tooLong.name = std::u16string(250, u'波');
    const std::u16string badName = u"波形名が空か長すぎるか、カンマまたは改行を含んでいます。";
    const struct {
        const char* what;
        torva::ResultSeries series;
        std::vector<ResultFileState> states;
        std::u16string firstFailure;
    } cases[] = {
        {"empty column", emptyColumn, {ResultFileState::Withheld, ResultFileState::Failed, ResultFileState::Withheld},
         u"書き込むデータがありません。"},
        {"columns of unequal length", unequal,
         {ResultFileState::Withheld, ResultFileState::Withheld, ResultFileState::Failed}, u"書き込むデータがありません。"},
        {"comma in the name", comma, {ResultFileState::Failed, ResultFileState::Failed, ResultFileState::Failed}, badName},
        {"time step 0", noStep, {ResultFileState::Failed, ResultFileState::Failed, ResultFileState::Failed},
         u"時間間隔が正しくありません。"},
        {"a value that is no number", notANumber,
         {ResultFileState::Withheld, ResultFileState::Failed, ResultFileState::Withheld}, u"数値でない値を含んでいます。"},
        {"name too long for the spectra", tooLong,
         {ResultFileState::Withheld, ResultFileState::Failed, ResultFileState::Failed}, badName},
    };
    for (const auto& c : cases) {
        // Rewritten for every case, so that a case which did replace a file cannot disturb the
        // next one.
        WriteEarlierSet();
        const torva::ResultFilesOutcome outcome = torva::WriteResultFiles(base_, u".csv", c.series);
        EXPECT_EQ(States(outcome), c.states) << c.what;
        // Only the first failed file's reason is compared. Name and time step are shared by all
        // three files and fail them all, while a bad column fails only its own file.
        for (const torva::ResultFileOutcome& file : outcome.files) {
            if (file.state == ResultFileState::Failed) {
                EXPECT_EQ(file.reason, c.firstFailure) << c.what;
                break;
            }
        }
        ExpectEarlierSetKept();
    }
}

TEST_F(ResultFilesTest, ADiskThatFillsUpWhileTheSetIsWrittenReplacesNone)
{
    // A file-size limit stands for the full disk; the file that hits it differs per case. The last
    // one hitting it is the set where the first two would have been replaced file by file.
    const struct {
        const char* what;
        std::size_t bigFile;
    } cases[] = {{"time history", 0}, {"Fourier spectrum", 2}};
    for (const auto& c : cases) {
        WriteEarlierSet();
        torva::ResultSeries big = Series();
        // Each row takes at least the six bytes of "1, 1\r\n", so 5000 rows need 30000 bytes or
        // more against a limit of 4096. The other two files hold a few short rows and stay below
        // it.
        if (c.bigFile == 0) big.samples.assign(5000, 1.0);
        if (c.bigFile == 2) {
            big.fourierPeriods.assign(5000, 1.0);
            big.fourierAmplitudes.assign(5000, 1.0);
        }
        // Declared outside the block so that the result outlives the limit. The limit must be
        // lifted before the next case writes its earlier set.
        torva::ResultFilesOutcome outcome;
        {
            const torva::test::ScopedFileSizeLimit fullDisk(4096);
            // Without an active limit the write would succeed and replace the files, so the test
            // stops here.
            ASSERT_TRUE(fullDisk.Active());
            outcome = torva::WriteResultFiles(base_, u".csv", big);
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const bool isBig = k == c.bigFile;
            // In the second case the two files before the big one meet no problem of their own,
            // yet they stay Withheld. Replacing may therefore begin only once the content of all
            // three has been written.
            EXPECT_EQ(outcome.files[k].state, isBig ? ResultFileState::Failed : ResultFileState::Withheld) << c.what;
            if (isBig) {
                EXPECT_EQ(outcome.files[k].reason, u"ファイルが大きすぎます。") << c.what;
            }
        }
        ExpectEarlierSetKept();
    }
}

TEST_F(ResultFilesTest, AReadOnlyFileReplacesNoneAndIsNamedAsTheProjectSaveNamesIt)
{
    WriteEarlierSet();
    // On POSIX systems a rename needs write permission on the folder, not on the file it replaces.
    // A read-only target would therefore be replaced unless its own permission is looked at first.
    std::filesystem::permissions(torva::ToFsPath(paths_[2]), std::filesystem::perms::owner_read);
    const torva::ResultFilesOutcome outcome = torva::WriteResultFiles(base_, u".csv", Series());
    EXPECT_EQ(outcome.files[2], (torva::ResultFileOutcome{paths_[2], ResultFileState::Failed,
                                                          u"保存先に書き込む権限がありません。"}));
    ExpectEarlierSetKept();
    // A read-only file system is named as such, in the project save's words.
    const torva::WaveCsvWriteResult readOnly{torva::WaveCsvWriteError::CannotWrite, EROFS};
    // The result is built by hand, so the wording can be tested without a read-only file system.
    EXPECT_EQ(torva::WaveCsvWriteReason(readOnly), u"保存先は読み取り専用です。");
    EXPECT_EQ(torva::WaveCsvWriteReason(readOnly), torva::FileWriteFailureReason(EROFS));
}

TEST_F(ResultFilesTest, TwoNamesOfTheSetLinkedToOneFileReplaceNone)
{
    WriteEarlierSet();
    std::filesystem::remove(torva::ToFsPath(paths_[0]));
    // The link target is relative and resolves inside the test folder, so paths_[0] and paths_[2]
    // lead to one file. Writing both would leave a single content under two names. The clash is
    // reported on the later name.
    std::filesystem::create_symlink("res_FFT.csv", torva::ToFsPath(paths_[0]));
    const torva::ResultFilesOutcome outcome = torva::WriteResultFiles(base_, u".csv", Series());
    EXPECT_EQ(outcome.files[2], (torva::ResultFileOutcome{paths_[2], ResultFileState::Failed,
                                                          u"ほかの結果ファイルと同じファイルを指しています。"}));
    // Mixed stands for a set that was partly replaced; a failure found before any file is replaced
    // does not count.
    EXPECT_FALSE(outcome.Mixed());
    EXPECT_EQ(ReadBytes(paths_[1]), Earlier(1));
    EXPECT_EQ(ReadBytes(paths_[2]), Earlier(2));
    EXPECT_EQ(FileNames(), (std::set<std::string>{"res.csv", "res_AccSpec.csv", "res_FFT.csv"}));
}

namespace {

// The hook receives only an index, so the path to block is handed over here. It must be set before
// the hook is installed.
std::filesystem::path g_blockedTarget;

// Puts a folder holding a file where the second file is about to go, as another program might.
void BlockSecondRename(std::size_t index)
{
    // The index counts from 0 and the hook runs before each rename. At index 1 the first file is
    // already in place, which gives the partly replaced set this test needs.
    if (index != 1) return;
    std::filesystem::remove(g_blockedTarget);
    std::filesystem::create_directory(g_blockedTarget);
    std::ofstream(g_blockedTarget / "inside") << "x";
}

}  // namespace

TEST_F(ResultFilesTest, ARenameThatFailsAfterAnotherSucceededSaysWhichFilesAreNew)
{
    WriteEarlierSet();
    g_blockedTarget = torva::ToFsPath(paths_[1]);
    torva::SetResultFilesRenameHook(&BlockSecondRename);
    const torva::ResultFilesOutcome outcome = torva::WriteResultFiles(base_, u".csv", Series());
    torva::SetResultFilesRenameHook(nullptr);
    // The one outcome here in which old and new files stand side by side: the first file is not
    // rolled back, and the third is not attempted after the second fails.
    EXPECT_TRUE(outcome.Mixed());
    EXPECT_EQ(States(outcome),
              (std::vector{ResultFileState::Written, ResultFileState::Failed, ResultFileState::Withheld}));
    EXPECT_NE(ReadBytes(paths_[0]), Earlier(0));
    EXPECT_EQ(ReadBytes(paths_[2]), Earlier(2));
    // The name res_AccSpec.csv now belongs to the folder the hook made. Its inner file does not
    // show, because FileNames stays at the top level. No temporary file may remain, even for the
    // two files that were not put in place.
    EXPECT_EQ(FileNames(), (std::set<std::string>{"res.csv", "res_AccSpec.csv", "res_FFT.csv"}));
    EXPECT_EQ(torva::ResultFilesWarning(outcome),
              u"結果ファイルの一部だけを新しい結果に置き換えました。3つのファイルは同じ結果ではありません。\n\n" + paths_[0] +
                  u"\n　新しい結果を書き込みました。\n" + paths_[1] +
                  u"\n　置き換えられませんでした（元のままです）。同じ名前のフォルダがあります。\n" + paths_[2] +
                  u"\n　前のファイルを置き換えられなかったため、書き込んでいません（元のままです）。");
}

TEST(ResultFileNames, TheRuleOfTheWaveformName)
{
    // The limit leaves room for the longest suffix: 248 + 11 = 259 characters pass, 249 + 11 = 260
    // do not. It counts characters and not bytes, since 250 one-byte letters are refused as well.
    // The literal with \x1a is split in two because a following b would be read as another hex
    // digit.
    const struct {
        std::u16string name;
        torva::ResultNameProblem problem;
    } cases[] = {
        {u"", torva::ResultNameProblem::Empty},
        {u"El Centro, NS 1940", torva::ResultNameProblem::Separator},
        {u"a\r\nb", torva::ResultNameProblem::Separator},
        {u"a\nb", torva::ResultNameProblem::Separator},
        {u"a\x1a" u"b", torva::ResultNameProblem::Unwritable},
        {std::u16string(248, u'波'), torva::ResultNameProblem::None},
        {std::u16string(249, u'波'), torva::ResultNameProblem::TooLong},
        {std::u16string(250, u'w'), torva::ResultNameProblem::TooLong},
        {u"El Centro NS 1940", torva::ResultNameProblem::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(torva::CheckResultName(c.name), c.problem) << torva::Utf16ToUtf8(c.name);
        // The refusal text is empty exactly when the check finds no problem, so callers can use
        // either one.
        EXPECT_EQ(torva::ResultNameRefusal(c.name).empty(), c.problem == torva::ResultNameProblem::None);
    }
    EXPECT_EQ(torva::ResultNameRefusal(std::u16string(250, u'w')),
              u"波形名が長すぎるため、結果ファイルを出力できません。\n結果ファイルの波形名は248文字までです（この波形名は250文字です）。");
    EXPECT_EQ(torva::ResultNameRefusal(u"El Centro, NS 1940"),
              u"波形名「El Centro, NS 1940」にカンマ（,）または改行が含まれているため、結果ファイルを出力できません。\n"
              u"結果ファイルの波形名にカンマと改行は使えません。");
}

// Ties the limit in CheckResultName to what the writer accepts: a name of exactly that length must
// pass with every suffix.
TEST_F(ResultFilesTest, TheLongestNameTheRuleAllowsIsWrittenInAllThreeAndReadsBack)
{
    torva::ResultSeries s = Series();
    s.name = std::u16string(torva::kMaxResultNameLength, u'波');
    ASSERT_TRUE(torva::WriteResultFiles(base_, u".csv", s).AllWritten());
    for (const std::u16string& path : paths_) {
        const torva::WaveCsvParse parsed = torva::ParseWaveCsvBytes(ReadBytes(path));
        EXPECT_EQ(parsed.error, torva::WaveCsvError::None);
        // Only the beginning is compared, since the titles of the two spectrum files carry a
        // suffix after the name.
        EXPECT_EQ(parsed.name.substr(0, s.name.size()), s.name);
    }
}

TEST_F(ResultFilesTest, TheOverwriteQuestionNamesEveryExistingFileOfTheSet)
{
    EXPECT_TRUE(torva::ExistingResultFiles(base_, u".csv").empty());
    std::ofstream(torva::ToFsPath(paths_[0])) << "x";
    std::ofstream(torva::ToFsPath(paths_[2])) << "x";
    std::filesystem::create_directory(dir_ / "res_AccSpec.csv");  // refused when written, not asked about
    // The folder is left out because the question is about replacing files, and a folder cannot be
    // replaced by one. The order is that of the paths.
    const std::vector<std::u16string> existing = torva::ExistingResultFiles(base_, u".csv");
    EXPECT_EQ(existing, (std::vector<std::u16string>{paths_[0], paths_[2]}));
    EXPECT_EQ(torva::ResultFilesOverwriteQuestion(existing),
              u"次のファイルは既にあります。\n" + paths_[0] + u"\n" + paths_[2] + u"\n置き換えますか？");
}

// Uses a folder of its own, outside the fixture. An unwritable character in the title does not
// refuse the file, unlike a comma or a line break in the name.
TEST(ResultFiles, TitleCharacterOutsideTheCodePageIsWrittenAsAQuestionMark)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "result_files_title";
    std::filesystem::create_directories(dir);
    torva::ResultSeries s = Series();
    s.name = u"波\u00e9形";
    const std::u16string base = torva::FromFsPath(dir / "t");
    ASSERT_TRUE(torva::WriteResultFiles(base, u".csv", s).AllWritten());
    // Eight bytes cover the title and the start of the step: two for each kanji, one for the
    // question mark and three for ", 0".
    EXPECT_EQ(ReadBytes(base + u".csv").substr(0, 8), *torva::Utf16ToCp932(u"波") + "?" + *torva::Utf16ToCp932(u"形") + ", 0");
}
