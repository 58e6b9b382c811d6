#include "geodata/JshisClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "document/MessageHooks.h"
#include "document/ProgramInfo.h"
#include "document/TextConversion.h"

namespace torva {

namespace {

std::mutex g_settingsMutex;
JshisClientSettings& SettingsStore()
{
    static JshisClientSettings settings;
    return settings;
}

std::once_flag g_curlInit;

thread_local TransferResult t_lastTransfer;

bool IsWritable(const std::filesystem::path& p) { return ::access(p.c_str(), W_OK) == 0; }

struct TransferState {
    std::string body;
    std::size_t cap = 0;
    bool tooLarge = false;
    bool stalled = false;
    long stallMs = 0;
    curl_off_t lastBytes = -1;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    CURL* curl = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* st = static_cast<TransferState*>(user);
    const size_t n = size * count;
    if (st->body.size() + n > st->cap) {
        st->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    st->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto* st = static_cast<TransferState*>(user);
    const auto now = std::chrono::steady_clock::now();
    const curl_off_t seen = dlnow + ulnow;
    // Until the connection stands, the connect time-out is the bound, not the stall limit.
    curl_off_t connected = 0;
    if (st->curl && curl_easy_getinfo(st->curl, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK && connected == 0) {
        st->lastActivity = now;
        return 0;
    }
    if (seen != st->lastBytes) {
        st->lastBytes = seen;
        st->lastActivity = now;
        return 0;
    }
    if (st->stallMs > 0 &&
        std::chrono::duration_cast<std::chrono::milliseconds>(now - st->lastActivity).count() >= st->stallMs) {
        st->stalled = true;
        return 1;  // aborts the transfer
    }
    return 0;
}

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

}  // namespace

std::string JshisServer::BaseUrl() const
{
    std::string url = scheme + "://" + host;
    if (port > 0)
        url += ':' + std::to_string(port);
    return url;
}

JshisClientSettings GetJshisClientSettings()
{
    std::lock_guard lock(g_settingsMutex);
    return SettingsStore();
}

void SetJshisClientSettings(const JshisClientSettings& settings)
{
    std::lock_guard lock(g_settingsMutex);
    SettingsStore() = settings;
}

std::filesystem::path DefaultJshisScratchFile(const std::filesystem::path& programFolder)
{
    const std::filesystem::path inProgram = programFolder / "j-shis.json";
    std::error_code ec;
    if (!programFolder.empty() && std::filesystem::is_directory(programFolder, ec)) {
        const bool exists = std::filesystem::exists(inProgram, ec);
        if (exists ? IsWritable(inProgram) : IsWritable(programFolder))
            return inProgram;
    }
    std::filesystem::path cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        cache = std::filesystem::path(home) / ".cache";
    if (cache.empty())
        return inProgram;
    cache /= "torva";
    std::filesystem::create_directories(cache, ec);
    return cache / "j-shis.json";
}

std::filesystem::path JshisScratchFile()
{
    const JshisClientSettings settings = GetJshisClientSettings();
    if (!settings.scratchFile.empty())
        return settings.scratchFile;
    return DefaultJshisScratchFile(ToFsPath(GetModuleFolder()));
}

TransferResult DownloadToFile(const std::string& url, const std::filesystem::path& file,
                              const JshisTransferLimits& limits)
{
    TransferResult result;
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") {
        result.error = TransferError::BadUrl;
        return result;
    }
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = TransferError::BadUrl;
        return result;
    }
    TransferState st;
    st.cap = limits.maxAnswerBytes;
    st.stallMs = limits.stallTimeoutMs;
    st.curl = curl;

