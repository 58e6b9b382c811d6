/*
 * Tests the conversion of waveforms to and from CSV: the number formatter, the parser that works
 * on bytes in memory, and the file reader and writer. The parser tests pass byte strings directly
 * and check the error code and line number, while the file tests use a fixture that owns a scratch
 * directory and records the messages shown. Reader and writer are held to the same rules, so a
 * file the writer produces must be one the reader accepts. A failed read has to leave the caller's
 * variables untouched, and a failed write has to leave the old file.
 */
#include "document/WaveCsv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "document/MessageHooks.h"
#include "document/WaveSampleLimit.h"
#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;
using namespace torva;

namespace {

// "地震波形" in code page 932.
const std::string kSjisName = "\x92\x6e\x90\x6b\x94\x67\x8c\x60";

// Gives each test an empty directory and a message sink that answers Ok, so a refusal ends up in
// messages_ where the test can compare its text and icon.
class WaveCsvFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory bears the running test's name, so tests of this fixture running in
        // separate processes do not touch each other's files.
        dir_ = fs::path(TORVA_BINARY_DIR) / "test_tmp" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was killed before TearDown may have left files behind; they would upset tests
        // that count directory entries or expect a file to be absent.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The sink captures this, so it must not outlive the fixture.
        SetMessageSink([this](const MessageRequest& r) {
            messages_.push_back(r);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        // Taken out before the fixture is destroyed, because the sink writes to messages_.
        SetMessageSink({});
        fs::remove_all(dir_);
    }
    std::u16string PathOf(const char* file) const { return (dir_ / file).u16string(); }
    void Put(const char* file, const std::string& bytes) const
    {
        // Binary mode keeps \r\n and Ctrl-Z as given. The temporary stream closes at the end of
        // the statement, so the file is complete when Put returns.
        std::ofstream(dir_ / file, std::ios::binary) << bytes;
    }
    std::string Get(const char* file) const
    {
        // A file that cannot be opened reads as an empty string, which then fails the comparison
        // with the expected content.
        std::ifstream in(dir_ / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    std::vector<MessageRequest> messages_;
};

}  // namespace

// Six significant digits are kept, so 123.4567 gives 123.457 and 0.1 + 0.2 gives 0.3. Exponent
// form starts at 1e6 and below 0.0001: 100000 and 0.0001 stay plain, 1e6 and 1e-5 do not. The
// exponent is padded to three digits with its sign, as in 1e-005.
TEST(WaveCsvFormat, NumbersInGeneralNotationWithThreeExponentDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},          {0.01, "0.01"},       {-2.0, "-2"},           {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},  {123.4567, "123.457"}, {100000.0, "100000"},  {1e6, "1e+006"},
        {1.5e-7, "1.5e-007"}, {1e-5, "1e-005"},     {0.0001, "0.0001"},    {123456789.0, "1.23457e+008"},
        {-9e32, "-9e+032"},  {1e100, "1e+100"},    {2.5e-300, "2.5e-300"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCsvNumber(c.value), c.text) << c.value;
}

// The same waveform with LF, with CRLF, and in the writer's style with a blank after each comma.
// The last one also has no line end after its final sample.
TEST(WaveCsvParseTest, ReadsNameTimeStepAndSamples)
{
    for (const char* bytes : {"wave1,0.01,1\n0,1.5\n0.01,-2\n", "wave1,0.01,1\r\n0,1.5\r\n0.01,-2\r\n",
                              "wave1, 0.01, 1\r\n0, 1.5\r\n0.01, -2"}) {
        const WaveCsvParse p = ParseWaveCsvBytes(bytes);
        ASSERT_EQ(p.error, WaveCsvError::None) << bytes;
        EXPECT_EQ(p.name, u"wave1");
        // Exact comparison is right here: the text 0.01 and the literal 0.01 both give the nearest
        // double.
        EXPECT_EQ(p.timeStep, 0.01);
        EXPECT_EQ(p.samples, (std::vector<double>{1.5, -2.0}));
    }
}

TEST(WaveCsvParseTest, AcceptedVariants)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* bytes;
        std::vector<double> samples;
    } cases[] = {
        {"w,0.01,1\r\n0,1\r\n0.01,2\r\n\r\n  \r\n\n", {1.0, 2.0}},  // blank lines at the end
        {"w,0.01\n0,1\n", {1.0}},                                    // no third field
        {"w,0.01,x\n0,1\n", {1.0}},                                  // the third field is not used
        {"w,0.01,1,\n0,1,\n0.01,2,,\n", {1.0, 2.0}},                 // padded by a spreadsheet
        {"w,0.01,1\n 0 , +1.5 \n0.01,1e2\n", {1.5, 100.0}},
        {"w,0.01,1\n0,inf\n", {inf}},  // a blank sample as the writer writes it
        {"w,0.01,1\n7,1\n-3,2\n", {1.0, 2.0}},  // times are not used
        {"w,0.01,1\r\n0,1\r\n\x1a", {1.0}},        // a Ctrl-Z ends the file
        {"w,0.01,1\r\n0,1\r\n\x1a\r\nnot read", {1.0}},
        {"\xEF\xBB\xBFw,0.01,1\n0,1\n", {1.0}},     // a UTF-8 byte-order mark
        {"w,0.01,1\n0,1e-400\n1e-999,-1e-400\n", {0.0, -0.0}},  // too small: the nearest double
        {"w,0.01,1\n0,5e-324\n", {5e-324}},
    };
    for (const auto& c : cases) {
        const WaveCsvParse p = ParseWaveCsvBytes(c.bytes);
        ASSERT_EQ(p.error, WaveCsvError::None) << c.bytes;
        EXPECT_EQ(p.name, u"w");
        // Vectors compare with ==, so infinity matches infinity, but 0.0 also matches -0.0: the
        // sign of an underflowed sample is not tested.
        EXPECT_EQ(p.samples, c.samples) << c.bytes;
    }
}

