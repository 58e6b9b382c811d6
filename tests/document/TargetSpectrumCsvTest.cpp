// The target spectrum file and the drawn and fitted copies of a target.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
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
        {"t\n0.1,100,x\n", TargetCsvError::BadLine, 2},
        {"t\n0.1x,100\n", TargetCsvError::BadLine, 2},
        {"t\n1e999,100\n", TargetCsvError::BadLine, 2},
        {",name\n0.1,100\n", TargetCsvError::BadLine, 1},
        {"", TargetCsvError::BadLine, 1},
        {"t\r\n\r\n  \r\n", TargetCsvError::NoData, 0},
        {"t", TargetCsvError::NoData, 0},
    };
    for (const Case& c : cases) {
        // Adds the input to every failure message of this pass, since the cases share the same
        // checks.
        SCOPED_TRACE(c.bytes);
        const torva::TargetCsvParse p = torva::ParseTargetSpectrumCsvBytes(c.bytes);
        EXPECT_EQ(p.error, c.error);
        EXPECT_EQ(p.line, c.line);
        // Points read before the bad line are dropped too: "0.1,100" followed by "inf,5" returns
        // no periods at all.
        EXPECT_TRUE(p.periods.empty());
    }
    // Padding commas of a spreadsheet are allowed.
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes("t,,\n0.1,100,,\n").error, TargetCsvError::None);
    // A name of 259 characters is the longest.
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes(std::string(259, 'n') + "\n1,2\n").error, TargetCsvError::None);
    // One character more makes the title itself the bad line.
    EXPECT_EQ(torva::ParseTargetSpectrumCsvBytes(std::string(260, 'n') + "\n1,2\n").error, TargetCsvError::BadLine);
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
