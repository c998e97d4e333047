/*
 * Drives the game-server client through a FakeHttpTransport that the client owns and this class
 * only points to. Connect has to come first; the other methods go through Transport, which throws
 * until then. Requests are matched by a substring of their URL, so "/user" also finds
 * "/user/list".
 */
#include "tests/support/FakeGameServer.h"

#include "foundation/Net.h"
#include "platform/services/Settings.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace kesh::test {

engine::FakeHttpTransport& FakeGameServer::Connect() {
    engine::Settings::Set("/server/release_url", kReleaseUrl);
    auto transport = std::make_unique<engine::FakeHttpTransport>();
    // The pointer is taken before the move empties the unique_ptr.
    transport_ = transport.get();
    Quon::Kesh::Net::UseTransport(std::move(transport));
    return *transport_;
}

engine::FakeHttpTransport& FakeGameServer::Transport() const {
    if (!transport_) throw std::logic_error("the fake game server is not connected");
    return *transport_;
}

bool FakeGameServer::Answer(const std::string& path, const std::string& body) {
    const auto index = Transport().FindPending(path);
    if (!index) return false;
    // This only queues the reply; the client gets it at the transport's next Pump.
    Transport().Answer(*index, 200, body);
    return true;
}

// The code travels in the JSON body; the HTTP status stays 200 even for a refusal.
bool FakeGameServer::AnswerCode(const std::string& path, int code, const std::string& msg) {
    return Answer(path, nlohmann::json{{"code", code}, {"msg", msg}}.dump());
}

bool FakeGameServer::HasPending(const std::string& path) const { return Transport().FindPending(path).has_value(); }

int FakeGameServer::Sent(const std::string& path) const {
    int count = 0;
    for (const auto& request : Transport().Requests()) {
        if (request.url.find(path) != std::string::npos) ++count;
    }
    return count;
}

std::string FakeGameServer::LastBody(const std::string& path) const {
    std::string body;
    for (const auto& request : Transport().Requests()) {
        // Later matches overwrite earlier ones, so the last request wins, answered or not.
        if (request.url.find(path) != std::string::npos) body = request.body;
    }
    return body;
}

}  // namespace kesh::test
