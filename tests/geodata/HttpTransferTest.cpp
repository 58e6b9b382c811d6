// The one HTTP transfer against a server started here on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/LocalHttpServer.h"
#include "geodata/HttpTransfer.h"

namespace fs = std::filesystem;
using torva::HttpTransferLimits;
using torva::OverCap;
using torva::TransferError;
using torva::TransferResult;
using torva::test::LocalHttpServer;
using torva::test::RedirectTo;
using torva::test::Reply;

namespace {

// Cap in bytes for a stored body. Bodies of 3 * kCap = 3000 bytes go over it, and a body of
// exactly 1000 must still pass.
constexpr std::size_t kCap = 1000;

// Limits short enough for a test run, returned by value so that a test can change its own copy.
// Their sizes depend on each other: the stall limit of 300 ms lies above the trickle pauses of 50
// and 100 ms and below the total limit of 5000 ms. A slow answer therefore does not count as
// stalled, and a hanging one ends as Stalled before it could end as Timeout.
HttpTransferLimits TestLimits()
{
    // overCap and askForFreshAnswer stay at their defaults, and the tests lean on both: a body
    // over the cap is expected to be refused unless KeepPart is set, and an untouched copy is
    // expected to send no-cache.
    HttpTransferLimits limits;
    limits.connectTimeoutMs = 2000;
    // With no retry a single connection attempt decides the outcome; the retry test raises this
    // itself.
    limits.connectRetries = 0;
    limits.connectBackoffMs = 0;
    limits.stallTimeoutMs = 300;
    limits.totalTimeoutMs = 5000;
    limits.maxAnswerBytes = kCap;
    // Three redirects reach /d from /a by way of /b and /c; a chain on to /e needs a fourth and
    // must fail.
    limits.maxRedirects = 3;
    limits.useEnvironmentProxy = false;
    return limits;
}

// A port of 127.0.0.1 on which nothing listens any more.
int ClosedPort()
{
    // The number comes from a server that really held it. The local is destroyed on return, after
    // its port has been read.
    LocalHttpServer gone;
    return gone.Port();
}

// Status 200, then the first `part` bytes of the body, then silence on an open connection. With
// part = 0 the status still arrives, which is why that case expects 200 and not 0. With part = 2 *
// kCap the cap is passed before the silence begins.
Reply Stalling(std::string body, std::size_t part)
{
    Reply r{200, std::move(body)};
    r.stallAfterPart = true;
    r.partBytes = part;
    return r;
}

// Sends the body slowly, pausing pauseMs on the way. "abcde" at 50 ms is done in a fraction of a
// second, while 3000 bytes at 100 ms would take minutes, so there a total limit has to end the
// transfer.
Reply Trickling(std::string body, int pauseMs)
{
    Reply r{200, std::move(body)};
    r.trickleMs = pauseMs;
    return r;
}

std::string ReadAll(const fs::path& p)
{
    // Binary mode leaves the bytes untouched, so the result can be compared with the served body.
    // A file that cannot be opened reads as an empty text.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    // For an empty file this inserts nothing and sets failbit on ss; str() still returns the empty
    // text, which is the wanted result.
    ss << in.rdbuf();
    return ss.str();
}

// One row of the outcome table. The rows are filled by position, so the order of the members is
// part of their format; a new member belongs at the end with a default. Rows that stop early take
// the remaining defaults.
struct Case {
    const char* what;
    std::vector<std::pair<std::string, Reply>> replies;
    std::string path = "/a";
    // Edits the row's copy of TestLimits() before the transfer; left empty, the limits are used as
    // they are.
    std::function<void(HttpTransferLimits&)> limits = {};
    TransferError error = TransferError::None;
    // Expected even when the transfer fails: a stalled answer had already delivered its 200, while
    // 0 means that no answer came, as after a refused connection.
    long status = 200;
    // Failed rows leave this empty, which asserts that bytes received before the failure are not
    // handed out.
    std::string body = "";
    bool cutAtCap = false;
    bool closedPort = false;
    int abortAfterMs = -1;  // sets the abort flag this long after the start (0: before it)
};

// Builds the table. The 404 rows register no reply for the path asked for and rely on the test
// server answering an unknown path with 404 and an empty body. The last row sets the stall limit
// to 0, which switches it off, so that the abort flag raised at 200 ms is what ends the hanging
// answer.
std::vector<Case> Cases()
{
    // Three times the cap, so that a stall after 2 * kCap lies beyond the cap and still leaves
    // bytes unsent.
    const std::string big(3 * kCap, 'b');
    const auto keepPart = [](HttpTransferLimits& l) { l.overCap = OverCap::KeepPart; };
    // The row beyond the redirect limit expects 302, the status of the last answer received: /a,
    // /b and /c are followed, and the redirect sent by /d is the one too many.
    return {
        {"ok", {{"/a", Reply{200, "{\"a\":1}"}}}, "/a", {}, TransferError::None, 200, "{\"a\":1}"},
        {"empty answer", {{"/a", Reply{200, ""}}}, "/a", {}, TransferError::None, 200, ""},
        {"404 is an answer", {}, "/a", {}, TransferError::None, 404, ""},
        {"500 is an answer", {{"/a", Reply{500, "<html>down</html>", "text/html"}}}, "/a", {}, TransferError::None,
         500, "<html>down</html>"},
        {"stall after a part", {{"/a", Stalling(big, 20)}}, "/a", {}, TransferError::Stalled, 200},
        {"stall before any byte", {{"/a", Stalling(big, 0)}}, "/a", {}, TransferError::Stalled, 200},
        {"trickle within the total limit", {{"/a", Trickling("abcde", 50)}}, "/a", {}, TransferError::None, 200,
         "abcde"},
        {"trickle beyond the total limit", {{"/a", Trickling(big, 100)}}, "/a",
         [](HttpTransferLimits& l) { l.totalTimeoutMs = 1000; }, TransferError::Timeout, 200},
        {"trickle without a total limit, stall limit only", {{"/a", Trickling("abc", 100)}}, "/a",
         [](HttpTransferLimits& l) { l.totalTimeoutMs = 0; }, TransferError::None, 200, "abc"},
        {"exactly the cap", {{"/a", Reply{200, std::string(kCap, 'c')}}}, "/a", {}, TransferError::None, 200,
         std::string(kCap, 'c')},
        {"over the cap, announced, refused", {{"/a", Reply{200, big}}}, "/a", {}, TransferError::TooLarge, 200},
        {"over the cap, unannounced, refused", {{"/a", Stalling(big, 2 * kCap)}}, "/a", {}, TransferError::TooLarge,
         200},
        {"over the cap, announced, kept up to it", {{"/a", Reply{200, big}}}, "/a", keepPart, TransferError::None,
         200, big.substr(0, kCap), true},
        // The server goes on to hang after the cap: a reader that went on would end stalled.
        {"over the cap, unannounced, kept up to it", {{"/a", Stalling(big, 2 * kCap)}}, "/a", keepPart,
         TransferError::None, 200, big.substr(0, kCap), true},
        {"redirect chain within the limit",
         {{"/a", RedirectTo("/b")}, {"/b", RedirectTo("/c")}, {"/c", RedirectTo("/d")}, {"/d", Reply{200, "end"}}}, "/a",
         {}, TransferError::None, 200, "end"},
        {"redirect chain beyond the limit",
         {{"/a", RedirectTo("/b")}, {"/b", RedirectTo("/c")}, {"/c", RedirectTo("/d")}, {"/d", RedirectTo("/e")},
          {"/e", Reply{200, "end"}}},
         "/a", {}, TransferError::Network, 302},
        {"redirect to a missing path", {{"/a", RedirectTo("/gone")}}, "/a", {}, TransferError::None, 404, ""},
        {"refused connection", {}, "/a", {}, TransferError::Connect, 0, "", false, true},
        {"abort before the start", {{"/a", Reply{200, "x"}}}, "/a", {}, TransferError::Aborted, 0, "", false, false,
         0},
        {"abort during a stalled answer", {{"/a", Stalling(big, 20)}}, "/a",
         [](HttpTransferLimits& l) { l.stallTimeoutMs = 0; }, TransferError::Aborted, 200, "", false, false, 200},
    };
}

// Runs the table row by row. The order inside the loop matters: replies, limits and abort flag
// must be in place before the transfer starts, and the aborter must be joined before the flag goes
// out of scope.
TEST(HttpTransfer, OutcomeOfEachKindOfAnswer)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A new server for each row keeps the replies and recorded requests of one row away from
        // the next.
        LocalHttpServer server;
        for (const auto& [path, reply] : c.replies)
            server.Set(path, reply);
        HttpTransferLimits limits = TestLimits();
        if (c.limits)
            c.limits(limits);
        // Up from the beginning for a delay of 0. For the default of -1 it stays down, yet its
        // address is still passed, so those rows also run with a flag to watch.
        std::atomic<bool> abort{c.abortAfterMs == 0};
        limits.abort = &abort;
        std::thread aborter;
        // Started before the transfer, so the delay counts from just before the call. The flag is
        // captured by reference and the delay by value.
        if (c.abortAfterMs > 0)
            aborter = std::thread([&abort, ms = c.abortAfterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                abort = true;
            });
        // For a refused connection the port belongs to another server that is already gone; the
        // row's own server keeps running unasked.
        const int port = c.closedPort ? ClosedPort() : server.Port();
        // Old text in the output shows that HttpGet clears or replaces it on failures too, where
        // the expected body is empty.
        std::string body = "left over";
        const auto start = std::chrono::steady_clock::now();
        const TransferResult r = torva::HttpGet("http://127.0.0.1:" + std::to_string(port) + c.path, limits, body);
        // Taken before the join, so that waiting for the aborter does not count as transfer time.
        // The steady clock does not follow changes of the system time.
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Rows without an abort delay have no thread to join. Where there is one, leaving the
        // scope with it unjoined would end the program through std::terminate.
        if (aborter.joinable())
            aborter.join();
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.httpStatus, c.status);
        EXPECT_EQ(body, c.body);
        // Counts the bytes handed out, not those sent: 1000 for a body of 3000 cut at the cap, 0
        // after a failure.
        EXPECT_EQ(r.bytes, c.body.size());
        EXPECT_EQ(r.cutAtCap, c.cutAtCap);
        // A 404, a 500 and a body cut at the cap all count as ok. Callers have to look at
        // httpStatus and cutAtCap themselves.
        EXPECT_EQ(r.ok(), c.error == TransferError::None);
        if (c.abortAfterMs == 0) {
            // Nothing is sent once the flag stands.
            EXPECT_EQ(r.attempts, 0);
            EXPECT_TRUE(server.Targets().empty());
        }
        // Nothing waits for the test server's 20 s hold; the total limit bounds every transfer.
        EXPECT_LT(ms, limits.totalTimeoutMs > 0 ? limits.totalTimeoutMs + 2000 : 5000);
    }
}

