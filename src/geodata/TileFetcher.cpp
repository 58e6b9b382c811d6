/*
 * Worker threads take tiles from a shared queue, try the disk cache first and then the server, and
 * pass the bytes to the owner's acceptor. Request replaces the queue; Work moves a tile from the
 * queue to the busy set, Handle finds its bytes and Finish takes it out again and records a
 * failure. One mutex guards the queue, the busy set, the failure times, the server name and the
 * online and stopping flags, and it is released during file access, transfers and callbacks. The
 * abort flag is atomic because the curl callback polls it in the middle of a transfer.
 */
#include "geodata/TileFetcher.h"

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "document/TextConversion.h"
#include "geodata/MapTileMath.h"

namespace torva {

namespace {

namespace fs = std::filesystem;

// curl_global_init has to run once before the first handle is made, and several workers can arrive
// here together.
std::once_flag g_curlInit;

// State of one transfer, shared by the two curl callbacks. It lives on the stack of
// FetchTileBytes, which outlasts the blocking curl_easy_perform.
struct Transfer {
    std::string* body = nullptr;
    std::size_t cap = 0;
    long stallMs = 0;
    const std::atomic<bool>* abort = nullptr;
    // No byte count equals -1, so the first progress call counts as activity even at 0 bytes and
    // starts the stall clock.
    curl_off_t lastBytes = -1;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
};

// Checks the cap before appending, so the body never grows past it. With the default cap of
// 2097152 bytes, a body of 2090000 and a block of 16384 would make 2106384, and the block is
// refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body->size() + n > t->cap)
        return 0;  // ends the transfer with a write error
    t->body->append(data, n);
    return n;
}

// A nonzero result makes curl end the transfer. Curl also calls this while no data arrives, which
// is what lets a stall be noticed: with a limit of 5000 ms and the last new byte at 2.0 s, the
// first call from 7.0 s on ends it.
int Progress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->abort->load())
        return 1;
    const auto now = std::chrono::steady_clock::now();
    if (dlnow != t->lastBytes) {
        t->lastBytes = dlnow;
        t->lastActivity = now;
        return 0;
    }
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(now - t->lastActivity).count();
    return (t->stallMs > 0 && quiet >= t->stallMs) ? 1 : 0;
}

bool ReadWhole(const fs::path& file, std::size_t cap, std::string& bytes)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0 || size > cap)
        return false;
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// Writes the bytes beside the file under a name of this thread, then renames it into place.
void StoreAtomically(const fs::path& file, const std::string& bytes)
{
    // Errors are not reported from here: if the folder cannot be made, opening the file fails too
    // and the tile merely stays uncached.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Each call takes a new number, so two workers never write to the same temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path temp = file;
    temp += ".part" + std::to_string(counter.fetch_add(1));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last bytes, so the stream is tested only afterwards; a full disk may
        // show up no earlier.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, file, ec);
    if (ec)
        fs::remove(temp, ec);
}

}  // namespace

// Blocks the calling worker until the transfer ends. On failure the body may hold a partial
// answer, so it is of use only when the result is true.
bool FetchTileBytes(const std::string& url, const TileFetchLimits& limits, const std::atomic<bool>& abort,
                    std::string& body, long& httpStatus)
{
    body.clear();
    httpStatus = 0;
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    Transfer t;
    t.body = &body;
    t.cap = limits.maxBytes;
    t.stallMs = limits.stallTimeoutMs;
    t.abort = &abort;
    const bool https = url.rfind("https:", 0) == 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // A request that began with https may not be redirected to plain http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TORVA");
    // Keeps curl from using signals for its timeouts, which does not go with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!limits.useEnvironmentProxy)
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // This refuses an answer whose announced length is too large; WriteBody enforces the same cap
    // when no length is announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // Curl calls the progress function only when this option is 0; without it neither the abort
    // flag nor the stall limit would work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
    curl_easy_cleanup(curl);
    // Curl reports success for an error page such as a 404 as well, so the status is tested
    // separately.
    return code == CURLE_OK && httpStatus == 200 && !body.empty();
}

// The threads start in the constructor body, when the mutex, queue and flags they use at once
// already exist. A worker count of 0 or less gives one worker.
CTileFetcher::CTileFetcher(std::u16string cacheFolder, std::string server, TileFetchLimits limits, Acceptor accept,
                           FailureHandler failed)
    : m_folder(std::move(cacheFolder)), m_limits(limits), m_accept(std::move(accept)), m_failed(std::move(failed)),
      m_server(std::move(server))
{
    const int workers = limits.workers > 0 ? limits.workers : 1;
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { Work(); });
}

// The stopping flag is set under the lock so that a worker about to wait cannot miss it. The join
// happens without the lock, because a worker still needs it in Finish.
CTileFetcher::~CTileFetcher()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_abort = true;
    m_wake.notify_all();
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
            if (m_busy.count(t) || !seen.insert(t).second)
                continue;
            if (auto it = m_failedAt.find(t); it != m_failedAt.end()) {
                // With a delay of 60 s, a tile that failed at 10 s is skipped at 40 s, and at 70 s
                // its entry is erased and it is queued.
                if (now - it->second < m_limits.retryAfter)
                    continue;
                m_failedAt.erase(it);
            }
            m_queue.push_back(t);
        }
    }
    m_wake.notify_all();
    // An empty request can make the fetcher idle without any worker finishing a tile, so waiters
    // are woken here too.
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
            // Marked busy under the same lock that took it from the queue; otherwise Request could
            // queue it twice and WaitIdle could see a false idle moment.
            m_busy.insert(tile);
        }
        Handle(tile);
    }
}

// Each path ends in exactly one Finish; a tile left out would stay busy and never be queued again.
void CTileFetcher::Handle(const TileId& tile)
{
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
    // A copy taken under the lock lets SetServer change the name while this transfer runs.
    std::string server;
    {
        std::lock_guard lock(m_mutex);
        server = m_server;
    }
    if (server.empty())
        return false;
    ++m_transfers;
    std::string body;
    long status = 0;
    if (!FetchTileBytes(MakeTileUrl(server, tile.zoom, tile.x, tile.y), m_limits, m_abort, body, status))
        return false;
    // The acceptor comes before the store, so bytes it refuses never reach the cache.
    if (m_abort.load() || !m_accept(tile, body))
        return false;
    if (!m_folder.empty())
        StoreAtomically(ToFsPath(CachePath(tile)), body);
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
    // Called without the lock, so the handler may call Request; the failure time is already
    // recorded and holds this tile back.
    if (!ok && m_failed && !m_abort.load())
        m_failed(tile);
    m_idle.notify_all();
}

}  // namespace torva
