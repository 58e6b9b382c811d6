// The three result files of a waveform.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/ResultFiles.h"
#include "document/TextConversion.h"

namespace {

std::string ReadBytes(const std::u16string& path)
{
    std::ifstream in(torva::ToFsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

TEST(ResultFiles, WritesTheThreeFilesWithTitlesColumnsAndLineEnds)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "result_files";
    std::filesystem::create_directories(dir);
    const std::u16string base = torva::FromFsPath(dir / "result");
    EXPECT_TRUE(torva::WriteResultFiles(base, u".csv", Series()).empty());
    const std::string title = *torva::Utf16ToCp932(u"地震波形");
    EXPECT_EQ(ReadBytes(base + u".csv"), title + ", 0.01, 1\r\n0, 1.5\r\n0.01, -2\r\n0.02, 1.5e-007\r\n");
    EXPECT_EQ(ReadBytes(base + u"_AccSpec.csv"),
              *torva::Utf16ToCp932(u"地震波形_加速度応答スペクトル") + ", 0.01, 1\r\n0.02, 300\r\n0.01, 250.25\r\n");
    EXPECT_EQ(ReadBytes(base + u"_FFT.csv"),
              *torva::Utf16ToCp932(u"地震波形_フーリエスペクトル") + ", 0.01, 1\r\n0.04, 12\r\n0.02, 3e+010\r\n");
}

TEST(ResultFiles, ReportsEveryFileNotWrittenWithItsCause)
{
    // A folder that does not exist: all three.
    const std::u16string base = u"/no/such/folder/result";
    const std::vector<torva::ResultFileFailure> failed = torva::WriteResultFiles(base, u".csv", Series());
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[2].path, base + u"_FFT.csv");
    EXPECT_EQ(torva::ResultFilesWarning(failed),
              base + u".csv（保存先のフォルダがありません）\n" + base + u"_AccSpec.csv（保存先のフォルダがありません）\n" +
                  base + u"_FFT.csv（保存先のフォルダがありません）\nを書き込めません。既にあるファイルは変更していません。");
    // An empty column is refused and reported; the others are written.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "result_files_empty";
    std::filesystem::create_directories(dir);
    torva::ResultSeries s = Series();
    s.spectrumValues.clear();
    const std::u16string ok = torva::FromFsPath(dir / "r");
    EXPECT_EQ(torva::WriteResultFiles(ok, u"", s),
              (std::vector<torva::ResultFileFailure>{{ok + u"_AccSpec", u"書き込むデータがありません"}}));
    EXPECT_TRUE(std::filesystem::exists(dir / "r"));
    EXPECT_TRUE(std::filesystem::exists(dir / "r_FFT"));
}

namespace {

class ResultFilesOverOld : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("result_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        base_ = torva::FromFsPath(dir_ / "r");
        for (const std::u16string& path : torva::ResultFilePaths(base_, u".csv")) {
            std::ofstream(torva::ToFsPath(path), std::ios::binary) << "old";
        }
    }
    void TearDown() override
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }
    // The files of the folder besides the three (a temporary file left behind would show here).
    std::size_t FileCount() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
    }

    std::filesystem::path dir_;
    std::u16string base_;
};

}  // namespace

TEST_F(ResultFilesOverOld, RefusedTitlesLeaveTheOldFilesAndSayWhy)
{
    const struct {
        const char* what;
        std::u16string name;
        double timeStep;
        const char16_t* reason;
    } cases[] = {
        {"comma in the name", u"a,0.02", 0.01, u"波形名が空か長すぎるか、カンマまたは改行を含んでいます"},
        {"line break in the name", u"a\r\nb", 0.01, u"波形名が空か長すぎるか、カンマまたは改行を含んでいます"},
        {"time step 0", u"w", 0.0, u"時間間隔が正しくありません"},
    };
    for (const auto& c : cases) {
        torva::ResultSeries s = Series();
        s.name = c.name;
        s.timeStep = c.timeStep;
        const std::vector<torva::ResultFileFailure> failed = torva::WriteResultFiles(base_, u".csv", s);
        ASSERT_EQ(failed.size(), 3u) << c.what;
        for (const torva::ResultFileFailure& f : failed) {
            EXPECT_EQ(f.reason, c.reason) << c.what;
            EXPECT_EQ(ReadBytes(f.path), "old") << c.what;
        }
    }
    // A name the reader takes, but that grows too long with the spectrum suffix: the time history
    // is written, the two spectra are refused.
    torva::ResultSeries s = Series();
    s.name = std::u16string(250, u'波');
    const std::vector<torva::ResultFileFailure> failed = torva::WriteResultFiles(base_, u".csv", s);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].path, base_ + u"_AccSpec.csv");
    EXPECT_EQ(ReadBytes(base_ + u"_AccSpec.csv"), "old");
    EXPECT_NE(ReadBytes(base_ + u".csv"), "old");
    EXPECT_EQ(FileCount(), 3u);
}

TEST_F(ResultFilesOverOld, AFailedWriteLeavesTheOldFileWhole)
{
    // A read-only file is not replaced.
    std::filesystem::permissions(torva::ToFsPath(base_ + u"_FFT.csv"), std::filesystem::perms::owner_read);
    std::vector<torva::ResultFileFailure> failed = torva::WriteResultFiles(base_, u".csv", Series());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], (torva::ResultFileFailure{base_ + u"_FFT.csv", u"書き込みの権限がありません"}));
    EXPECT_EQ(ReadBytes(base_ + u"_FFT.csv"), "old");
    EXPECT_EQ(FileCount(), 3u);

    // A disk that fills up halfway through a file (here a file-size limit): the old contents stay,
    // no temporary file is left.
    std::filesystem::permissions(torva::ToFsPath(base_ + u"_FFT.csv"), std::filesystem::perms::owner_all);
    for (const std::u16string& path : torva::ResultFilePaths(base_, u".csv"))
        std::ofstream(torva::ToFsPath(path), std::ios::binary) << "old";
    torva::ResultSeries big = Series();
    big.samples.assign(5000, 1.0);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    failed = torva::WriteResultFiles(base_, u".csv", big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], (torva::ResultFileFailure{base_ + u".csv", u"ディスクの空きが足りません"}));
    EXPECT_EQ(ReadBytes(base_ + u".csv"), "old");
    EXPECT_NE(ReadBytes(base_ + u"_AccSpec.csv"), "old");
    EXPECT_EQ(FileCount(), 3u);
}

TEST(ResultFiles, TitleCharacterOutsideTheCodePageIsWrittenAsAQuestionMark)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "result_files_title";
    std::filesystem::create_directories(dir);
    torva::ResultSeries s = Series();
    s.name = u"波\u00e9形";
    const std::u16string base = torva::FromFsPath(dir / "t");
    ASSERT_TRUE(torva::WriteResultFiles(base, u".csv", s).empty());
    EXPECT_EQ(ReadBytes(base + u".csv").substr(0, 8), *torva::Utf16ToCp932(u"波") + "?" + *torva::Utf16ToCp932(u"形") + ", 0");
}
