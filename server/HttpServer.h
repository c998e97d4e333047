#pragma once
// The server's HTTP/1.1 layer: event-driven on a few threads, so an idle or
// slow connection costs a socket and a timer, never a thread. A request is
// read whole (headers and body) within `requestTimeout` of its first byte,
// a kept-alive connection waits at most `idleTimeout` for the next one, and
// pipelined requests are answered one by one in order.

#include "server/HttpMessage.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace server {

struct HttpOptions {
    int threads = 4;
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds idleTimeout{15000};
    // Larger bodies are not read; the connection is answered and closed.
    size_t bodyLimit = 1024 * 1024;
};

class HttpServer {
public:
    HttpServer(HttpOptions options, HttpHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and serves on the server's
    // threads; returns the bound port. Throws when the port is taken.
    int Start(int port);
    // Stops serving and joins the threads; safe to call twice.
    void Stop();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
