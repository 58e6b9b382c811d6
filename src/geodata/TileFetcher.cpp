/*
 * Runs a pool of worker threads that turn requested tiles into pictures for the owner, from the
 * disk cache if possible and otherwise from the server. Request fills the queue; Work moves a tile
 * from the queue to the busy set, Handle tries FromDisk and then FromServer, and Finish takes it
 * out again and records a failure. One mutex guards the queue, the busy set, the failure times,
 * the server and the flags, and it is released during file access, transfers and the owner's
 * callbacks. Callbacks can therefore run on several workers at once and may call back into the
 * fetcher.
 */
#include "geodata/TileFetcher.h"

#include <filesystem>
#include <system_error>

#include "document/ExclusiveTemp.h"
#include "document/TextConversion.h"
#include "geodata/HttpTransfer.h"
#include "geodata/MapTileMath.h"

namespace torva {

namespace {

namespace fs = std::filesystem;

// The cached tile, never through a link planted in the cache folder.
bool ReadWhole(const fs::path& file, std::size_t cap, std::string& bytes)
{
    // An empty file counts as unreadable, so FromDisk removes it and the tile is fetched again.
    return ReadScratchFile(file, cap, bytes) == 0 && !bytes.empty();
}

// The transfer limits of one tile: no further connection attempts, and no request to bypass the
// caches on the way (tiles change seldom).
HttpTransferLimits TransferLimitsOf(const TileFetchLimits& limits, const std::atomic<bool>& abort)
{
    HttpTransferLimits t;
    t.connectTimeoutMs = limits.connectTimeoutMs;
    t.connectRetries = 0;
    t.connectBackoffMs = 0;
    t.stallTimeoutMs = limits.stallTimeoutMs;
    t.totalTimeoutMs = limits.totalTimeoutMs;
    t.maxAnswerBytes = limits.maxBytes;
    t.overCap = OverCap::Refuse;
    t.maxRedirects = limits.maxRedirects;
    t.useEnvironmentProxy = limits.useEnvironmentProxy;
    t.askForFreshAnswer = false;
    // Only the address is kept, so the flag has to outlive the transfer.
    t.abort = &abort;
    return t;
}

}  // namespace

bool FetchTileBytes(const std::string& url, const TileFetchLimits& limits, const std::atomic<bool>& abort,
                    std::string& body, long& httpStatus)
{
    const TransferResult result = HttpGet(url, TransferLimitsOf(limits, abort), body);
    // Set on failure too, so the caller can tell a refused answer from a missing one.
    httpStatus = result.httpStatus;
    return result.ok() && httpStatus == 200 && !body.empty();
}

CTileFetcher::CTileFetcher(std::u16string cacheFolder, std::string server, TileFetchLimits limits, Acceptor accept,
                           FailureHandler failed)
    : m_folder(std::move(cacheFolder)), m_limits(limits), m_accept(std::move(accept)), m_failed(std::move(failed)),
      m_server(std::move(server))
{
    // At least one worker, or the queue would never empty. The threads start in the constructor
    // body, when every member they use is already initialised.
    const int workers = limits.workers > 0 ? limits.workers : 1;
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { Work(); });
}

CTileFetcher::~CTileFetcher()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a worker between testing its wait condition and falling
        // asleep cannot miss the wake-up.
        m_stopping = true;
        m_queue.clear();
    }
    m_abort = true;
    m_wake.notify_all();
    // The join also waits for a callback that is still running, so the owner must not hold a lock
    // here that its callback needs.
    for (std::thread& t : m_threads)
        t.join();
}

std::u16string CTileFetcher::CachePath(const TileId& tile) const
{
    return MakeTileCachePath(m_folder, tile.zoom, tile.x, tile.y);
}

