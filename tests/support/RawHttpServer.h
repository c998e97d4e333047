#pragma once
// A one-request HTTP server that keeps the request exactly as its bytes
// arrived and answers with the exact bytes it was given, for checks that a
// parsing server would hide (a header with an empty value, a reason phrase
// that is not UTF-8).

#include <future>
#include <string>
#include <thread>

namespace engine::test {

class RawHttpServer {
public:
    explicit RawHttpServer(std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    std::string Url(const std::string& path) const;
    // The head (request line and headers) of the one request; waits for it.
    std::string RequestHead();

private:
    void Serve();

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::promise<std::string> head_;
    std::future<std::string> headFuture_;
    std::thread thread_;
};

}  // namespace engine::test
