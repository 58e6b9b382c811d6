// The three result files of a waveform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/ResultFiles.h"
#include "document/TextConversion.h"

namespace {

// Binary mode keeps the CR LF pairs as they are on disk. A file that cannot be opened reads as an
// empty string, so a failed write shows up as a mismatch in the comparison.
std::string ReadBytes(const std::u16string& path)
{
    std::ifstream in(torva::ToFsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

torva::ResultSeries Series()
{
    // The values cover the number formats: -2.0 loses its decimals, while 1.5e-7 and 3e10 need an
    // exponent. The periods descend, so a writer that sorted them would be noticed.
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
    // The series holds no times, so the first column comes from index and time step: 0, 0.01, 0.02
    // for three samples.
    EXPECT_EQ(ReadBytes(base + u".csv"), title + ", 0.01, 1\r\n0, 1.5\r\n0.01, -2\r\n0.02, 1.5e-007\r\n");
    // The spectrum files take their first column from their own periods, yet their header still
    // carries the time step of the wave.
    EXPECT_EQ(ReadBytes(base + u"_AccSpec.csv"),
              *torva::Utf16ToCp932(u"地震波形_加速度応答スペクトル") + ", 0.01, 1\r\n0.02, 300\r\n0.01, 250.25\r\n");
    EXPECT_EQ(ReadBytes(base + u"_FFT.csv"),
              *torva::Utf16ToCp932(u"地震波形_フーリエスペクトル") + ", 0.01, 1\r\n0.04, 12\r\n0.02, 3e+010\r\n");
}

TEST(ResultFiles, ReportsEveryFileNotWritten)
{
    // An unwritable folder: all three.
    const std::u16string base = u"/no/such/folder/result";
    const std::vector<std::u16string> failed = torva::WriteResultFiles(base, u".csv", Series());
    // Fatal on a wrong count, because failed[2] is read next. The paths come in writing order:
    // wave, response spectrum, Fourier spectrum.
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[2], base + u"_FFT.csv");
    EXPECT_EQ(torva::ResultFilesWarning(failed),
              base + u".csv\n" + base + u"_AccSpec.csv\n" + base + u"_FFT.csv\nを書き込めません。");
    // An empty column is skipped and reported; the others are written.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "result_files_empty";
    std::filesystem::create_directories(dir);
    torva::ResultSeries s = Series();
    // Two periods now face no values, which makes this one column pair unwritable.
    s.spectrumValues.clear();
    const std::u16string ok = torva::FromFsPath(dir / "r");
    // With an empty extension the suffix ends the file name, as in "r_AccSpec".
    EXPECT_EQ(torva::WriteResultFiles(ok, u"", s), std::vector<std::u16string>{ok + u"_AccSpec"});
    EXPECT_TRUE(std::filesystem::exists(dir / "r"));
    EXPECT_TRUE(std::filesystem::exists(dir / "r_FFT"));
}

TEST(ResultFiles, TitleCharacterOutsideTheCodePageIsWrittenAsAQuestionMark)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "result_files_title";
    std::filesystem::create_directories(dir);
    torva::ResultSeries s = Series();
    s.name = u"波\u00e9形";
    const std::u16string base = torva::FromFsPath(dir / "t");
    ASSERT_TRUE(torva::WriteResultFiles(base, u".csv", s).empty());
    // Eight bytes are compared: two for 波, one for the question mark, two for 形 and three for ",
    // 0".
    EXPECT_EQ(ReadBytes(base + u".csv").substr(0, 8), *torva::Utf16ToCp932(u"波") + "?" + *torva::Utf16ToCp932(u"形") + ", 0");
}