// 100 bytes with pauses of 100 ms need about ten seconds, and no pause reaches the stall limit of
// 300 ms. If the total limit started anew with each byte, this transfer would run to its end and
// not give Timeout.
TEST(HttpTransfer, TheTotalLimitCountsFromTheStart)
{
    LocalHttpServer server;
    server.Set("/a", Trickling(std::string(100, 't'), 100));
    HttpTransferLimits limits = TestLimits();
    limits.totalTimeoutMs = 1000;
    std::string body;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(torva::HttpGet("http://127.0.0.1:" + std::to_string(server.Port()) + "/a", limits, body).error,
              TransferError::Timeout);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Set a little under the limit of 1000 ms to allow for rounding between clocks; it shows that
    // the transfer was not ended early.
    EXPECT_GE(ms, 900);
    EXPECT_TRUE(body.empty());
}

TEST(HttpTransfer, RedirectsFollowTheChainWithinTheLimit)
{
    LocalHttpServer server;
    server.Set("/a", RedirectTo("/b"));
    server.Set("/b", Reply{200, "b"});
    std::string body;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    // An assertion, because the body and the recorded requests say nothing useful after a failed
    // transfer.
    ASSERT_TRUE(torva::HttpGet(base + "/a", TestLimits(), body).ok());
    EXPECT_EQ(body, "b");
    // The server records requests in order, so this also shows that neither path was asked for
    // twice.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/a", "/b"}));

    // No redirect allowed: the first answer ends the transfer as failed.
    HttpTransferLimits none = TestLimits();
    // With 0 the redirect is an error and not an answer: the caller gets Network, not ok() with
    // status 302.
    none.maxRedirects = 0;
    EXPECT_EQ(torva::HttpGet(base + "/a", none, body).error, TransferError::Network);
}

