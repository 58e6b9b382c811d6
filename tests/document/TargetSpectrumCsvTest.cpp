// The target spectrum file and the drawn and fitted copies of a target.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "document/MessageHooks.h"
#include "document/TargetSpectrumCsv.h"
#include "document/TextConversion.h"

using torva::TargetCsvError;

TEST(TargetSpectrumCsv, ReadsNamePointsAndKeepsTheirOrder)
{
    // One input for several liberties: further title fields, a space after the comma, and an empty
    // line at the end.
    const std::string bytes = *torva::Utf16ToCp932(u"設計スペクトル") + ",ignored,3\r\n0.02, 300\r\n0.5,800.5\r\n5,60\r\n\r\n";
    const torva::TargetCsvParse p = torva::ParseTargetSpectrumCsvBytes(bytes);
    ASSERT_EQ(p.error, TargetCsvError::None);
    EXPECT_EQ(p.name, u"設計スペクトル");
    // The parser keeps the ascending order of the file; turning the list round is left to
    // TargetCopies.
    EXPECT_EQ(p.periods, (std::vector<double>{0.02, 0.5, 5.0}));
    EXPECT_EQ(p.values, (std::vector<double>{300.0, 800.5, 60.0}));
}

TEST(TargetSpectrumCsv, RefusesWhatTheFileCannotHold)
{
    struct Case {
        const char* bytes;
        TargetCsvError error;
        int line;
    };
    const Case cases[] = {
        {"t\n0.1,nan\n", TargetCsvError::BadLine, 2},
        {"t\n0.1,100\ninf,5\n", TargetCsvError::BadLine, 3},
        {"t\n0.1,100\n\n0.2,3\n", TargetCsvError::BadLine, 3},  // a blank line in the middle
        {"t\n0.1\n", TargetCsvError::BadLine, 2},
        {"t\nperiod,value\n", TargetCsvError::BadLine, 2},
        {"t\n0.1,100 x\n", TargetCsvError::BadLine, 2},
        {"t\n0.1x,100\n", TargetCsvError::BadLine, 2},
        {"t\n1e999,100\n", TargetCsvError::BadLine, 2},
        {",name\n0.1,100\n", TargetCsvError::BadLine, 1},
        {"", TargetCsvError::BadLine, 1},
        {"t\r\n\r\n  \r\n", TargetCsvError::NoData, 0},
        {"t", TargetCsvError::NoData, 0},
        {"t\n0.1,100\n0,5\n", TargetCsvError::PeriodNotPositive, 3},
        {"t\n-0.5,5\n", TargetCsvError::PeriodNotPositive, 2},
        {"t\n0.1,100\n0.2,50\n0.3,-1e-3\n", TargetCsvError::NegativeValue, 4},
        {"\xEF\xBB\xBF\n0.1,100\n", TargetCsvError::BadLine, 1},  // a mark and no name
        // Periods neither strictly ascending nor strictly descending: the first line out of order.
        {"t\n0.1,500\n1.0,300\n0.5,800\n", TargetCsvError::PeriodOutOfOrder, 4},
        {"t\n5,60\n0.5,800\n1.0,300\n0.1,20\n", TargetCsvError::PeriodOutOfOrder, 4},
        {"t\n0.1,500\n0.1,300\n", TargetCsvError::PeriodOutOfOrder, 3},
        {"t\n0.1,500\n0.2,1\n0.3,2\n0.3,3\n", TargetCsvError::PeriodOutOfOrder, 5},
        // A first line that reads as a point: the name line is missing.
        {"0.1,500\n1.0,300\n", TargetCsvError::NoNameLine, 1},
        {" 0.1, 500 ,note\r\n1.0,300\r\n", TargetCsvError::NoNameLine, 1},
        {"\xEF\xBB\xBF" "0.1,500\n", TargetCsvError::NoNameLine, 1},
        {"0.1,500\n", TargetCsvError::NoNameLine, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const torva::TargetCsvParse p = torva::ParseTargetSpectrumCsvBytes(c.bytes);
        EXPECT_EQ(p.error, c.error);
        EXPECT_EQ(p.line, c.line);
        EXPECT_TRUE(p.periods.empty());
    }
    // A name that is one number, or a number and text, is a name.
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes("2024\n0.1,100\n").name, u"2024");
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes("1.0 s,500\n0.1,100\n").name, u"1.0 s");
    // Padding commas of a spreadsheet are allowed.
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes("t,,\n0.1,100,,\n").error, TargetCsvError::None);
    // A value of 0 is an acceleration response like any other.
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes("t\n0.1,0\n").error, TargetCsvError::None);
    // A name of 259 characters is the longest.
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes(std::string(259, 'n') + "\n1,2\n").error, TargetCsvError::None);
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes(std::string(260, 'n') + "\n1,2\n").error, TargetCsvError::BadLine);
}

