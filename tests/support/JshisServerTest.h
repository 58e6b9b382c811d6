#pragma once
// The base of the tests that talk to a J-SHIS server of their own on 127.0.0.1: the server, a
// scratch folder per test, client settings pointed at the server with short limits, and a message
// recorder in place of the library's message hook (all restored after the test).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LocalHttpServer.h"
#include "document/MessageHooks.h"
#include "geodata/JshisClient.h"

namespace torva::test {

// A J-SHIS answer of the shared fixtures ("fltsearch_success.json" ...).
inline std::string JshisFixture(const std::string& name)
{
    std::ifstream in(std::string(TORVA_FIXTURES_DIR) + "/jshis/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class JshisServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("torva-jshis-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_saved = GetJshisClientSettings();
        UseServer(m_server.Port());
        SetMessageSink([this](const MessageRequest& r) {
            m_messages.push_back(r);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        SetMessageSink({});
        SetJshisClientSettings(m_saved);
        std::filesystem::remove_all(m_dir);
    }

    // Points the client at a port of 127.0.0.1 with the test limits.
    void UseServer(int port)
    {
        JshisClientSettings s;
        s.server = {"http", "127.0.0.1", port};
        s.limits.connectTimeoutMs = 2000;
        s.limits.connectRetries = 0;
        s.limits.connectBackoffMs = 0;
        s.limits.stallTimeoutMs = 300;
        s.limits.totalTimeoutMs = 20000;
        s.limits.useEnvironmentProxy = false;
        s.scratchFile = m_dir / "j-shis.json";
        SetJshisClientSettings(s);
    }

    LocalHttpServer m_server;
    std::filesystem::path m_dir;
    JshisClientSettings m_saved;
    std::vector<MessageRequest> m_messages;
};

}  // namespace torva::test
