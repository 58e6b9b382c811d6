/*
 * Runs ParseJshisServer over a table of addresses and compares both its verdict and the parts it
 * yields. Port 0 stands for an address that names no port.
 */
#include <gtest/gtest.h>

#include "shell/ServerSettings.h"

TEST(ServerSettings, JshisAddressesThatAreUsedAndRefused)
{
    struct Case {
        const char* address;
        bool ok;
        const char* scheme;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"https://www.j-shis.bosai.go.jp", true, "https", "www.j-shis.bosai.go.jp", 0},
        {"http://127.0.0.1:8080", true, "http", "127.0.0.1", 8080},
        {"HTTPS://example.jp/", true, "https", "example.jp", 0},
        {"ftp://example.jp", false, "", "", 0},
        {"file:///etc/passwd", false, "", "", 0},
        {"https://", false, "", "", 0},
        {"https://user:pw@example.jp", false, "", "", 0},
        {"https://example.jp/map/api", false, "", "", 0},
        {"", false, "", "", 0},
    };
    for (const Case& c : cases) {
        torva::JshisServer server;
        // Both texts are emptied first, so a refused address passes only if no scheme or host is
        // left behind. An accepted one must fill them, with the scheme in lower case.
        server.scheme = "";
        server.host = "";
        EXPECT_EQ(torva::ParseJshisServer(QString::fromLatin1(c.address), server), c.ok) << c.address;
        EXPECT_EQ(server.scheme, c.scheme) << c.address;
        EXPECT_EQ(server.host, c.host) << c.address;
        EXPECT_EQ(server.port, c.port) << c.address;
    }
}
