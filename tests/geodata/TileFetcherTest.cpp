// The tile fetcher against a tile server of our own on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "support/LocalHttpServer.h"
#include "document/TextConversion.h"
#include "geodata/TileFetcher.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using torva::CTileFetcher;
using torva::TileId;
using torva::test::LocalHttpServer;
using torva::test::Reply;

namespace {

// Stands in for a picture: the owner of these tests accepts a body that starts with the PNG signature.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, 'p');

// Tests set the limits and the server's answers first, then call Make, then Request and WaitIdle,
// and finally look at the disk, the server's list of targets and the two sets. The fetchers are
// locals of the test bodies, so they are destroyed before the fixture members their callbacks use.
class TileFetcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test has a folder of its own name, so no test finds tiles cached by another.
        folder = fs::path(TORVA_BINARY_DIR) / "test_tiles" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clearing happens at the start, so the files of the last run stay on disk until the test
        // runs again. A tile left in place would be served from the cache and the expected
        // transfer would not happen.
        fs::remove_all(folder);
        limits.connectTimeoutMs = 2000;
        // Kept well below the 5 s the tests give WaitIdle, so a stalled transfer ends before the
        // wait does.
        limits.stallTimeoutMs = 700;
        limits.totalTimeoutMs = 5000;
        // A proxy named in the environment would otherwise be able to receive the requests meant
        // for 127.0.0.1.
        limits.useEnvironmentProxy = false;
    }
    std::unique_ptr<CTileFetcher> Make()
    {
        return std::make_unique<CTileFetcher>(
            torva::Utf8ToUtf16(folder.string()), "http://127.0.0.1:" + std::to_string(server.Port()), limits,
            [this](const TileId& t, const std::string& bytes) {
                // The callbacks run while the test's own thread goes on, so both sets are touched
                // only under this lock while a fetcher is alive.
                std::lock_guard lock(mutex);
                // rfind with position 0 compares at the start alone, which makes it a prefix test
                // on the 8 signature bytes. Returning false rejects the bytes: a downloaded tile
                // then counts as failed and is not stored, and a cached file is replaced by a new
                // download.
                if (bytes.rfind(kPng.substr(0, 8), 0) != 0)
                    return false;
                accepted.insert(t);
                return true;
            },
            [this](const TileId& t) {
                std::lock_guard lock(mutex);
                failed.insert(t);
            });
    }
    // Mirrors the cache layout: zoom 6, column 56, row 25 is 6/56/25.png under the folder. The
    // parent path is therefore the column folder, which some tests create or replace by a link.
    fs::path TileFile(int z, int x, int y) const
    {
        return folder / std::to_string(z) / std::to_string(x) / (std::to_string(y) + ".png");
    }
    bool Accepted(const TileId& t)
    {
        std::lock_guard lock(mutex);
        return accepted.count(t) > 0;
    }
    bool Failed(const TileId& t)
    {
        std::lock_guard lock(mutex);
        return failed.count(t) > 0;
    }
    // A cache folder that was never created counts as having no part files. The search covers the
    // whole path, not just the file name.
    bool NoPartFiles() const
    {
        if (!fs::exists(folder))
            return true;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.path().string().find(".part") != std::string::npos)
                return false;
        return true;
    }

    LocalHttpServer server;
    fs::path folder;
    torva::TileFetchLimits limits;
    std::mutex mutex;
    std::set<TileId> accepted, failed;
};

}  // namespace

TEST_F(TileFetcherTest, PngIsCachedAndNotFetchedAgain)
{
    server.Set("/xyz/std/6/56/25.png", {200, kPng, "image/png"});
    {
        // The inner block destroys the first fetcher, so what the second one knows can come from
        // the disk alone.
        auto f = Make();
        f->Request({{6, 56, 25}});
        ASSERT_TRUE(f->WaitIdle(5s));
        EXPECT_TRUE(Accepted({6, 56, 25}));
        EXPECT_EQ(f->TransfersStarted(), 1u);
    }
    ASSERT_TRUE(fs::exists(TileFile(6, 56, 25)));
    EXPECT_EQ(fs::file_size(TileFile(6, 56, 25)), kPng.size());
    EXPECT_TRUE(NoPartFiles());
    // No lock is needed here because the fetcher whose callbacks fill the set is already gone.
    // Without clearing, the check after the second request would pass on the old entry.
    accepted.clear();
    auto again = Make();
    again->Request({{6, 56, 25}});
    ASSERT_TRUE(again->WaitIdle(5s));
    EXPECT_TRUE(Accepted({6, 56, 25}));
    // The count belongs to this fetcher and is 0, while the server's list spans both fetchers and
    // still holds the one request of the first.
    EXPECT_EQ(again->TransfersStarted(), 0u);
    EXPECT_EQ(server.Targets().size(), 1u);
}

