#pragma once
// The game server as the tests see it: the game-server client on a scripted
// transport, its release URL pointed at a fixed host, and helpers that find
// and answer requests by a part of their URL. Replies are delivered at the
// next frame, as real ones would be.

#include "tests/support/FakeHttpTransport.h"

#include <string>

namespace kesh::test {

class FakeGameServer {
public:
    static constexpr const char* kReleaseUrl = "https://game.example.com";

    // Gives the client a fresh transport (a new process has sent nothing) and
    // points its release URL here. Call again after resetting the client.
    engine::FakeHttpTransport& Connect();
    engine::FakeHttpTransport& Transport() const;

    // Answers the first pending request whose URL holds `path` with HTTP 200;
    // false when none is pending.
    bool Answer(const std::string& path, const std::string& body);
    // The same with the envelope {"code": code, "msg": msg}.
    bool AnswerCode(const std::string& path, int code, const std::string& msg = "");
    bool HasPending(const std::string& path) const;
    // Requests sent so far to `path`.
    int Sent(const std::string& path) const;
    // The form body of the last request to `path` ("" when none).
    std::string LastBody(const std::string& path) const;

private:
    engine::FakeHttpTransport* transport_ = nullptr;  // owned by the client
};

}  // namespace kesh::test
