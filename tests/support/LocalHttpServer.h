#pragma once
// A small HTTP server on 127.0.0.1 (ephemeral port) for the client tests: answers every GET with
// the reply set for its path, records the request targets, and can hold a request open to show a
// stalled transfer, send an answer slowly, or redirect.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace torva::test {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Send this much of the body, then stop sending until the test ends.
    bool stallAfterPart = false;
    std::size_t partBytes = 0;
    // Send the body one byte at a time with this pause (ms) before each byte; 0 sends it at once.
    int trickleMs = 0;
    // Sent as the "Location" header when not empty (a redirect, with a 3xx status).
    std::string location{};
};

// A redirect to another address.
inline Reply RedirectTo(std::string location, int status = 302)
{
    Reply r;
    r.status = status;
    r.location = std::move(location);
    return r;
}

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_cv.notify_all();
        m_server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    // The reply for a path (without the query); any other path gets 404 with an empty body.
    void Set(const std::string& path, Reply reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[path] = std::move(reply);
    }
    std::vector<std::string> Targets() const
    {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }
    // The value of a request header in each request, in order ("" where it was not sent).
    std::vector<std::string> HeaderValues(const std::string& name) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> values;
        for (const httplib::Headers& h : m_headers) {
            const auto it = h.find(name);
            values.push_back(it == h.end() ? std::string() : it->second);
        }
        return values;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res)
    {
        Reply reply;
        bool found = false;
        {
            std::lock_guard lock(m_mutex);
            m_targets.push_back(req.target);
            m_headers.push_back(req.headers);
            if (auto it = m_replies.find(req.path); it != m_replies.end()) {
                reply = it->second;
                found = true;
            }
        }
        if (!found) {
            res.status = 404;
            return;
        }
        res.status = reply.status;
        if (!reply.location.empty())
            res.set_header("Location", reply.location);
        if (reply.trickleMs > 0) {
            Trickle(reply, res);
            return;
        }
        if (!reply.stallAfterPart) {
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        const std::string part = reply.body.substr(0, reply.partBytes);
        res.set_chunked_content_provider(reply.contentType.c_str(), [this, part](size_t offset, httplib::DataSink& sink) {
            if (offset == 0 && !part.empty()) {
                sink.write(part.data(), part.size());
                return true;
            }
            std::unique_lock lock(m_mutex);
            m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_closing; });
            return false;
        });
    }

    void Trickle(const Reply& reply, httplib::Response& res)
    {
        const std::string body = reply.body;
        const int pauseMs = reply.trickleMs;
        res.set_chunked_content_provider(reply.contentType.c_str(), [this, body, pauseMs](size_t offset,
                                                                                          httplib::DataSink& sink) {
            std::unique_lock lock(m_mutex);
            if (m_cv.wait_for(lock, std::chrono::milliseconds(pauseMs), [this] { return m_closing; }))
                return false;
            lock.unlock();
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            sink.write(body.data() + offset, 1);
            return true;
        });
    }

    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_closing = false;
    std::map<std::string, Reply> m_replies;
    std::vector<std::string> m_targets;
    std::vector<httplib::Headers> m_headers;
};

}  // namespace torva::test
