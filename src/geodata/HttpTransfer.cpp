/*
 * Fetches an http or https address through libcurl into memory and, on request, puts the answer in
 * place of a file. HttpGet ties one curl handle to a TransferState, whose flags the two callbacks
 * set whenever they end a transfer themselves. Because curl reports such endings only with general
 * codes, the flags are read before the code when the outcome is decided. Connection failures are
 * the only ones tried again. Apart from the one-time library setup, calls share no state of their
 * own.
 */
#include "geodata/HttpTransfer.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "document/ExclusiveTemp.h"

namespace torva {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void InitCurlOnce()
{
    // Concurrent first callers wait here until the setup is complete, so no handle is created
    // before it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool Aborted(const HttpTransferLimits& limits) { return limits.abort && limits.abort->load(); }

// What the callbacks of one attempt see and leave behind.
struct TransferState {
    const HttpTransferLimits* limits = nullptr;
    CURL* curl = nullptr;
    std::string body;
    bool tooLarge = false;
    bool cutAtCap = false;
    bool stalled = false;
    bool aborted = false;
    // No real byte count is negative, so the first count seen after connecting registers as
    // activity.
    curl_off_t lastBytes = -1;
    Clock::time_point lastActivity = Clock::now();

    void StartAttempt()
    {
        body.clear();
        tooLarge = cutAtCap = stalled = aborted = false;
        lastBytes = -1;
        lastActivity = Clock::now();
    }
};

// Takes one piece of the answer from curl. An answer of exactly the cap still passes. With a cap
// of 100, 90 bytes held and 20 arriving, KeepPart appends 10 and ends the transfer, while Refuse
// appends nothing and marks the answer too large.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* st = static_cast<TransferState*>(user);
    const size_t n = size * count;
    const std::size_t cap = st->limits->maxAnswerBytes;
    if (st->body.size() + n > cap) {
        if (st->limits->overCap == OverCap::KeepPart) {
            st->body.append(data, cap - st->body.size());
            st->cutAtCap = true;
        } else {
            st->tooLarge = true;
        }
        return 0;  // ends the transfer with a write error
    }
    st->body.append(data, n);
    return n;
}

// Called by curl during the transfer, on the thread that runs it. A non-zero return ends the
// transfer with the same curl code for an abort as for a stall, so the flag set beforehand is what
// tells them apart.
int Progress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto* st = static_cast<TransferState*>(user);
    if (Aborted(*st->limits)) {
        st->aborted = true;
        return 1;  // aborts the transfer
    }
    const auto now = Clock::now();
    const curl_off_t seen = dlnow + ulnow;
    // Until the connection stands, the connect time-out is the bound, not the stall limit.
    curl_off_t connected = 0;
    // The activity time moves along while connecting, so the stall limit starts counting only from
    // the connection.
    if (curl_easy_getinfo(st->curl, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK && connected == 0) {
        st->lastActivity = now;
        return 0;
    }
    // Sent and received bytes are added up, so movement in either direction restarts the stall
    // clock. With a limit of 5000 ms and the last change at 12 s, a call at 17 s or later ends the
    // transfer.
    if (seen != st->lastBytes) {
        st->lastBytes = seen;
        st->lastActivity = now;
        return 0;
    }
    const long stallMs = st->limits->stallTimeoutMs;
    if (stallMs > 0 && std::chrono::duration_cast<std::chrono::milliseconds>(now - st->lastActivity).count() >= stallMs) {
        st->stalled = true;
        return 1;
    }
    return 0;
}

// Curl uses one time-out code for connecting and for transferring; a connect time of 0 shows that
// no connection was made. The handle must still be open, since the time is read from it. A host
// name that cannot be resolved does not count here and is not retried.
bool IsConnectFailure(CURLcode code, CURL* curl)
{
    if (code == CURLE_COULDNT_CONNECT)
        return true;
    if (code == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connectTime = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
        return connectTime == 0;
    }
    return false;
}

// The scheme of an address, in lower case; empty when it has none.
std::string SchemeOf(const std::string& url)
{
    const auto colon = url.find("://");
    if (colon == std::string::npos)
        return {};
    std::string s = url.substr(0, colon);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The pause before a further connection attempt; false when the abort flag ended it.
bool BackOff(const HttpTransferLimits& limits)
{
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(0L, limits.connectBackoffMs));
    while (Clock::now() < end) {
        if (Aborted(limits))
            return false;
        // Sleeps at most 20 ms at a time, so a set abort flag is noticed soon even during a long
        // pause.
        std::this_thread::sleep_for(std::min<Clock::duration>(end - Clock::now(), std::chrono::milliseconds(20)));
    }
    return !Aborted(limits);
}

// The handle keeps only pointers to the state and the header list, so both must outlive the
// transfer.
void SetOptions(CURL* curl, const std::string& scheme, const HttpTransferLimits& limits, TransferState& st,
                curl_slist* headers)
{
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    // Redirects have a protocol list of their own: an https address may lead only to https, an
    // http address to either.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TORVA");
    // Keeps curl from using signals for its time-outs, since those would act on the whole process
    // and transfers may run on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // An empty proxy string switches proxies off even when the environment names one; leaving the
    // option unset would let curl read the environment.
    if (!limits.useEnvironmentProxy)
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs > 0 ? limits.connectTimeoutMs : 0L);
    if (limits.totalTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    if (limits.stallTimeoutMs > 0) {
        // curl's own check works in whole seconds; the progress callback is finer.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Rounded up to whole seconds, so 5000 ms gives 5 and 5001 ms gives 6; plain division
        // would turn a limit below one second into 0, which disables the check.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, (limits.stallTimeoutMs + 999) / 1000);
    }
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &st);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &st);
    // An announced length over the cap is refused before any of it is read; an answer kept up to
    // the cap is read up to it.
    if (limits.overCap == OverCap::Refuse)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxAnswerBytes));
}