    if (curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK) {
        curl_easy_cleanup(curl);
        result.error = TransferError::BadUrl;
        return result;
    }
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, never from https down to http.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TORVA");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Always a fresh answer, never one from a cache on the way.
    struct curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!limits.useEnvironmentProxy)
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs > 0 ? limits.connectTimeoutMs : 0L);
    if (limits.totalTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    if (limits.stallTimeoutMs > 0) {
        // curl's own check works in whole seconds; the progress callback is finer.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, (limits.stallTimeoutMs + 999) / 1000);
    }
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &st);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &st);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxAnswerBytes));

    CURLcode code = CURLE_OK;
    for (int attempt = 0;; ++attempt) {
        st.body.clear();
        st.tooLarge = st.stalled = false;
        st.lastBytes = -1;
        st.lastActivity = std::chrono::steady_clock::now();
        result.attempts = attempt + 1;
        code = curl_easy_perform(curl);
        if (code == CURLE_OK || attempt >= limits.connectRetries || !IsConnectFailure(code, curl))
            break;
        if (limits.connectBackoffMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(limits.connectBackoffMs));
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    const bool connectFailure = code != CURLE_OK && IsConnectFailure(code, curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    if (code != CURLE_OK) {
        if (st.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            result.error = TransferError::TooLarge;
        else if (st.stalled)
            result.error = TransferError::Stalled;
        else if (connectFailure)
            result.error = TransferError::Connect;
        else if (code == CURLE_OPERATION_TIMEDOUT)
            result.error = limits.totalTimeoutMs > 0 ? TransferError::Timeout : TransferError::Stalled;
        else if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL)
            result.error = TransferError::BadUrl;
        else
            result.error = TransferError::Network;
        return result;
    }

    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        result.error = TransferError::FileOpen;
        return result;
    }
    const bool written = st.body.empty() || std::fwrite(st.body.data(), 1, st.body.size(), out) == st.body.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::error_code ec;
        std::filesystem::remove(file, ec);  // never half an answer
        result.error = TransferError::FileWrite;
        return result;
    }
    result.bytes = st.body.size();
    return result;
}

TransferResult TakeLastJshisTransfer()
{
    TransferResult last = t_lastTransfer;
    t_lastTransfer = TransferResult{};
    return last;
}

TransferResult LastJshisTransfer() { return t_lastTransfer; }

void RememberJshisTransfer(const TransferResult& result) { t_lastTransfer = result; }

}  // namespace torva

namespace {

std::u16string WithUrl(const char16_t* text, const std::u16string& url)
{
    return std::u16string(text) + u"(" + url + u")";
}

}  // namespace

bool DownloadJsonFile(const std::u16string& url)
{
    const torva::JshisClientSettings settings = torva::GetJshisClientSettings();
    const std::filesystem::path scratch = torva::JshisScratchFile();
    std::error_code ec;
    std::filesystem::remove(scratch, ec);  // an earlier answer must not pass for this one
    const torva::TransferResult r = torva::DownloadToFile(torva::Utf16ToUtf8(url), scratch, settings.limits);
    torva::RememberJshisTransfer(r);
    switch (r.error) {
    case torva::TransferError::None:
        return true;
    case torva::TransferError::BadUrl:
        torva::ShowMessage(WithUrl(u"J-SHISにアクセスするためのセッションが確立できませんでした。", url),
                           torva::MessageIcon::Error);
        return false;
    case torva::TransferError::FileOpen:
    case torva::TransferError::FileWrite:
        torva::ShowMessage(WithUrl(u"J-SHISからの断層データを書き込むファイルを開けませんでした。", url),
                           torva::MessageIcon::Error);
        return false;
    default:
        return false;  // a failed transfer is not announced
    }
}

bool ReadJsonFile(const std::u16string& url, std::string& text)
{
    std::ifstream in(torva::JshisScratchFile(), std::ios::binary);
    if (!in) {
        torva::ShowMessage(WithUrl(u"Jsonファイルを開くことができませんでした。", url), torva::MessageIcon::Error);
        return false;
    }
    const std::size_t cap = torva::GetJshisClientSettings().limits.maxAnswerBytes;
    std::string content;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (content.size() > cap)
            return false;  // not what this client wrote: refused like an over-long answer
    }
    text = std::move(content);
    return true;
}

bool FetchJson(const std::u16string& url, std::string& text)
{
    return DownloadJsonFile(url) && ReadJsonFile(url, text);
}

std::u16string Utf8ToWide(const std::string& bytes) { return torva::Utf8ToUtf16(bytes); }

bool IsErrorStatus(const std::u16string& text) { return text == u"Error"; }

bool IsEmptyString(const std::u16string& text) { return text.empty(); }