// Links planted in the cache at tile names, one pointing at a picture outside (which would pass as
// a cached tile), one dangling: neither is read nor written through; the tiles are fetched and the
// cache then holds regular files.
TEST_F(TileFetcherTest, PlantedLinksInTheCacheAreNeitherReadNorWrittenThrough)
{
    // This folder lies beside the test's cache folder, so SetUp does not clear it; the test
    // removes it before and after use.
    const fs::path outside = folder.string() + "-outside";
    fs::remove_all(outside);
    fs::create_directories(outside);
    fs::create_directories(TileFile(6, 56, 25).parent_path());
    // Starts with the signature, so the callback would accept it if it were read through the link.
    // Its extra bytes make its size differ from that of a fetched tile.
    const std::string planted = kPng + "planted";
    std::ofstream(outside / "victim.png", std::ios::binary) << planted;
    fs::create_symlink(outside / "victim.png", TileFile(6, 56, 25));
    fs::create_symlink(outside / "created.png", TileFile(6, 56, 26));
    server.Set("/xyz/std/6/56/25.png", {200, kPng, "image/png"});
    server.Set("/xyz/std/6/56/26.png", {200, kPng, "image/png"});
    auto f = Make();
    f->Request({{6, 56, 25}, {6, 56, 26}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_EQ(f->TransfersStarted(), 2u);
    for (int y : {25, 26}) {
        EXPECT_TRUE(Accepted({6, 56, y})) << y;
        // file_size follows links, so the size alone would not show whether a link is still there.
        EXPECT_FALSE(fs::is_symlink(TileFile(6, 56, y))) << y;
        EXPECT_EQ(fs::file_size(TileFile(6, 56, y)), kPng.size()) << y;
    }
    std::ifstream in(outside / "victim.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), planted);
    EXPECT_FALSE(fs::exists(outside / "created.png"));
    EXPECT_TRUE(NoPartFiles());

    // A link planted for a column folder: the tile is shown but stored nowhere, nothing is
    // created outside.
    fs::create_symlink(outside, TileFile(6, 57, 1).parent_path());
    server.Set("/xyz/std/6/57/1.png", {200, kPng, "image/png"});
    f->Request({{6, 57, 1}});
    ASSERT_TRUE(f->WaitIdle(5s));
    // Having no place to store the tile is not a failure: the bytes still reach the callback.
    EXPECT_TRUE(Accepted({6, 57, 1}));
    EXPECT_FALSE(fs::exists(outside / "1.png"));
    EXPECT_TRUE(fs::is_symlink(TileFile(6, 57, 1).parent_path()));
    fs::remove_all(outside);
}

TEST_F(TileFetcherTest, ErrorPagesAndCutOffBodiesAreNotStored)
{
    server.Set("/xyz/std/6/1/1.png", {404, "<html>not found</html>", "text/html"});
    server.Set("/xyz/std/6/1/2.png", {200, "<html>maintenance</html>", "text/html"});  // 200 but no picture
    // The body is a proper picture, so the status alone has to reject this one.
    server.Set("/xyz/std/6/1/3.png", {500, kPng, "image/png"});
    Reply cut{200, kPng, "image/png"};
    cut.stallAfterPart = true;
    // 100 bytes include the whole signature, so the callback would accept this part if it were
    // handed over. The stall limit ends the transfer.
    cut.partBytes = 100;
    server.Set("/xyz/std/6/1/4.png", cut);
    auto f = Make();
    f->Request({{6, 1, 1}, {6, 1, 2}, {6, 1, 3}, {6, 1, 4}});
    ASSERT_TRUE(f->WaitIdle(5s));
    for (int y = 1; y <= 4; ++y) {
        EXPECT_FALSE(fs::exists(TileFile(6, 1, y))) << y;
        EXPECT_TRUE(Failed({6, 1, y})) << y;
        EXPECT_FALSE(Accepted({6, 1, y})) << y;
    }
    EXPECT_TRUE(NoPartFiles());
}

TEST_F(TileFetcherTest, FailedTileIsRetriedOnlyAfterTheDelayOrGoingOnline)
{
    limits.retryAfter = 300ms;
    auto f = Make();
    f->Request({{7, 2, 2}});  // 404: the server has no such tile
    ASSERT_TRUE(f->WaitIdle(5s));
    // Comes inside the 300 ms delay, so it must go idle without a second request to the server.
    f->Request({{7, 2, 2}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_EQ(server.Targets().size(), 1u);
    std::this_thread::sleep_for(350ms);
    f->Request({{7, 2, 2}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_EQ(server.Targets().size(), 2u);
    // The second failure has just started a new delay; without this call the next request would be
    // held back just as the second one was.
    f->ForgetFailures();
    server.Set("/xyz/std/7/2/2.png", {200, kPng, "image/png"});
    f->Request({{7, 2, 2}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_EQ(server.Targets().size(), 3u);
    EXPECT_TRUE(Accepted({7, 2, 2}));
}

// A server that announces a longer body than it sends, then closes the connection.
class CutOffServer {
public:
    explicit CutOffServer(std::string head)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listener, 4);
        // The port in addr was left at 0, which lets the system choose a free one; getsockname
        // reads back which.
        socklen_t len = sizeof addr;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, once the listener and the port are set. The body is captured by value
        // because the constructor's parameter is gone before the thread needs it.
        m_thread = std::thread([this, head] {
            // Serves a single connection and then ends. A negative result also covers the
            // destructor shutting the listener down before anyone has connected.
            const int c = ::accept(m_listener, nullptr, nullptr);
            if (c < 0)
                return;
            char request[2048];
            (void)::recv(c, request, sizeof request, 0);
            // Announces 5000 bytes but sends the 308 of kPng, so 4692 are missing when the
            // connection closes.
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 5000\r\n\r\n" + head;
            (void)::send(c, answer.data(), answer.size(), 0);
            ::close(c);
        });
    }
    ~CutOffServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        // Must follow the shutdown above, which wakes a thread still waiting in accept; joining
        // first could wait forever.
        m_thread.join();
    }
    int Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

TEST_F(TileFetcherTest, BodyCutOffByTheServerIsNotStored)
{
    CutOffServer cut(kPng);  // the picture's first bytes, then the connection closes
    // This callback accepts whatever it is given, so the short body has to be noticed by the
    // fetcher itself, before the callback is asked.
    auto f = std::make_unique<CTileFetcher>(
        torva::Utf8ToUtf16(folder.string()), "http://127.0.0.1:" + std::to_string(cut.Port()), limits,
        [this](const TileId& t, const std::string&) {
            std::lock_guard lock(mutex);
            accepted.insert(t);
            return true;
        });
    f->Request({{6, 2, 2}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_FALSE(Accepted({6, 2, 2}));
    EXPECT_FALSE(fs::exists(TileFile(6, 2, 2)));
    EXPECT_TRUE(NoPartFiles());
}

TEST_F(TileFetcherTest, BrokenCacheFileIsDeletedAndFetchedAgain)
{
    fs::create_directories(TileFile(6, 9, 9).parent_path());
    // A regular file at the tile's name whose bytes fail the signature test. The size check at the
    // end tells the new download, 308 bytes, from these 13.
    std::ofstream(TileFile(6, 9, 9)) << "not a picture";
    server.Set("/xyz/std/6/9/9.png", {200, kPng, "image/png"});
    auto f = Make();
    f->Request({{6, 9, 9}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_TRUE(Accepted({6, 9, 9}));
    EXPECT_EQ(fs::file_size(TileFile(6, 9, 9)), kPng.size());
}

TEST_F(TileFetcherTest, StallingServerEndsWithinItsLimitWithoutBlockingTheCaller)
{
    Reply stall{200, kPng, "image/png"};
    stall.stallAfterPart = true;
    stall.partBytes = 0;
    server.Set("/xyz/std/6/3/3.png", stall);
    auto f = Make();
    const auto start = std::chrono::steady_clock::now();
    f->Request({{6, 3, 3}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);  // asking never waits
    ASSERT_TRUE(f->WaitIdle(5s));
    const auto took = std::chrono::steady_clock::now() - start;
    // Lies between the stall limit of 0.7 s and the total limit of 5 s, so it shows that the stall
    // limit ended the transfer.
    EXPECT_LT(took, 3s);
    EXPECT_TRUE(Failed({6, 3, 3}));
}

TEST_F(TileFetcherTest, DestructionAbortsATransferInProgress)
{
    Reply stall{200, kPng, "image/png"};
    stall.stallAfterPart = true;
    stall.partBytes = 10;
    server.Set("/xyz/std/6/4/4.png", stall);
    // Both limits are raised far above the 2 s allowed below, so a timeout cannot be what ends the
    // transfer; destruction has to.
    limits.stallTimeoutMs = 20000;
    limits.totalTimeoutMs = 30000;
    auto f = Make();
    f->Request({{6, 4, 4}});
    // Gives a worker time to get into the transfer, so that the reset meets one in progress.
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    f.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(TileFetcherTest, OfflineMakesNoRequestButReadsTheCache)
{
    fs::create_directories(TileFile(6, 5, 5).parent_path());
    std::ofstream(TileFile(6, 5, 5), std::ios::binary) << kPng;
    auto f = Make();
    f->SetOnline(false);
    f->Request({{6, 5, 5}, {6, 5, 6}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_TRUE(Accepted({6, 5, 5}));
    EXPECT_FALSE(Accepted({6, 5, 6}));
    // The missing tile is neither accepted nor failed: being offline is not reported as a failure
    // of the tile.
    EXPECT_FALSE(Failed({6, 5, 6}));
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_EQ(f->TransfersStarted(), 0u);
}

TEST_F(TileFetcherTest, OversizedAnswerIsRefused)
{
    limits.maxBytes = 1000;
    // 308 + 5000 = 5308 bytes with a valid signature, so the limit of 1000 is the reason to refuse
    // it.
    server.Set("/xyz/std/6/6/6.png", {200, kPng + std::string(5000, 'x'), "image/png"});
    auto f = Make();
    f->Request({{6, 6, 6}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_TRUE(Failed({6, 6, 6}));
    EXPECT_FALSE(fs::exists(TileFile(6, 6, 6)));
}

TEST_F(TileFetcherTest, RedirectsAreFollowedUpToThree)
{
    // The tile's address redirects `hops` times before the picture.
    for (const int hops : {1, 3, 4}) {
        SCOPED_TRACE(hops);
        // The column number is the hop count, which gives each round its own address and cache
        // file.
        const TileId tile{7, hops, 1};
        const std::string path = "/xyz/std/7/" + std::to_string(hops) + "/1.png";
        // Address 0 is the tile's own, and later ones add a number. With 3 hops the chain runs
        // from path over path.1 and path.2 to path.3, which holds the picture; 4 hops need one
        // redirect too many.
        const auto hop = [&](int i) { return i == 0 ? path : path + "." + std::to_string(i); };
        for (int i = 0; i < hops; ++i)
            server.Set(hop(i), torva::test::RedirectTo(hop(i + 1)));
        server.Set(hop(hops), {200, kPng, "image/png"});
        auto f = Make();
        f->Request({tile});
        ASSERT_TRUE(f->WaitIdle(5s));
        EXPECT_EQ(Accepted(tile), hops <= 3);
        EXPECT_EQ(Failed(tile), hops > 3);
    }
}

TEST_F(TileFetcherTest, NewRequestReplacesTheWaitingOnes)
{
    // With a second worker, the tile meant to wait could be fetched at once beside the stalled
    // one.
    limits.workers = 1;
    Reply slow{200, kPng, "image/png"};
    slow.stallAfterPart = true;
    slow.partBytes = 10;
    server.Set("/xyz/std/8/0/0.png", slow);
    server.Set("/xyz/std/8/0/2.png", {200, kPng, "image/png"});
    auto f = Make();
    f->Request({{8, 0, 0}});
    // The single worker must be inside the stalled transfer before the next requests queue up.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    auto stalledTaken = [&] {
        for (const std::string& target : server.Targets())
            if (target.find("/8/0/0.png") != std::string::npos)
                return true;
        return false;
    };
    while (!stalledTaken() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // If the worker were still free, it could take the next tile before that is replaced, and the
    // final check would say nothing about waiting requests.
    ASSERT_TRUE(stalledTaken());
    f->Request({{8, 0, 1}});  // waits behind the stalled one, then is dropped
    // Has to arrive while the first transfer still stalls, which lasts up to the 700 ms limit;
    // after that the worker moves on to this tile.
    f->Request({{8, 0, 2}});
    ASSERT_TRUE(f->WaitIdle(5s));
    EXPECT_TRUE(Accepted({8, 0, 2}));
    for (const std::string& target : server.Targets())
        EXPECT_EQ(target.find("/8/0/1.png"), std::string::npos);
}