// Two transfers that differ in one flag. HeaderValues gives one entry per request, in order, with
// an empty text for the request that did not carry the header.
TEST(HttpTransfer, AFreshAnswerIsAskedForOnlyWhenWanted)
{
    LocalHttpServer server;
    server.Set("/a", Reply{200, "a"});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/a";
    std::string body;
    HttpTransferLimits limits = TestLimits();
    ASSERT_TRUE(torva::HttpGet(url, limits, body).ok());
    limits.askForFreshAnswer = false;
    ASSERT_TRUE(torva::HttpGet(url, limits, body).ok());
    EXPECT_EQ(server.HeaderValues("Cache-Control"), (std::vector<std::string>{"no-cache", ""}));
    EXPECT_EQ(server.HeaderValues("Pragma"), (std::vector<std::string>{"no-cache", ""}));
    // The agent name does not depend on the flag.
    EXPECT_EQ(server.HeaderValues("User-Agent"), (std::vector<std::string>{"TORVA", "TORVA"}));
}

TEST(HttpTransfer, RefusedConnectionIsRetriedWithPauses)
{
    HttpTransferLimits limits = TestLimits();
    limits.connectRetries = 2;
    // Three attempts have two pauses between them, 2 * 100 = 200 ms, which is the lower bound
    // checked below.
    limits.connectBackoffMs = 100;
    std::string body;
    const auto start = std::chrono::steady_clock::now();
    const TransferResult r = torva::HttpGet("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/a", limits, body);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.error, TransferError::Connect);
    EXPECT_EQ(r.attempts, 3);
    EXPECT_GE(ms, 200);

    // The abort flag ends the pauses too.
    std::atomic<bool> abort{false};
    // The two retries set above still stand. A pause of 20 s is far longer than the aborter's 200
    // ms, so ending as Aborted after one attempt shows that the flag is watched during the pause.
    limits.connectBackoffMs = 20000;
    limits.abort = &abort;
    std::thread aborter([&abort] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        abort = true;
    });
    const TransferResult a = torva::HttpGet("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/a", limits, body);
    aborter.join();
    EXPECT_EQ(a.error, TransferError::Aborted);
    EXPECT_EQ(a.attempts, 1);
}