TEST(WaveCsvParseTest, MalformedFilesNameTheFirstBadLine)
{
    // One character more than the longest name accepted, 259.
    const std::string longName(260, 'a');
    const struct {
        std::string bytes;
        WaveCsvError error;
        int line;
    } cases[] = {
        {"", WaveCsvError::BadLine, 1},
        {"wave1\n0,1\n", WaveCsvError::BadLine, 1},             // no time step
        {"wave1,abc,1\n0,1\n", WaveCsvError::BadLine, 1},       // time step not a number
        {"wave1,0,1\n0,1\n", WaveCsvError::BadLine, 1},         // time step 0
        {"wave1,-0.01,1\n0,1\n", WaveCsvError::BadLine, 1},     // negative
        {"wave1,nan,1\n0,1\n", WaveCsvError::BadLine, 1},
        {"wave1,0.01x,1\n0,1\n", WaveCsvError::BadLine, 1},
        {",0.01,1\n0,1\n", WaveCsvError::BadLine, 1},           // no name
        {longName + ",0.01,1\n0,1\n", WaveCsvError::BadLine, 1},
        {"\x81,0.01,1\n0,1\n", WaveCsvError::BadLine, 1},       // not code page 932
        {"wave1,0.01,1\n", WaveCsvError::NoSamples, 0},
        {"wave1,0.01,1\n0,1\n0.01\n", WaveCsvError::BadLine, 3},  // one field
        {"wave1,0.01,1\n0,1\nx,y\n", WaveCsvError::BadLine, 3},   // text
        {"wave1,0.01,1\n0,1e400\n", WaveCsvError::BadLine, 2},     // too large for a double
        {"wave1,0.01,1\n0,1\n\n \n0,2\n\n", WaveCsvError::BadLine, 3},  // blank lines inside
        {"wave1,0.01,1\n\x1a" "0,1\n", WaveCsvError::NoSamples, 0},  // nothing after the Ctrl-Z counts
        {"wave1,0.01,1\n0,1\n\n0.02,3\n", WaveCsvError::BadLine, 3},  // blank line inside
        {"wave1,0.01,1\n0,1 2\n", WaveCsvError::BadLine, 2},
        {"wave1,0.01,1\n0,1,3\n", WaveCsvError::BadLine, 2},      // a third value
        {"wave1,0.01,1\n0,nan\n", WaveCsvError::BadLine, 2},
        {"wave1,0.01,1\n0,-inf\n", WaveCsvError::BadLine, 2},
        {"wave1,0.01,1\n0,1e999\n", WaveCsvError::BadLine, 2},
    };
    for (const auto& c : cases) {
        const WaveCsvParse p = ParseWaveCsvBytes(c.bytes);
        EXPECT_EQ(p.error, c.error) << c.bytes;
        EXPECT_EQ(p.line, c.line) << c.bytes;
        // Samples read before the bad line are not handed out, so a caller never sees half a
        // waveform.
        EXPECT_TRUE(p.samples.empty());
        EXPECT_TRUE(p.name.empty());
    }
}

