#pragma once
// A fault-injecting HTTP proxy for end-to-end runs: it sits in front of the
// local game server on loopback and answers requests whose path matches a
// rule's pattern (fnmatch, query left out) with that rule's fault; every
// other request is passed through. One request per connection. The waits
// (hang, drip) are short and set by the caller: the client sees the same
// failure as after its own, longer timeout, without a test waiting for it.

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace kesh::test {

enum class Fault {
    ServerError,   // HTTP 500
    Hang,          // no answer for the hang time, then closed
    NotJson,       // 200 with an HTML page
    TruncatedJson, // the real reply cut in half
    DeepJson,      // a reply nested 100,000 levels deep
    Refused,       // {"code":0,...}
    LoginExpired,  // {"code":-1,...}
    Close,         // the connection closed without an answer
    Die,           // the real reply's head and half its body, then closed
    Drip,          // the real reply, a few bytes at a time over the hang time
};

// Each fault by the name rules give it.
inline constexpr std::array<std::pair<std::string_view, Fault>, 10> kFaultNames = {{
    {"500", Fault::ServerError},
    {"hang", Fault::Hang},
    {"nonjson", Fault::NotJson},
    {"truncated", Fault::TruncatedJson},
    {"deep", Fault::DeepJson},
    {"code0", Fault::Refused},
    {"code-1", Fault::LoginExpired},
    {"close", Fault::Close},
    {"die", Fault::Die},
    {"drip", Fault::Drip},
}};

struct FaultRule {
    std::string pattern;
    Fault fault = Fault::ServerError;
    int times = -1;  // matching requests to fault; -1 = all of them
};

std::optional<Fault> ParseFault(std::string_view name);
// "PATTERN=FAULT" or "PATTERN=FAULT:N" (only the first N matches).
std::optional<FaultRule> ParseFaultRule(std::string_view text);

class FaultProxy {
public:
    FaultProxy(std::string upstreamHost, int upstreamPort, std::vector<FaultRule> rules, double hangSeconds = 1.0);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Binds 127.0.0.1 (port 0 picks one) and serves on a thread; the port.
    int Start(int port = 0);
    void Stop();

    size_t FaultsServed() const { return faultsServed_; }
    // Connections accepted and not yet closed.
    size_t Open() const { return open_; }

private:
    struct Request {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    void AcceptLoop();
    void Serve(int client);
    std::optional<Fault> FaultFor(const std::string& path);
    std::string Forward(const Request& request, std::string* body, int* status);
    void Answer(int client, const Request& request, Fault fault);
    void HangUntilTimeout();
    void Drip(int client, const Request& request);

    std::string upstreamHost_;
    int upstreamPort_;
    std::vector<FaultRule> rules_;
    double hangSeconds_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> faultsServed_{0};
    std::atomic<size_t> open_{0};
    std::mutex mutex_;  // rules_' counters and workers_
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace kesh::test
