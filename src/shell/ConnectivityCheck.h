#pragma once
// The start-up connectivity test: one fixed map tile from the tile server and one fixed fault search
// from J-SHIS, each written to the scratch file "RecvTemp" (through a temporary file renamed into
// place, so a link planted at that name is replaced, never written through). Online means both answered (any HTTP
// status counts as an answer, and so does an answer longer than the size limit, whose reading
// stops at the limit). Each transfer is bounded as a whole in time and size, so two stalling
// servers cannot hold the start-up for long.
#include <filesystem>
#include <string>

#include "geodata/JshisClient.h"

namespace torva {

inline constexpr char kTestTilePath[] = "/xyz/std/15/28817/12802.png";
inline constexpr char kTestFaultSearchPath[] =
    "/map/api/fltsearch?position=136.61409,36.56144&epsg=4612&mode=C&version=Y2019&case=AVR"
    "&period=P_T30&format=json&param=0.6&ijma=50";

struct ConnectivityTargets {
    std::string tileServer;   // "https://cyberjapandata.gsi.go.jp"
    std::string jshisServer;  // "https://www.j-shis.bosai.go.jp"
    std::filesystem::path scratchFile;  // ".../RecvTemp"
    int pauseMs = 500;                  // between the two transfers
    JshisTransferLimits limits = DefaultConnectivityLimits();

    // Per transfer: 4 connection attempts of 3 s with 1 s pauses, 5 s without data, 15 s in all,
    // read up to 4 MiB, 5 redirects; the environment's proxy is used.
    static JshisTransferLimits DefaultConnectivityLimits();
};

// The servers of the settings, the scratch file in `writableFolder` (ending in "/").
ConnectivityTargets ConnectivityTargetsFromSettings(const std::u16string& writableFolder);

// One GET into the scratch file; true when an answer arrived: a whole answer is written to the
// file, one over the size limit is not read beyond it and leaves the file as it was (whatever the
// limits say about the cap).
bool DownloadToTempFile(const std::string& url, const ConnectivityTargets& targets);

// The test: the tile ("国土地理院 OffLine" when it fails), the pause, the fault search ("J-SHIS OffLine"
// when it fails); warnings with the warning icon. Shows the wait cursor meanwhile. True when both
// answered.
bool CheckOnline(const ConnectivityTargets& targets);

}  // namespace torva