// Covers two other schemes, an address without a scheme and an empty text. attempts at 0 shows
// that the refusal comes before a connection is tried.
TEST(HttpTransfer, AddressesThatAreNotHttpAreRefusedUnsent)
{
    std::string body;
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "127.0.0.1/x", ""}) {
        SCOPED_TRACE(url);
        const TransferResult r = torva::HttpGet(url, TestLimits(), body);
        EXPECT_EQ(r.error, TransferError::BadUrl);
        EXPECT_EQ(r.attempts, 0);
    }
}

// Every thread has its own limits and body; they share the constant address, the server and the
// counter. A wrong result therefore points to state shared between calls of HttpGet or to the
// server.
TEST(HttpTransfer, ManyThreadsAtOnce)
{
    LocalHttpServer server;
    server.Set("/a", Reply{200, "same"});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/a";
    std::vector<std::thread> threads;
    // Results are counted here and checked once after the joins, in the main thread. The threads
    // hold references to these locals, so the joins must come first.
    std::atomic<int> good{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            std::string body;
            if (torva::HttpGet(url, TestLimits(), body).ok() && body == "same")
                ++good;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(good.load(), 8);
}

// Gives each download test its own server and folder. The folder starts with one file, "answer",
// holding "earlier", so a test can tell a replaced file from an untouched one.
class HttpDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep test programs running at the same time out of
        // each other's folder.
        m_dir = fs::temp_directory_path() / ("torva-http-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the test body runs.
        std::ofstream(m_dir / "answer") << "earlier";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_server.Port()) + path; }
    // Every name in the folder: no temporary file may stay behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // The order of a directory listing is not fixed, so a test expecting several names must
        // sort them or compare the count.
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        return names;
    }

    LocalHttpServer m_server;
    fs::path m_dir;
};

// The three replies go into the same file in turn, so each round also has to remove the text of
// the one before: "new", then "error page", then nothing.
TEST_F(HttpDownload, WholeAnswerReplacesTheFileWhateverItsStatus)
{
    for (const Reply& reply : {Reply{200, "new"}, Reply{500, "error page", "text/html"}, Reply{200, ""}}) {
        SCOPED_TRACE(reply.body);
        m_server.Set("/a", reply);
        const TransferResult r = torva::DownloadToFile(Url("/a"), m_dir / "answer", TestLimits());
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.httpStatus, reply.status);
        EXPECT_EQ(r.bytes, reply.body.size());
        EXPECT_EQ(ReadAll(m_dir / "answer"), reply.body);
        EXPECT_EQ(Names(), std::vector<std::string>{"answer"});
    }
}

