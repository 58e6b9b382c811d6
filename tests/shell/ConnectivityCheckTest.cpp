/*
 * Runs the start-up check for the two online services against small HTTP servers on this machine.
 * The fixture builds the addresses, the short limits and a scratch file in a temporary folder;
 * each test then chooses how the servers answer. CheckOnline asks the tile server and the J-SHIS
 * server, leaves an answer in the scratch file and shows a warning for each service it could not
 * reach. The tests therefore look at three results: the returned value, the messages and the
 * scratch file. Some also measure the time, because a server that hangs must not hold up the
 * start.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/LocalHttpServer.h"
#include "shell/ConnectivityCheck.h"
#include "shell/ScriptedUiServices.h"

using torva::MessageAnswer;
using torva::MessageIcon;
using torva::test::LocalHttpServer;
using torva::test::Reply;

namespace {

// The tests count on nothing listening here, so that connecting fails at once and no timeout has
// to run out.
constexpr char kClosed[] = "http://127.0.0.1:1";

// Gives the address without a slash at the end; a test that wants one adds it.
std::string Address(const LocalHttpServer& server) { return "http://127.0.0.1:" + std::to_string(server.Port()); }

class ConnectivityTest : public ::testing::Test {
protected:
    // Builds targets with no pause, no retries and short limits, so that failures end quickly. The
    // stall limit (300 ms) lies well below the total (1500 ms), so a silent server is given up by
    // the stall limit first.
    torva::ConnectivityTargets Targets(const std::string& tile, const std::string& jshis)
    {
        torva::ConnectivityTargets targets;
        targets.tileServer = tile;
        targets.jshisServer = jshis;
        targets.scratchFile = dir.filePath(QStringLiteral("RecvTemp")).toStdString();
        targets.pauseMs = 0;
        targets.limits.connectRetries = 0;
        targets.limits.connectTimeoutMs = 1000;
        targets.limits.stallTimeoutMs = 300;
        targets.limits.totalTimeoutMs = 1500;
        return targets;
    }
    // Gives empty bytes for a missing file as well as for an empty one, so callers compare with
    // text they know.
    QByteArray Scratch()
    {
        QFile file(dir.filePath(QStringLiteral("RecvTemp")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    torva::ScriptedUiServices ui;
};

}  // namespace

TEST_F(ConnectivityTest, BothAnsweringIsOnlineAndTheLastAnswerStaysInTheScratchFile)
{
    LocalHttpServer tiles, jshis;
    tiles.Set("/xyz/std/15/28817/12802.png", Reply{200, "PNG", "image/png"});
    jshis.Set("/map/api/fltsearch", Reply{200, "{\"status\":\"Success\"}"});
    // The slash added to the tile address must not be doubled; the recorded request below is
    // compared with the exact path.
    EXPECT_TRUE(torva::CheckOnline(Targets(Address(tiles) + "/", Address(jshis))));
    EXPECT_TRUE(ui.Messages().empty());
    // The fault search is asked after the tile, so its answer is the one that remains.
    EXPECT_EQ(Scratch(), QByteArray("{\"status\":\"Success\"}"));
    ASSERT_EQ(jshis.Targets().size(), 1u);
    EXPECT_EQ(jshis.Targets()[0], torva::kTestFaultSearchPath);
    EXPECT_EQ(tiles.Targets(), std::vector<std::string>{torva::kTestTilePath});
}

TEST_F(ConnectivityTest, ErrorStatusCountsAsReachable)
{
    // An error answer still proves that the server was reached, which is all that the check asks.
    LocalHttpServer server;  // 404 for every path
    EXPECT_TRUE(torva::CheckOnline(Targets(Address(server), Address(server))));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ConnectivityTest, WarningsNameTheServicesThatFailed)
{
    LocalHttpServer server;
    struct Case {
        std::string tile, jshis;
        std::vector<std::u16string> warnings;
    };
    // With both closed, two warnings come, tile service first: a failure of the first does not
    // keep the second from being tried. One failure is enough for the result to be false.
    const Case cases[] = {
        {kClosed, kClosed, {u"国土地理院 OffLine", u"J-SHIS OffLine"}},
        {Address(server), kClosed, {u"J-SHIS OffLine"}},
        {kClosed, Address(server), {u"国土地理院 OffLine"}},
    };
    for (const Case& c : cases) {
        // Clears the messages of the case before, so that the count below belongs to this case.
        ui.Reset();
        for (const auto& text : c.warnings)
            ui.ExpectMessage(MessageAnswer::Ok, torva::ToQString(text), MessageIcon::Warning, QStringLiteral("TORVA"));
        EXPECT_FALSE(torva::CheckOnline(Targets(c.tile, c.jshis)));
        EXPECT_EQ(ui.Messages().size(), c.warnings.size());
    }
}

TEST_F(ConnectivityTest, StallingServersEndWithinTheBound)
{
    LocalHttpServer server;
    // Sends 10 of the announced 100 bytes and then goes silent with the connection open.
    Reply stall{200, std::string(100, 'x')};
    stall.stallAfterPart = true;
    stall.partBytes = 10;
    server.Set("/xyz/std/15/28817/12802.png", stall);
    server.Set("/map/api/fltsearch", stall);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("国土地理院 OffLine"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("J-SHIS OffLine"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(torva::CheckOnline(Targets(Address(server), Address(server))));
    // Two transfers of at most 1500 ms each, one after the other, plus 1000 ms for a slow machine:
    // under 4000 ms.
    EXPECT_LT(timer.elapsed(), 2 * 1500 + 1000);
}

TEST_F(ConnectivityTest, AnswerLargerThanTheLimitCountsAsReachableWithoutReadingOn)
{
    LocalHttpServer server;
    // One answer announces its length; the other sends more than the limit and then hangs, so a
    // reader that went on would end stalled and count the server unreachable.
    server.Set("/xyz/std/15/28817/12802.png", Reply{200, std::string(4096, 'x'), "image/png"});
    Reply endless{200, std::string(64 * 1024, 'y')};
    endless.stallAfterPart = true;
    // 8192 bytes are sent before the server hangs, well past the limit of 1024 set below, so the
    // limit is reached first.
    endless.partBytes = 8 * 1024;
    server.Set("/map/api/fltsearch", endless);
    auto targets = Targets(Address(server), Address(server));
    targets.limits.maxAnswerBytes = 1024;
    targets.limits.stallTimeoutMs = 1000;
    targets.limits.totalTimeoutMs = 2000;
    EXPECT_TRUE(torva::CheckOnline(targets));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ConnectivityTest, AnswerLargerThanTheLimitLeavesTheScratchFileAsItWas)
{
    LocalHttpServer server;
    server.Set("/xyz/std/15/28817/12802.png", Reply{200, std::string(4096, 'x'), "image/png"});
    QFile file(dir.filePath(QStringLiteral("RecvTemp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Earlier content makes a change visible; an oversized answer may neither replace nor empty
    // it.
    file.write("earlier");
    file.close();
    auto targets = Targets(Address(server), Address(server));
    targets.limits.maxAnswerBytes = 1024;
    // Reachable whatever the limits say about the cap.
    for (const torva::OverCap overCap : {torva::OverCap::Refuse, torva::OverCap::KeepPart}) {
        targets.limits.overCap = overCap;
        // The download reports success although the answer is not kept, since the server did
        // respond.
        EXPECT_TRUE(torva::DownloadToTempFile(Address(server) + torva::kTestTilePath, targets));
        EXPECT_EQ(Scratch(), QByteArray("earlier"));
    }
}

// A server that sends a byte every 200 ms never stalls, yet the start-up check gives it up once the
// transfer has run its whole bound (15 s with the limits in force), and says the service is off line.
TEST_F(ConnectivityTest, EachTransferIsBoundedAsAWhole)
{
    LocalHttpServer tiles, jshis;
    tiles.Set(torva::kTestTilePath, Reply{200, "PNG", "image/png"});
    // 1000 bytes at 200 ms each would take 200 seconds, so the transfer cannot finish within its
    // bound.
    Reply trickle{200, std::string(1000, 'x')};
    trickle.trickleMs = 200;
    jshis.Set("/map/api/fltsearch", trickle);
    // Takes the limits from the settings instead of the fixture's short ones; the lines below
    // replace the addresses and the pause and leave the limits alone.
    torva::ConnectivityTargets targets = torva::ConnectivityTargetsFromSettings(
        torva::ToU16(dir.path()) + u"/");
    targets.tileServer = Address(tiles);
    targets.jshisServer = Address(jshis);
    targets.pauseMs = 0;
    const auto defaults = torva::ConnectivityTargets::DefaultConnectivityLimits();
    // These checks guard the premise: the limits are the defaults and the stall limit is longer
    // than the gap between bytes. The total bound alone can then end the transfer.
    ASSERT_EQ(targets.limits.totalTimeoutMs, defaults.totalTimeoutMs);
    ASSERT_EQ(targets.limits.stallTimeoutMs, defaults.stallTimeoutMs);
    ASSERT_EQ(defaults.totalTimeoutMs, 15000);
    ASSERT_GT(defaults.stallTimeoutMs, 200);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("J-SHIS OffLine"), MessageIcon::Warning, QStringLiteral("TORVA"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(torva::CheckOnline(targets));
    const qint64 elapsed = timer.elapsed();
    // The lower bound shows that the transfer was not given up early. The upper one leaves 3
    // seconds for the rest of the check.
    EXPECT_GE(elapsed, 15000 - 100);
    EXPECT_LT(elapsed, 15000 + 3000);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(ui.Messages().size(), 1u);
}

// A link planted at "RecvTemp", pointing at a file outside the folder: the answers replace the link,
// the file it pointed at stays as it was.
TEST_F(ConnectivityTest, PlantedLinkAtTheScratchFileIsReplacedNotWrittenThrough)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("RecvTemp"))));
    LocalHttpServer server;
    server.Set(torva::kTestTilePath, Reply{200, "PNG", "image/png"});
    server.Set("/map/api/fltsearch", Reply{200, "{}"});
    EXPECT_TRUE(torva::CheckOnline(Targets(Address(server), Address(server))));
    EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("RecvTemp"))).isSymLink());
    // The later of the two answers, now in a regular file of its own.
    EXPECT_EQ(Scratch(), QByteArray("{}"));
    // Opens the outside file by its own path, not through the scratch name.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
    // Hidden entries are listed too, so a temporary file left behind by the replacement would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("RecvTemp")});
}
