#pragma once
// An in-process HTTP or HTTPS server on 127.0.0.1, running on its own
// thread, that records what it received. A Gate lets a test hold a handler
// until it says so (slow replies, replies out of order).

#include "tests/services/TestCertificate.h"

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class Gate {
public:
    void Open();
    // True when opened before the limit.
    bool Wait(std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string target;  // path and query as sent
    std::string body;
    httplib::Headers headers;
    httplib::Params params;  // decoded by the server
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();                                     // plain HTTP
    explicit LoopbackHttpServer(const TestCertificate& tls);  // HTTPS
    ~LoopbackHttpServer();

    // Routes whose requests are recorded before the handler runs.
    void Get(const std::string& pattern, httplib::Server::Handler handler);
    void Post(const std::string& pattern, httplib::Server::Handler handler);
    // Call after adding routes.
    void Start();
    std::string Url(const std::string& path) const;
    int Port() const { return port_; }

    // Everything received so far, in arrival order (thread-safe copy).
    std::vector<ReceivedRequest> Received() const;

private:
    void Record(const httplib::Request& request);
    httplib::Server::Handler Recording(httplib::Server::Handler handler);

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace engine::test