TEST(TargetSpectrumCsv, CommentColumnAndByteOrderMarkAreRead)
{
    // The comment column a spreadsheet exports after the two numbers is not used.
    const std::string comments = "t,note\n0.02,300,最初の点\n0.5, 800.5 ,\"a, b\"\n5,60,,x\n";
    const torva::TargetCsvParse c = torva::ParseTargetSpectrumCsvBytes(comments);
    ASSERT_EQ(c.error, TargetCsvError::None);
    EXPECT_EQ(c.periods, (std::vector<double>{0.02, 0.5, 5.0}));
    EXPECT_EQ(c.values, (std::vector<double>{300.0, 800.5, 60.0}));
    // After a UTF-8 byte-order mark the name is UTF-8; without one the same bytes are code page 932.
    const torva::TargetCsvParse u = torva::ParseTargetSpectrumCsvBytes("\xEF\xBB\xBF設計用,x\r\n1,2\r\n");
    ASSERT_EQ(u.error, TargetCsvError::None);
    EXPECT_EQ(u.name, u"設計用");
    EXPECT_EQ(u.periods, std::vector<double>{1.0});
    const std::string sjis = *torva::Utf16ToCp932(u"設計用") + "\n1,2\n";
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes(sjis).name, u"設計用");
}

TEST(TargetSpectrumCsv, MorePointsThanTheLimitAreRefused)
{
    std::string bytes = "t\n";
    std::size_t i = 1;
    for (; i <= torva::kMaxTargetPoints; ++i) bytes += std::to_string(i) + ",2\n";
    const torva::TargetCsvParse fits = torva::ParseTargetSpectrumCsvBytes(bytes);
    ASSERT_EQ(fits.error, TargetCsvError::None);
    EXPECT_EQ(fits.periods.size(), torva::kMaxTargetPoints);
    bytes += std::to_string(i) + ",2\n";
    const torva::TargetCsvParse over = torva::ParseTargetSpectrumCsvBytes(bytes);
    EXPECT_EQ(over.error, TargetCsvError::TooManyPoints);
    EXPECT_TRUE(over.periods.empty());
}

namespace {

// Reads the file with a message sink and gives what was shown; the outputs must stay as they were.
std::vector<std::u16string> RefusedRead(const std::u16string& path)
{
    std::vector<std::u16string> shown;
    torva::SetMessageSink([&](const torva::MessageRequest& r) {
        shown.push_back(r.text);
        return torva::MessageAnswer::Ok;
    });
    std::u16string name = u"keep";
    std::vector<double> periods{1.0}, values{2.0};
    EXPECT_FALSE(torva::ReadTargetSpectrumCsvFile(path, name, periods, values));
    torva::SetMessageSink({});
    EXPECT_EQ(name, u"keep");
    EXPECT_EQ(periods, std::vector<double>{1.0});
    EXPECT_EQ(values, std::vector<double>{2.0});
    return shown;
}

}  // namespace

