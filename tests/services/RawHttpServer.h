#pragma once
// A one-request HTTP server that keeps the request exactly as its bytes
// arrived, for checks that a parsing server would hide (a header with an
// empty value, say).

#include <future>
#include <string>
#include <thread>

namespace engine::test {

class RawHttpServer {
public:
    RawHttpServer();
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    std::string Url(const std::string& path) const;
    // The head (request line and headers) of the one request; waits for it.
    std::string RequestHead();

private:
    void Serve();

    int listener_ = -1;
    int port_ = 0;
    std::promise<std::string> head_;
    std::future<std::string> headFuture_;
    std::thread thread_;
};

}  // namespace engine::test