// In the third step the transfer succeeds and the file still stays as it was, because the body was
// cut at the cap. An error of None alone does not mean that the file was replaced.
TEST_F(HttpDownload, AnswerThatDidNotArriveWholeLeavesTheFileAsItWas)
{
    const std::string big(3 * kCap, 'b');
    struct Step {
        const char* what;
        Reply reply;
        OverCap overCap;
        TransferError error;
    };
    const Step steps[] = {
        {"stalled", Stalling(big, 20), OverCap::Refuse, TransferError::Stalled},
        {"refused at the cap", Reply{200, big}, OverCap::Refuse, TransferError::TooLarge},
        {"cut at the cap", Reply{200, big}, OverCap::KeepPart, TransferError::None},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        m_server.Set("/a", s.reply);
        HttpTransferLimits limits = TestLimits();
        limits.overCap = s.overCap;
        const TransferResult r = torva::DownloadToFile(Url("/a"), m_dir / "answer", limits);
        EXPECT_EQ(r.error, s.error);
        // The steps share one file and compare with the text from SetUp, so a step that wrote it
        // would fail the later ones as well.
        EXPECT_EQ(ReadAll(m_dir / "answer"), "earlier");
        EXPECT_EQ(Names(), std::vector<std::string>{"answer"});
    }
}

TEST_F(HttpDownload, FileThatCannotBeWrittenIsReported)
{
    m_server.Set("/a", Reply{200, "new"});
    const TransferResult r = torva::DownloadToFile(Url("/a"), m_dir / "no-such-folder" / "answer", TestLimits());
    EXPECT_EQ(r.error, TransferError::FileOpen);
    // The status is reported along with the file error, so a caller can tell that the server did
    // answer.
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(Names(), std::vector<std::string>{"answer"});
}

TEST_F(HttpDownload, ReplacingAFileNeverLeavesPartOfIt)
{
    EXPECT_EQ(torva::ReplaceFileWith(m_dir / "answer", "replaced"), TransferError::None);
    EXPECT_EQ(ReadAll(m_dir / "answer"), "replaced");
    // A folder standing where the file belongs cannot be replaced; nothing is left beside it.
    fs::create_directories(m_dir / "folder" / "inside");
    EXPECT_EQ(torva::ReplaceFileWith(m_dir / "folder", "x"), TransferError::FileWrite);
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"answer", "folder"}));
}

// Links planted in a folder that others can write (the tile cache, the scratch files' folder), at
// the names a temporary file used to take and at the final name, all pointing at a file outside:
// the download writes none of them through, and the final name ends up a regular file.
TEST_F(HttpDownload, PlantedLinksAreNeverWrittenThrough)
{
    // A sibling of the test folder, so that Names() does not list it. TearDown does not reach it
    // either, which is why the test removes it at the end.
    const fs::path outside = m_dir.string() + "-outside";
    fs::create_directories(outside);
    const fs::path victim = outside / "victim";
    std::ofstream(victim) << "precious";
    for (int n = 0; n < 64; ++n)
        fs::create_symlink(victim, m_dir / ("answer.part" + std::to_string(::getpid()) + "-" + std::to_string(n)));
    // SetUp left a regular file here, and create_symlink fails on a name that exists.
    fs::remove(m_dir / "answer");
    fs::create_symlink(victim, m_dir / "answer");
    // The target does not exist: writing through this link would create it, which the check on
    // "created" further down would show.
    fs::create_symlink(outside / "created", m_dir / "dangling");

    m_server.Set("/a", Reply{200, "answer from the server"});
    for (const char* name : {"answer", "dangling"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(torva::DownloadToFile(Url("/a"), m_dir / name, TestLimits()).ok());
        EXPECT_FALSE(fs::is_symlink(m_dir / name));
        // is_regular_file follows links and would accept a link to the victim; only together with
        // the is_symlink check above does it show that the name itself is a file.
        EXPECT_TRUE(fs::is_regular_file(m_dir / name));
        EXPECT_EQ(ReadAll(m_dir / name), "answer from the server");
    }
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_FALSE(fs::exists(outside / "created"));
    EXPECT_EQ(Names().size(), 64u + 2u);  // the planted links stay, no temporary file does
    fs::remove_all(outside);
}

}  // namespace