TEST(TargetSpectrumCsv, OnlyRegularFilesOfALimitedSizeAreRead)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "target_limits";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path pipe = dir / "pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path huge = dir / "huge.csv";
    std::ofstream(huge) << "t\n1,2\n";
    std::filesystem::resize_file(huge, torva::kMaxTargetCsvBytes + 1);  // sparse
    const std::filesystem::path atCap = dir / "at_cap.csv";
    {
        std::ofstream out(atCap, std::ios::binary);
        out << "t\n1,2\n";
        out << std::string(torva::kMaxTargetCsvBytes - 6, ' ');  // trailing blanks: still a spectrum
    }
    const struct {
        std::u16string path;
        std::u16string tail;
    } cases[] = {
        {pipe.u16string(), u"を開けません。（読み取りオープン）"},  // would wait for a writer
        {u"/dev/zero", u"を開けません。（読み取りオープン）"},      // would never end
        {dir.u16string(), u"を開けません。（読み取りオープン）"},
        {huge.u16string(), u"を読み込めません。（ファイルが大きすぎます）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(torva::Utf16ToUtf8(c.path));
        const std::vector<std::u16string> shown = RefusedRead(c.path);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.path + c.tail);
    }
    std::u16string name;
    std::vector<double> periods, values;
    EXPECT_TRUE(torva::ReadTargetSpectrumCsvFile(atCap.u16string(), name, periods, values));
    EXPECT_EQ(periods, std::vector<double>{1.0});
}

TEST(TargetSpectrumCsv, RefusalsNameTheLine)
{
    const std::string dir = testing::TempDir();
    const struct {
        const char* file;
        const char* bytes;
        std::u16string reason;
    } cases[] = {
        {"target_zero_period.csv", "t\n0.1,100\n0.0,50\n", u"3行目の周期が0以下です"},
        {"target_negative.csv", "t\n0.1,-100\n", u"2行目の加速度応答が負の値です"},
        {"target_long.csv", nullptr, u"データ数が上限の100000個を超えています"},
        {"target_unordered.csv", "t\n0.1,500\n1.0,300\n0.5,800\n", u"4行目の周期が昇順・降順のどちらにも並んでいません"},
        {"target_no_name.csv", "0.1,500\n1.0,300\n",
         u"1行目にスペクトル名がありません。1行目にはスペクトル名を、2行目からは周期,加速度応答を書いて下さい"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string bytes = c.bytes ? c.bytes : "t\n";
        if (!c.bytes)
            for (std::size_t i = 0; i <= torva::kMaxTargetPoints; ++i) bytes += "0.5,1\n";
        std::ofstream(dir + c.file, std::ios::binary) << bytes;
        const std::u16string path = torva::Utf8ToUtf16(dir + c.file);
        const std::vector<std::u16string> shown = RefusedRead(path);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], path + u"を読み込めません。（" + c.reason + u"）");
    }
}

TEST(TargetSpectrumCsv, FileMessagesAndOutputsLeftAloneOnRefusal)
{
    std::vector<std::u16string> shown;
    // The sink refers to the local list, so it has to be removed again before this test returns.
    torva::SetMessageSink([&](const torva::MessageRequest& r) {
        shown.push_back(r.text);
        return torva::MessageAnswer::Ok;
    });
    const std::string dir = testing::TempDir();
    const std::u16string bad = torva::Utf8ToUtf16(dir + "target_bad.csv");
    const std::u16string empty = torva::Utf8ToUtf16(dir + "target_empty.csv");
    std::ofstream(dir + "target_bad.csv") << "t\n0.1,100\n0.2,inf\n";
    std::ofstream(dir + "target_empty.csv") << "t\n";
    // Marked outputs: a reader that cleared or partly filled them before refusing would change
    // these values.
    std::u16string name = u"keep";
    std::vector<double> periods{1.0}, values{2.0};
    EXPECT_FALSE(torva::ReadTargetSpectrumCsvFile(bad, name, periods, values));
    EXPECT_FALSE(torva::ReadTargetSpectrumCsvFile(empty, name, periods, values));
    EXPECT_FALSE(torva::ReadTargetSpectrumCsvFile(u"/no/such/target.csv", name, periods, values));
    // Done before the first fatal check, which could otherwise leave the test with the sink still
    // set.
    torva::SetMessageSink({});
    ASSERT_EQ(shown.size(), 3u);
    // Three stages fail in turn: a bad line with its number, a title without points, and a file
    // that cannot be opened.
    EXPECT_EQ(shown[0], bad + u"を読み込めません。（3行目の形式が正しくありません）");
    EXPECT_EQ(shown[1], empty + u"を読み込めません。（スペクトルデータがありません）");
    EXPECT_EQ(shown[2], u"/no/such/target.csvを開けません。（読み取りオープン）");
    EXPECT_EQ(name, u"keep");
    EXPECT_EQ(periods, std::vector<double>{1.0});
}

