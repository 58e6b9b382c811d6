#pragma once
// Fetches map tiles off the user-interface thread: a few workers read a tile from the disk cache, or
// fetch it from the tile server and store it there. A tile file is kept only when the server
// answered 200 with a whole body that the owner accepts as a picture; it is written to a temporary
// file and renamed into place, so a cut-off transfer never leaves a broken tile. A cached file that
// the owner does not accept is deleted and fetched again. A tile that failed is not asked for again
// until the retry delay has passed or the failures are forgotten (going online).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "geodata/MapTileMath.h"

namespace torva {

struct TileFetchLimits {
    long connectTimeoutMs = 5000;  // per connection
    long stallTimeoutMs = 5000;    // no data for this long ends the transfer
    long totalTimeoutMs = 15000;   // the whole transfer
    std::size_t maxBytes = 2u * 1024u * 1024u;  // a longer answer is refused
    long maxRedirects = 3;
    int workers = 4;               // transfers at the same time
    std::chrono::milliseconds retryAfter{60000};
    bool useEnvironmentProxy = true;
};

class CTileFetcher {
public:
    // Called on a worker with the bytes of a tile file (from the disk or the server): decodes them,
    // hands the picture to its owner and returns true, or returns false when they are no picture.
    using Acceptor = std::function<bool(const TileId&, const std::string& bytes)>;
    // Called on a worker when a tile could not be had (optional).
    using FailureHandler = std::function<void(const TileId&)>;

    CTileFetcher(std::u16string cacheFolder, std::string server, TileFetchLimits limits, Acceptor accept,
                 FailureHandler failed = {});
    // Ends the transfers in progress at once and waits for the workers.
    ~CTileFetcher();
    CTileFetcher(const CTileFetcher&) = delete;
    CTileFetcher& operator=(const CTileFetcher&) = delete;

    // The tiles wanted now, most wanted first. They replace the waiting ones; tiles being fetched,
    // and tiles that failed within the retry delay, are not queued again.
    void Request(const std::vector<TileId>& tiles);
    // Offline no transfer is started (cached files are still read).
    void SetOnline(bool online);
    void SetServer(const std::string& server);
    // Lets every failed tile be asked for again.
    void ForgetFailures();

    // Tiles waiting or being worked on.
    std::size_t Pending() const;
    // Transfers started so far.
    std::size_t TransfersStarted() const { return m_transfers.load(); }
    // Blocks until nothing is pending or the time has passed; true when idle (tests, benchmarks).
    bool WaitIdle(std::chrono::milliseconds timeout) const;

    // The tile's file in the cache folder.
    std::u16string CachePath(const TileId& tile) const;

private:
    void Work();
    void Handle(const TileId& tile);
    bool FromDisk(const TileId& tile);
    bool FromServer(const TileId& tile);
    void Finish(const TileId& tile, bool ok);

    const std::u16string m_folder;
    const TileFetchLimits m_limits;
    const Acceptor m_accept;
    const FailureHandler m_failed;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable std::condition_variable m_idle;
    std::string m_server;
    bool m_online = true;
    bool m_stopping = false;
    std::deque<TileId> m_queue;
    std::set<TileId> m_busy;
    std::map<TileId, std::chrono::steady_clock::time_point> m_failedAt;
    std::atomic<bool> m_abort{false};
    std::atomic<std::size_t> m_transfers{0};
    std::vector<std::thread> m_threads;
};

// One GET into memory within the limits; true when the server answered 200 with the whole body.
// `abort` set by another thread ends the transfer at once.
bool FetchTileBytes(const std::string& url, const TileFetchLimits& limits, const std::atomic<bool>& abort,
                    std::string& body, long& httpStatus);

}  // namespace torva