// The order matters: the callbacks' flags come first, then the connection failure, because a
// connect time-out carries the same code as the time-out tested after it.
TransferError ErrorOf(CURLcode code, const TransferState& st, bool connectFailure, const HttpTransferLimits& limits)
{
    if (st.aborted)
        return TransferError::Aborted;
    if (st.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return TransferError::TooLarge;
    if (st.stalled)
        return TransferError::Stalled;
    if (connectFailure)
        return TransferError::Connect;
    // Without a total limit, curl's low-speed check is what remains to raise this code.
    if (code == CURLE_OPERATION_TIMEDOUT)
        return limits.totalTimeoutMs > 0 ? TransferError::Timeout : TransferError::Stalled;
    if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL)
        return TransferError::BadUrl;
    return TransferError::Network;
}

}  // namespace

TransferResult HttpGet(const std::string& url, const HttpTransferLimits& limits, std::string& body)
{
    // Cleared before anything can fail, so no early return leaves an earlier answer with the
    // caller.
    body.clear();
    TransferResult result;
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") {
        result.error = TransferError::BadUrl;
        return result;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl || curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK) {
        if (curl)
            curl_easy_cleanup(curl);
        result.error = TransferError::BadUrl;
        return result;
    }
    TransferState st;
    st.limits = &limits;
    st.curl = curl;
    curl_slist* headers = nullptr;
    if (limits.askForFreshAnswer) {
        // Always a fresh answer, never one from a cache on the way.
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    SetOptions(curl, scheme, limits, st, headers);

    CURLcode code = CURLE_OK;
    // Attempts count from 0, so connectRetries of 2 allows three attempts in all.
    for (int attempt = 0;; ++attempt) {
        // Drops the bytes and flags of the previous attempt, which would otherwise mix into this
        // one.
        st.StartAttempt();
        if (Aborted(limits)) {
            st.aborted = true;
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        result.attempts = attempt + 1;
        code = curl_easy_perform(curl);
        if (code == CURLE_OK || st.cutAtCap || attempt >= limits.connectRetries || !IsConnectFailure(code, curl))
            break;
        if (!BackOff(limits)) {
            // The code still holds the connection failure; the flag makes the result Aborted
            // instead of Connect.
            st.aborted = true;
            break;
        }
    }
    // Status and connect time belong to the handle, so both are read before it is released. The
    // header list is freed after the handle that refers to it.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    const bool connectFailure = code != CURLE_OK && IsConnectFailure(code, curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    // An answer cut at the cap ends with curl's write error, yet counts as a success here.
    if (code != CURLE_OK && !st.cutAtCap) {
        result.error = ErrorOf(code, st, connectFailure, limits);
        return result;
    }
    result.cutAtCap = st.cutAtCap;
    result.bytes = st.body.size();
    body = std::move(st.body);
    return result;
}

TransferResult DownloadToFile(const std::string& url, const std::filesystem::path& file,
                              const HttpTransferLimits& limits)
{
    std::string body;
    TransferResult result = HttpGet(url, limits, body);
    if (!result.ok() || result.cutAtCap)
        return result;
    result.error = ReplaceFileWith(file, body);
    // The status and attempts of the finished transfer stay in the result; only the byte count is
    // withdrawn, as nothing was stored.
    if (!result.ok())
        result.bytes = 0;
    return result;
}

TransferError ReplaceFileWith(const std::filesystem::path& file, const std::string& bytes)
{
    // Created new under a random name, never through a link a stranger planted in the folder; the
    // rename replaces whatever stands at the final name (a link among them) instead of writing
    // through it.
    ExclusiveTempFile temp = ExclusiveTempFile::Create(file.parent_path(), file.filename().string() + ".part-", "", 0644);
    // At this point nothing has been touched, so a file already at the name stays.
    if (!temp.ok())
        return TransferError::FileOpen;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (temp.WriteAll({data, bytes.size()}) && temp.CommitTo(file, false))
        return TransferError::None;
    temp.Discard();
    // Takes the error of the removal without throwing; the result is FileWrite whether or not the
    // removal succeeds.
    std::error_code ec;
    // lstat looks at the name itself, not at a link's target: a link to a folder is removed as a
    // link, and a dangling one is found too.
    struct stat st {};
    // Never half an answer, nor an earlier one in its place (a folder at the name stays).
    if (::lstat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        fs::remove(file, ec);
    return TransferError::FileWrite;
}

}  // namespace torva
