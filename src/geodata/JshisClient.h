#pragma once
// The J-SHIS client: the server address and transfer limits, the download of one answer into the
// scratch file "j-shis.json", and the reading of that file. The fault search and geometry requests
// themselves are members of CJshisQuery (JshisQuery.h).
//
// The client runs on the fault-retrieval worker. Its messages go through torva::ShowMessage; the
// user interface's sink carries them to the user-interface thread.
#include <cstddef>
#include <filesystem>
#include <string>

namespace torva {

// The server every request goes to: scheme ("https" or "http"), host and port (0: the scheme's
// default port, left out of the address).
struct JshisServer {
    std::string scheme = "https";
    std::string host = "www.j-shis.bosai.go.jp";
    int port = 0;
    // "https://www.j-shis.bosai.go.jp", "http://127.0.0.1:8080".
    std::string BaseUrl() const;
};

// Limits of one transfer. A server that accepts no connection, or stops sending, cannot keep the
// worker waiting beyond them.
struct JshisTransferLimits {
    long connectTimeoutMs = 5000;   // per connection attempt
    int connectRetries = 3;         // further attempts after a connection that failed
    long connectBackoffMs = 1000;   // pause before each further attempt
    long stallTimeoutMs = 5000;     // no data for this long ends the transfer
    // The whole transfer, from its start (connection included), 0 for no bound. A server that keeps
    // sending a byte now and then never stalls; this bounds it. The answers are a few kilobytes.
    long totalTimeoutMs = 30000;
    std::size_t maxAnswerBytes = 4u * 1024u * 1024u;  // a longer answer is refused
    bool useEnvironmentProxy = true;  // honour http_proxy / https_proxy of the environment
};

struct JshisClientSettings {
    JshisServer server;
    JshisTransferLimits limits;
    // The scratch file; empty: "j-shis.json" in the program folder when it is writable, otherwise
    // in the user's cache folder ($XDG_CACHE_HOME or ~/.cache, sub-folder "torva").
    std::filesystem::path scratchFile;
};

// The settings in force (process-wide; safe to read from any thread).
JshisClientSettings GetJshisClientSettings();
void SetJshisClientSettings(const JshisClientSettings& settings);

// The scratch file the next request writes and reads.
std::filesystem::path JshisScratchFile();
// The default place of the scratch file for the given program folder (see scratchFile above).
std::filesystem::path DefaultJshisScratchFile(const std::filesystem::path& programFolder);

enum class TransferError {
    None,
    BadUrl,      // not an http or https address, or no session could be set up
    Connect,     // no connection after every attempt
    Timeout,     // the transfer took longer than totalTimeoutMs
    Stalled,     // no data for stallTimeoutMs
    TooLarge,    // the answer is longer than maxAnswerBytes
    FileOpen,    // the scratch file could not be opened for writing
    FileWrite,   // writing the scratch file failed
    Network,     // any other transfer failure
};

struct TransferResult {
    TransferError error = TransferError::None;
    long httpStatus = 0;  // 0 when no answer arrived
    std::size_t bytes = 0;
    int attempts = 0;
    bool ok() const { return error == TransferError::None; }
};

// One GET of the address; the answer (whatever its HTTP status) replaces the file. The file is
// written only when the whole answer arrived; a write that fails on the way removes it.
TransferResult DownloadToFile(const std::string& url, const std::filesystem::path& file,
                              const JshisTransferLimits& limits);

// The outcome of the last transfer that DownloadJsonFile made on this thread (error None when none
// was made since the last call), and forgets it. The retrieval tells the user what failed from it.
TransferResult TakeLastJshisTransfer();
// The same without forgetting it.
TransferResult LastJshisTransfer();

}  // namespace torva

// The answer of the address into the scratch file and back into text. Messages as described at
// each function.
bool FetchJson(const std::u16string& url, std::string& text);
// GET into the scratch file; the previous answer is removed first, so a failed transfer leaves no
// answer behind for the next read. Shows "J-SHISにアクセスするためのセッションが確立できませんでした。(url)"
// for an address that cannot be used and "J-SHISからの断層データを書き込むファイルを開けませんでした。(url)"
// when the file cannot be written; a failed transfer returns false without a message.
bool DownloadJsonFile(const std::u16string& url);
// The scratch file whole into text; "Jsonファイルを開くことができませんでした。(url)" when it cannot be
// opened (the address is used only in the message).
bool ReadJsonFile(const std::u16string& url, std::string& text);

// The UTF-8 bytes of an answer's text value as the program's text.
std::u16string Utf8ToWide(const std::string& bytes);
// The text is exactly "Error".
bool IsErrorStatus(const std::u16string& text);
bool IsEmptyString(const std::u16string& text);
