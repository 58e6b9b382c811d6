#pragma once
// The one HTTP GET of the program: J-SHIS answers, map tiles and the connectivity test all go
// through it, each with limits of its own, so that time limits, the size cap, redirects, the
// handling of a stalled server and the writing of an answer to disk follow one policy.
//
// Safe to call from any thread at the same time; the transfer library is set up once per process.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>

namespace torva {

// What a transfer does when the answer grows longer than its size cap.
enum class OverCap {
    Refuse,    // the transfer fails with TooLarge and nothing of the answer is kept
    KeepPart,  // the transfer ends there and counts as answered, with the answer up to the cap
};

// Limits of one transfer. A server that accepts no connection, or stops sending, cannot keep the
// caller waiting beyond them.
struct HttpTransferLimits {
    long connectTimeoutMs = 5000;  // per connection attempt, 0: the library's default
    int connectRetries = 0;        // further attempts after a connection that failed
    long connectBackoffMs = 0;     // pause before each further attempt
    long stallTimeoutMs = 5000;    // no data for this long ends the transfer, 0: no bound
    // The whole transfer, from its start (connection included), 0 for no bound. A server that keeps
    // sending a byte now and then never stalls; this bounds it.
    long totalTimeoutMs = 30000;
    std::size_t maxAnswerBytes = 4u * 1024u * 1024u;
    OverCap overCap = OverCap::Refuse;
    long maxRedirects = 5;            // redirects followed, never from https down to http
    bool useEnvironmentProxy = true;  // honour http_proxy / https_proxy of the environment
    bool askForFreshAnswer = true;    // "Cache-Control: no-cache" for the caches on the way
    // Set by another thread, it ends the transfer at once (Aborted). Null: none.
    const std::atomic<bool>* abort = nullptr;
};

enum class TransferError {
    None,
    BadUrl,      // not an http or https address, or no session could be set up
    Connect,     // no connection after every attempt
    Timeout,     // the transfer took longer than totalTimeoutMs
    Stalled,     // no data for stallTimeoutMs
    TooLarge,    // the answer is longer than maxAnswerBytes (OverCap::Refuse)
    FileOpen,    // the file could not be opened for writing
    FileWrite,   // writing the file failed
    Aborted,     // the abort flag was set
    Network,     // any other transfer failure (too many redirects among them)
};

struct TransferResult {
    TransferError error = TransferError::None;
    long httpStatus = 0;  // 0 when no answer arrived
    std::size_t bytes = 0;
    int attempts = 0;
    bool cutAtCap = false;  // OverCap::KeepPart ended the answer at the cap
    bool ok() const { return error == TransferError::None; }
};

// One GET of the address within the limits; the answer (whatever its HTTP status) into `body`.
// `body` is empty unless the transfer succeeded; an answer cut at the cap holds the cap's bytes.
TransferResult HttpGet(const std::string& url, const HttpTransferLimits& limits, std::string& body);

// One GET of the address; a whole answer (whatever its HTTP status) replaces the file. The file is
// written only when the whole answer arrived, so an answer cut at the cap leaves it as it was.
TransferResult DownloadToFile(const std::string& url, const std::filesystem::path& file,
                              const HttpTransferLimits& limits);

// Replaces the file with the bytes: written to a temporary file beside it ("<file>.part-<random>",
// created exclusively, never through a link) and renamed into place, so that the file never holds
// part of them and a link planted at its name is replaced, not written through. When the writing fails after the file was opened,
// the file is removed as well (it no longer stands for the latest answer). None, FileOpen or
// FileWrite.
TransferError ReplaceFileWith(const std::filesystem::path& file, const std::string& bytes);

}  // namespace torva
