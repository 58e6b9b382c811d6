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

#include "geodata/HttpTransfer.h"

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

// The limits of a J-SHIS transfer: 5 s per connection attempt, 3 further attempts 1 s apart, 5 s
// without data, 30 s in all, answers of at most 4 MiB (a longer one is refused), 5 redirects. The
// answers are a few kilobytes.
struct JshisTransferLimits : HttpTransferLimits {
    JshisTransferLimits();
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
// The scratch file whole into text, only when it is a regular file (a link planted at its name is
// not followed); "Jsonファイルを開くことができませんでした。(url)" when it cannot be
// opened (the address is used only in the message).
bool ReadJsonFile(const std::u16string& url, std::string& text);

// The UTF-8 bytes of an answer's text value as the program's text.
std::u16string Utf8ToWide(const std::string& bytes);
// The text is exactly "Error".
bool IsErrorStatus(const std::u16string& text);
bool IsEmptyString(const std::u16string& text);
