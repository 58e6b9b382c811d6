/*
 * Checks the configured server address and passes it to the client settings.
 */
#include "shell/ServerSettings.h"

#include <QUrl>

#include "shell/AppSettings.h"

namespace torva {

bool ParseJshisServer(const QString& address, JshisServer& server)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Only scheme, host and port are taken over, so an address with a user, a query or a path
    // beyond "/" is refused.
    if (!url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery())
        return false;
    server.scheme = scheme.toStdString();
    server.host = url.host(QUrl::FullyEncoded).toStdString();
    server.port = url.port(0);
    return true;
}

bool ApplyJshisServerSetting()
{
    // Starts from the current settings so that only the server changes.
    JshisClientSettings settings = GetJshisClientSettings();
    if (!ParseJshisServer(SettingJshisServer(), settings.server))
        return false;
    SetJshisClientSettings(settings);
    return true;
}

}  // namespace torva