TEST(TargetSpectrumCsv, CopiesFillBlanksAndDescend)
{
    // Positive infinity marks a blank cell in periods and in values.
    const double blank = std::numeric_limits<double>::infinity();
    std::vector<double> p, v;
    // Ascending with a blank in the middle: 1e-7 beyond its predecessor, then reversed.
    torva::TargetCopies({0.1, blank, 1.0}, {10.0, blank, 30.0}, p, v);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 0.1 + 1e-7);
    EXPECT_DOUBLE_EQ(p[2], 0.1);
    // The values turn round together with their periods, so pairs stay matched: 30 belongs to 1.0
    // and 10 to 0.1. The blank value becomes 0.0.
    EXPECT_EQ(v, (std::vector<double>{30.0, 0.0, 10.0}));
    // A blank first period is 0.0; a blank last period counts as +infinity until it is filled, so
    // the list counts as ascending: filled upwards, then reversed.
    torva::TargetCopies({blank, 0.5, blank}, {1.0, 2.0, 3.0}, p, v);
    // Filled upwards the periods are 0, 0.5, 0.5 + 1e-7; reversing them puts the filled last one
    // in front.
    EXPECT_EQ(p, (std::vector<double>{0.5 + 1e-7, 0.5, 0.0}));
    EXPECT_EQ(v, (std::vector<double>{3.0, 2.0, 1.0}));
    // Descending periods stay as they are.
    torva::TargetCopies({2.0, 1.0}, {5.0, 6.0}, p, v);
    // The vectors still held three entries from the call before, so the outputs are replaced, not
    // appended to.
    EXPECT_EQ(p, (std::vector<double>{2.0, 1.0}));
    torva::TargetCopies({}, {}, p, v);
    // Empty input also clears what the previous call left behind.
    EXPECT_TRUE(p.empty());
}

// The order the fit needs, over the target as it is fitted: blank periods placed as the copies
// place them.
TEST(TargetSpectrumCsv, PeriodOrderIsCheckedOnTheFittedTarget)
{
    const double blank = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<double> periods;
        std::optional<std::size_t> outOfOrder;
    } cases[] = {
        {{}, std::nullopt},
        {{0.5}, std::nullopt},
        {{0.1, 0.5, 1.0}, std::nullopt},
        {{5.0, 1.0, 0.02}, std::nullopt},
        {{0.1, 1.0, 0.5}, 2},
        {{1.0, 0.1, 0.5}, 2},
        {{0.1, 0.1}, 1},
        {{0.1, blank, 1.0}, std::nullopt},  // placed 1e-7 beyond 0.1
        {{blank, 0.5, 1.0}, std::nullopt},  // a blank first period is 0.0
        {{2.0, 1.0, blank}, 2},             // a blank last one counts as ascending: placed above 1.0
        {{0.1, 0.2, nan}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.periods));
        EXPECT_EQ(torva::FirstTargetPeriodOutOfOrder(c.periods), c.outOfOrder);
    }
}