// The other side of the limit: 259 characters pass, while the 260 of the malformed cases do not.
TEST(WaveCsvParseTest, LongestNameThatFits)
{
    const WaveCsvParse p = ParseWaveCsvBytes(std::string(259, 'a') + ",0.01,1\n0,1\n");
    ASSERT_EQ(p.error, WaveCsvError::None);
    EXPECT_EQ(p.name.size(), 259u);
}

TEST_F(WaveCsvFiles, ReadsAShiftJisName)
{
    // Second bytes such as 0x6e and 0x67 are also ASCII letters, so the name comes out right only
    // if it is decoded as code page 932 pairs.
    Put("sjis.csv", kSjisName + "1,0.02,1\r\n0,3\r\n0.02,4\r\n");
    std::u16string name;
    double dt = 0.0;
    std::vector<double> samples;
    ASSERT_TRUE(ReadWaveCsvFile(PathOf("sjis.csv"), name, dt, samples));
    EXPECT_EQ(name, u"地震波形1");
    EXPECT_EQ(dt, 0.02);
    EXPECT_EQ(samples, (std::vector<double>{3.0, 4.0}));
    // A successful read shows nothing.
    EXPECT_TRUE(messages_.empty());
}

// Fixes the layout other programs may depend on: comma and blank between fields, CRLF after every
// line including the last, and 1 as the third header field, which the parser does not use.
TEST_F(WaveCsvFiles, WritesTheExampleByteForByte)
{
    ASSERT_TRUE(WriteWaveCsv(PathOf("out.csv"), u"wave1", 0.01, {0.0, 0.01}, {1.5, -2.0}));
    EXPECT_EQ(Get("out.csv"), "wave1, 0.01, 1\r\n0, 1.5\r\n0.01, -2\r\n");
}

TEST_F(WaveCsvFiles, WritesAShiftJisTitleAndSmallNumbers)
{
    ASSERT_TRUE(WriteWaveCsv(PathOf("out.csv"), u"地震波形_加速度応答スペクトル", 0.005, {20.48, 1e-6},
                             {123456789.0, 1.5e-7}));
    // "_加速度応答スペクトル" in code page 932
    const std::string title = kSjisName + "_\x89\xc1\x91\xac\x93\x78\x89\x9e\x93\x9a\x83\x58\x83\x79\x83\x4e\x83\x67\x83\x8b";
    EXPECT_EQ(Get("out.csv"), title + ", 0.005, 1\r\n20.48, 1.23457e+008\r\n1e-006, 1.5e-007\r\n");
}

TEST_F(WaveCsvFiles, WrittenFileReadsBack)
{
    // Each value has at most six significant digits, so the text loses nothing and exact equality
    // can be asked for. A value like 123456789 would come back as 123457000.
    const std::vector<double> values{0.5, -12.25, 300.0};
    ASSERT_TRUE(WriteWaveCsv(PathOf("rt.csv"), u"地震波形3", 0.01, {0.0, 0.01, 0.02}, values));
    std::u16string name;
    double dt = 0.0;
    std::vector<double> samples;
    ASSERT_TRUE(ReadWaveCsvFile(PathOf("rt.csv"), name, dt, samples));
    EXPECT_EQ(name, u"地震波形3");
    EXPECT_EQ(dt, 0.01);
    EXPECT_EQ(samples, values);
}

TEST_F(WaveCsvFiles, RefusedWritesCreateNoFile)
{
    const std::vector<double> one{1.0}, two{1.0, 2.0}, none;
    const struct {
        const char* what;
        std::u16string path;
        std::u16string name;
        double dt;
        std::vector<double> times, values;
    } cases[] = {
        {"empty path", u"", u"w", 0.01, one, one},
        {"empty name", PathOf("a.csv"), u"", 0.01, one, one},
        {"time step 0", PathOf("a.csv"), u"w", 0.0, one, one},
        {"no times", PathOf("a.csv"), u"w", 0.01, none, one},
        {"no values", PathOf("a.csv"), u"w", 0.01, one, none},
        {"lengths differ", PathOf("a.csv"), u"w", 0.01, two, one},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteWaveCsv(c.path, c.name, c.dt, c.times, c.values)) << c.what;
        // The arguments are checked before the file is opened, so not even an empty file appears.
        EXPECT_FALSE(fs::exists(dir_ / "a.csv")) << c.what;
    }
    // A missing parent folder is a failure too. The writer reports it through its return value
    // alone; telling the user is left to the caller.
    EXPECT_FALSE(WriteWaveCsv(PathOf("no/such/folder.csv"), u"w", 0.01, one, one));
    EXPECT_TRUE(messages_.empty());
}