void CTileFetcher::Request(const std::vector<TileId>& tiles)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        const auto now = std::chrono::steady_clock::now();
        std::set<TileId> seen;
        for (const TileId& t : tiles) {
            // A tile listed twice keeps its first, more wanted place.
            if (m_busy.count(t) || !seen.insert(t).second)
                continue;
            if (auto it = m_failedAt.find(t); it != m_failedAt.end()) {
                // With the default delay of 60 s, a tile that failed 20 s ago is passed over;
                // after 60 s its entry is erased and it is queued.
                if (now - it->second < m_limits.retryAfter)
                    continue;
                m_failedAt.erase(it);
            }
            m_queue.push_back(t);
        }
    }
    m_wake.notify_all();
    // An empty or fully skipped list can leave nothing pending, with no Finish to follow that
    // would wake WaitIdle.
    m_idle.notify_all();
}

void CTileFetcher::SetOnline(bool online)
{
    std::lock_guard lock(m_mutex);
    m_online = online;
}

void CTileFetcher::SetServer(const std::string& server)
{
    std::lock_guard lock(m_mutex);
    // A transfer already running keeps the address it copied. Cache paths do not contain the
    // server, so files stored from the former one are still used.
    m_server = server;
}

void CTileFetcher::ForgetFailures()
{
    std::lock_guard lock(m_mutex);
    m_failedAt.clear();
}

std::size_t CTileFetcher::Pending() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size() + m_busy.size();
}

bool CTileFetcher::WaitIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_queue.empty() && m_busy.empty(); });
}

void CTileFetcher::Work()
{
    for (;;) {
        TileId tile;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            tile = m_queue.front();
            m_queue.pop_front();
            // In the same locked block as the pop, so Pending and WaitIdle never see the tile in
            // neither place.
            m_busy.insert(tile);
        }
        Handle(tile);
    }
}

void CTileFetcher::Handle(const TileId& tile)
{
    // Each path has to end in Finish; a tile left in the busy set would be skipped by every later
    // Request and keep WaitIdle from reporting idle.
    if (FromDisk(tile)) {
        Finish(tile, true);
        return;
    }
    bool online;
    {
        std::lock_guard lock(m_mutex);
        online = m_online;
    }
    if (!online) {
        Finish(tile, true);  // not a failure: the tile is asked for again once online
        return;
    }
    Finish(tile, FromServer(tile));
}

bool CTileFetcher::FromDisk(const TileId& tile)
{
    const fs::path file = ToFsPath(CachePath(tile));
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    std::string bytes;
    if (ReadWhole(file, m_limits.maxBytes, bytes) && m_accept(tile, bytes))
        return true;
    fs::remove(file, ec);  // a broken tile file is fetched again
    return false;
}

bool CTileFetcher::FromServer(const TileId& tile)
{
    std::string server;
    {
        std::lock_guard lock(m_mutex);
        // Copied so that the lock is not held during the transfer.
        server = m_server;
    }
    if (server.empty())
        return false;
    ++m_transfers;
    std::string body;
    long status = 0;
    if (!FetchTileBytes(MakeTileUrl(server, tile.zoom, tile.x, tile.y), m_limits, m_abort, body, status))
        return false;
    // The owner judges the bytes before anything is written, so only accepted pictures reach the
    // cache. The abort test keeps a picture from being handed over once shutdown has been
    // signalled.
    if (m_abort.load() || !m_accept(tile, body))
        return false;
    if (!m_folder.empty()) {
        const fs::path root = ToFsPath(m_folder);
        const fs::path file = ToFsPath(CachePath(tile));
        std::error_code ec;
        fs::create_directories(root, ec);
        // A link planted in the cache for a zoom or column folder is not followed out of it.
        if (CreateFoldersNoFollow(root, fs::path(std::to_string(tile.zoom)) / std::to_string(tile.x)) == 0)
            ReplaceFileWith(file, body);  // a tile that cannot be stored is fetched again next time
    }
    // True even if storing failed, because the owner already has the picture.
    return true;
}

void CTileFetcher::Finish(const TileId& tile, bool ok)
{
    {
        std::lock_guard lock(m_mutex);
        m_busy.erase(tile);
        if (!ok && !m_stopping)
            m_failedAt[tile] = std::chrono::steady_clock::now();
    }
    // Called after the lock is released: the mutex is not recursive, so a handler that calls
    // Request would otherwise deadlock.
    if (!ok && m_failed && !m_abort.load())
        m_failed(tile);
    m_idle.notify_all();
}

}  // namespace torva
