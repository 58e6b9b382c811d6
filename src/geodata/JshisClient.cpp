/*
 * Fetches one server answer at a time by way of a scratch file and hands its text to the caller.
 * FetchJson first has DownloadJsonFile remove the old file, transfer the new answer and remember
 * the outcome, then has ReadJsonFile load it under the same size limit. The settings are shared by
 * the whole process behind a mutex, while the last outcome is kept per thread, so it must be asked
 * for on the thread that made the request.
 */
#include "geodata/JshisClient.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "document/ExclusiveTemp.h"
#include "document/MessageHooks.h"
#include "document/ProgramInfo.h"
#include "document/TextConversion.h"

namespace torva {

namespace {

// Guards the object returned by SettingsStore; touch that object only while holding this lock.
std::mutex g_settingsMutex;
JshisClientSettings& SettingsStore()
{
    static JshisClientSettings settings;
    return settings;
}

// One copy per thread, so it needs no lock and concurrent requests don't overwrite each other's
// outcome.
thread_local TransferResult t_lastTransfer;

bool IsWritable(const std::filesystem::path& p) { return ::access(p.c_str(), W_OK) == 0; }

}  // namespace

JshisTransferLimits::JshisTransferLimits()
{
    connectTimeoutMs = 5000;
    connectRetries = 3;
    connectBackoffMs = 1000;
    stallTimeoutMs = 5000;
    totalTimeoutMs = 30000;
    maxAnswerBytes = 4u * 1024u * 1024u;
    overCap = OverCap::Refuse;
    maxRedirects = 5;
}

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
    // Returns a copy made under the lock; a caller keeps consistent settings even if another
    // thread replaces them meanwhile.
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
        // An existing file must itself be writable; if there is none yet, the folder must allow
        // creating one.
        if (exists ? IsWritable(inProgram) : IsWritable(programFolder))
            return inProgram;
    }
    std::filesystem::path cache;
    // Relative values are ignored: XDG_CACHE_HOME set to "cache" falls through to HOME, and
    // without an absolute HOME the path in the program folder is returned even if it can't be
    // written.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        cache = std::filesystem::path(home) / ".cache";
    if (cache.empty())
        return inProgram;
    cache /= "torva";
    // A failure here is not reported; it shows up when the file is opened for the download.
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

TransferResult TakeLastJshisTransfer()
{
    TransferResult last = t_lastTransfer;
    // Resetting makes a second call return a fresh result, so one failure isn't reported twice.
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
    // Stored before the switch so that success and silent failures are remembered too; the
    // geometry reader takes the HTTP status from here.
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
    // Never through a link planted at the scratch file's name.
    const std::size_t cap = torva::GetJshisClientSettings().limits.maxAnswerBytes;
    std::string content;
    const int error = torva::ReadScratchFile(torva::JshisScratchFile(), cap, content);
    // Over the limit returns false without a message, unlike the other read errors, and text keeps
    // its old value.
    if (error == EFBIG)
        return false;  // not what this client wrote: refused like an over-long answer
    if (error != 0) {
        torva::ShowMessage(WithUrl(u"Jsonファイルを開くことができませんでした。", url), torva::MessageIcon::Error);
        return false;
    }
    text = std::move(content);
    return true;
}

bool FetchJson(const std::u16string& url, std::string& text)
{
    // The file is read only after a successful download, because the short-circuit skips the
    // second call.
    return DownloadJsonFile(url) && ReadJsonFile(url, text);
}

std::u16string Utf8ToWide(const std::string& bytes) { return torva::Utf8ToUtf16(bytes); }

bool IsErrorStatus(const std::u16string& text) { return text == u"Error"; }

bool IsEmptyString(const std::u16string& text) { return text.empty(); }
