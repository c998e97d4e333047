/*
 * Answers one connection on a background thread and hands the request head to the test through a
 * promise. The constructor opens the listener before it starts the thread, so Url has its port at
 * once. Serve fulfils the promise with an empty head when nobody connects, and the destructor
 * joins the thread before it closes the listener.
 */
#include "tests/support/LoopbackListener.h"
#include "tests/support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace engine::test {

RawHttpServer::RawHttpServer(std::string reply) : reply_(std::move(reply)), headFuture_(head_.get_future()) {
    listener_ = ListenOnLoopback(1, port_, "raw HTTP test server cannot listen");
    thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer() {
    // Without a request, this waits until the poll in Serve gives up after 10 seconds.
    thread_.join();
    close(listener_);
}

std::string RawHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string RawHttpServer::RequestHead() {
    // A future hands out its value once, so a test may fetch the head a single time.
    if (headFuture_.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {};
    return headFuture_.get();
}

void RawHttpServer::Serve() {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 10000) <= 0) {
        head_.set_value({});
        return;
    }
    const int fd = accept(listener_, nullptr, nullptr);
    std::string received;
    char chunk[4096];
    // TCP may deliver the head in pieces, so reading goes on until the blank line that ends it.
    while (received.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 5000) <= 0) break;
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        received.append(chunk, static_cast<size_t>(got));
    }
    (void)send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    close(fd);
    head_.set_value(received.substr(0, received.find("\r\n\r\n") + 2));
}

}  // namespace engine::test
