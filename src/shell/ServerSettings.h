#pragma once
// Hands the J-SHIS address of the settings to the J-SHIS client at start-up.
#include <QString>

#include "geodata/JshisClient.h"

namespace torva {

// An http or https address with a host ("https://www.j-shis.bosai.go.jp", "http://127.0.0.1:8080")
// as the client's server; false (server unchanged) for anything else.
bool ParseJshisServer(const QString& address, JshisServer& server);
// The client's server from SettingJshisServer(); an unusable setting keeps the client's default.
bool ApplyJshisServerSetting();

}  // namespace torva