// Each case would produce a file that reads back differently or not at all. The name "a,0.02", for
// instance, would put 0.02 into the time step's field.
TEST_F(WaveCsvFiles, WritesNothingItsOwnReaderWouldRefuse)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> one{1.0};
    const struct {
        const char* what;
        std::u16string name;
        double dt;
        std::vector<double> times, values;
    } cases[] = {
        {"comma in the name", u"a,0.02", 0.01, one, one},
        {"line feed in the name", u"a\nb", 0.01, one, one},
        {"carriage return in the name", u"a\rb", 0.01, one, one},
        {"260 characters", std::u16string(260, u'波'), 0.01, one, one},
        {"negative time step", u"w", -0.01, one, one},
        {"infinite time step", u"w", inf, one, one},
        {"no-number time step", u"w", nan, one, one},
        {"no-number value", u"w", 0.01, one, {nan}},
        {"minus infinity", u"w", 0.01, one, {-inf}},
        {"infinite time", u"w", 0.01, {inf}, one},
        {"too many samples", u"w", 0.01, std::vector<double>(kMaxWaveSamples + 1, 0.0),
         std::vector<double>(kMaxWaveSamples + 1, 1.0)},
    };
    // With content already in place, a refusal that had truncated the file first would show up.
    Put("a.csv", "old");
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteWaveCsv(PathOf("a.csv"), c.name, c.dt, c.times, c.values)) << c.what;
        EXPECT_EQ(Get("a.csv"), "old") << c.what;
    }
    // The blank sample and the longest name are written and read back.
    ASSERT_TRUE(WriteWaveCsv(PathOf("a.csv"), std::u16string(259, u'波'), 0.01, {0.0, 0.01}, {inf, 1.0}));
    std::u16string name;
    double dt = 0.0;
    std::vector<double> samples;
    ASSERT_TRUE(ReadWaveCsvFile(PathOf("a.csv"), name, dt, samples));
    // The limit counts characters, not bytes: these 259 take 518 bytes in code page 932.
    EXPECT_EQ(name, std::u16string(259, u'波'));
    // Plus infinity is the one non-finite sample that survives both ways; NaN and minus infinity
    // are refused above.
    EXPECT_EQ(samples, (std::vector<double>{inf, 1.0}));
}

TEST_F(WaveCsvFiles, NameCharactersOutsideCodePage932AreWrittenAsQuestionMarks)
{
    // The emoji is two UTF-16 units but becomes one question mark, so a surrogate pair has to be
    // replaced as a whole.
    ASSERT_TRUE(WriteWaveCsv(PathOf("q.csv"), u"é地震波形\U0001F600z", 0.01, {0.0}, {1.0}));
    EXPECT_EQ(Get("q.csv"), "?" + kSjisName + "?z, 0.01, 1\r\n0, 1\r\n");
}

TEST_F(WaveCsvFiles, FailedWriteLeavesTheOldFile)
{
    Put("w.csv", "w, 0.01, 1\r\n0, 1\r\n");
    // 5000 lines of "1, 1" with CRLF come to about 30000 bytes, far beyond the 4096 allowed below,
    // so the write fails partway through.
    const std::vector<double> many(5000, 1.0);
    bool written = true;
    {
        // The inner scope lifts the limit before the checks run, which is why the result is kept
        // in a variable declared outside it.
        const torva::test::ScopedFileSizeLimit fullDisk(4096);
        ASSERT_TRUE(fullDisk.Active());
        written = WriteWaveCsv(PathOf("w.csv"), u"w", 0.01, many, many);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Get("w.csv"), "w, 0.01, 1\r\n0, 1\r\n");
    // The one entry is w.csv itself: a failed write may not leave a temporary file next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WaveCsvFiles, OnlyRegularFilesOfALimitedSizeAreRead)
{
    const fs::path pipe = dir_ / "pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Put("huge.csv", "w,0.01,1\n0,1\n");
    // The content starts as a valid waveform, so the size, one byte over the limit, is the only
    // reason to refuse it.
    fs::resize_file(dir_ / "huge.csv", kMaxWaveCsvBytes + 1);  // sparse
    const struct {
        std::u16string path;
        std::u16string tail;
    } cases[] = {
        {pipe.u16string(), u"を開けません。（読み取りオープン）"},  // would wait for a writer
        {u"/dev/zero", u"を開けません。（読み取りオープン）"},      // would never end
        {PathOf("huge.csv"), u"を読み込めません。（ファイルが大きすぎます）"},
    };
    for (const auto& c : cases) {
        // The sink appends, so the list is emptied to make the count below belong to this case.
        messages_.clear();
        std::u16string name;
        double dt = 0.0;
        std::vector<double> samples;
        EXPECT_FALSE(ReadWaveCsvFile(c.path, name, dt, samples));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, c.path + c.tail);
        EXPECT_TRUE(samples.empty());
    }
}

