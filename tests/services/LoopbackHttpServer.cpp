/*
 * Runs an httplib server on a background thread and keeps a copy of each routed request for the
 * test to read. Recording wraps the handlers, so Record stores a request under the mutex before
 * its handler can block or reply, and Received copies the list under the same mutex. Routes go in
 * first, then Start binds a free port; Url gives a usable address only after that.
 */
#include "tests/services/LoopbackHttpServer.h"

#include <stdexcept>

namespace engine::test {

void Gate::Open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    // Notified after the lock is released, so a woken thread needn't wait for it.
    opened_.notify_all();
}

bool Gate::Wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The predicate also covers a gate opened before the wait began, and wake-ups without cause.
    return opened_.wait_for(lock, limit, [this] { return open_; });
}

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LoopbackHttpServer::LoopbackHttpServer(const TestCertificate& tls)
    : server_(std::make_unique<httplib::SSLServer>(tls.Certificate(), tls.Key())), scheme_("https") {}

LoopbackHttpServer::~LoopbackHttpServer() {
    server_->stop();
    // stop makes listen_after_bind return, so the join ends. Without Start there is no thread to
    // join.
    if (thread_.joinable()) thread_.join();
}

void LoopbackHttpServer::Get(const std::string& pattern, httplib::Server::Handler handler) {
    server_->Get(pattern, Recording(std::move(handler)));
}

void LoopbackHttpServer::Post(const std::string& pattern, httplib::Server::Handler handler) {
    server_->Post(pattern, Recording(std::move(handler)));
}

httplib::Server::Handler LoopbackHttpServer::Recording(httplib::Server::Handler handler) {
    return [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        Record(request);
        handler(request, response);
    };
}

void LoopbackHttpServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server cannot bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LoopbackHttpServer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void LoopbackHttpServer::Record(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    received_.push_back(
        {request.method, request.path, request.target, request.body, request.headers, request.params});
}

}  // namespace engine::test