TEST_F(WaveCsvFiles, MoreSamplesThanTheLimitAreRefused)
{
    std::string bytes = "w,0.01,1\n";
    for (std::size_t i = 0; i < kMaxWaveSamples; ++i) bytes += "0,1\n";
    const WaveCsvParse fits = ParseWaveCsvBytes(bytes);
    ASSERT_EQ(fits.error, WaveCsvError::None);
    EXPECT_EQ(fits.samples.size(), kMaxWaveSamples);

    // The text that just fitted grows by one line, so the limit itself is accepted and limit + 1
    // is the first count refused.
    bytes += "0,2\n";
    EXPECT_EQ(ParseWaveCsvBytes(bytes).error, WaveCsvError::TooManySamples);
    Put("long.csv", bytes);
    std::u16string name;
    double dt = 0.0;
    std::vector<double> samples;
    EXPECT_FALSE(ReadWaveCsvFile(PathOf("long.csv"), name, dt, samples));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, PathOf("long.csv") + u"を読み込めません。（データ数が上限の1048576個を超えています）");
}

TEST_F(WaveCsvFiles, MissingFileIsReportedAndChangesNothing)
{
    // A directory exists but cannot be read as a file; it has to give the same message as a
    // missing one.
    fs::create_directories(dir_ / "folder.csv");
    for (const char* file : {"missing.csv", "folder.csv"}) {
        messages_.clear();
        // Values no default would produce, so an output that was reset or partly filled is
        // noticed.
        std::u16string name = u"old";
        double dt = 0.5;
        std::vector<double> samples{9.0};
        EXPECT_FALSE(ReadWaveCsvFile(PathOf(file), name, dt, samples)) << file;
        ASSERT_EQ(messages_.size(), 1u) << file;
        EXPECT_EQ(messages_[0].text, PathOf(file) + u"を開けません。（読み取りオープン）");
        EXPECT_EQ(messages_[0].icon, MessageIcon::None);
        EXPECT_EQ(name, u"old");
        EXPECT_EQ(dt, 0.5);
        EXPECT_EQ(samples, std::vector<double>{9.0});
    }
}

TEST_F(WaveCsvFiles, MalformedFileIsReportedAndChangesNothing)
{
    const struct {
        const char* file;
        std::string bytes;
        std::u16string tail;
    } cases[] = {
        {"a.csv", "wave1,0.01,1\n0,1\n0.01,abc\n0.02,3\n", u"を読み込めません。（3行目の形式が正しくありません）"},
        {"b.csv", "wave1\n0,1\n", u"を読み込めません。（1行目の形式が正しくありません）"},
        {"c.csv", kSjisName + ",0.01,1\r\n\r\n", u"を読み込めません。（波形データがありません）"},
    };
    for (const auto& c : cases) {
        messages_.clear();
        Put(c.file, c.bytes);
        std::u16string name = u"old";
        double dt = 0.5;
        std::vector<double> samples{9.0};
        EXPECT_FALSE(ReadWaveCsvFile(PathOf(c.file), name, dt, samples)) << c.file;
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, PathOf(c.file) + c.tail);
        EXPECT_EQ(messages_[0].icon, MessageIcon::None);
        EXPECT_EQ(name, u"old");
        EXPECT_EQ(dt, 0.5);
        EXPECT_EQ(samples, std::vector<double>{9.0});
    }
}
