/*
 * Accepts loopback connections on one thread and serves each on a worker thread of its own. Serve
 * reads one request, asks FaultFor whether a rule applies, and then either has Answer produce the
 * fault or relays the upstream reply got by Forward. The worker closes the socket when Serve
 * returns, so returning without sending is how a connection is dropped. The workers share the rule
 * counters, guarded by mutex_, and stopping_, which cuts the hang and drip waits short.
 */
#include "tests/support/FaultProxy.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fnmatch.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <sstream>

namespace kesh::test {

namespace {

// This many brackets are opened and as many closed, so the reply is a little over 200,000 bytes.
constexpr size_t kDeepLevels = 100000;
constexpr size_t kMaxRequestBytes = 1 << 20;

std::string_view NameOf(Fault fault) {
    for (const auto& [name, f] : kFaultNames) {
        if (f == fault) return name;
    }
    return "?";
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has hung
// up into an error return instead of a SIGPIPE that would end the process; the rest is then
// dropped silently.
void SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

// The length is passed in, not measured, so that Die can announce more than it sends.
std::string ResponseHead(int status, std::string_view contentType, size_t length) {
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Internal Server Error") +
           "\r\nContent-Type: " + std::string(contentType) + "\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n\r\n";
}

void SendResponse(int socket, int status, std::string_view contentType, std::string_view body) {
    SendAll(socket, ResponseHead(status, contentType, body.size()));
    SendAll(socket, body);
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads one request (headers, then a Content-Length body); nullopt on a
// broken or oversized one.
template <typename Request>
std::optional<Request> ReadRequest(int socket) {
    std::string raw;
    std::array<char, 8192> buffer{};
    size_t headerEnd = std::string::npos;
    // All of raw is searched again after each read, since the blank line may be split between two
    // of them.
    while ((headerEnd = raw.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t got = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (got <= 0 || raw.size() > kMaxRequestBytes) return std::nullopt;
        raw.append(buffer.data(), static_cast<size_t>(got));
    }
    Request request;
    std::istringstream lines(raw.substr(0, headerEnd));
    std::string line;
    std::getline(lines, line);
    std::istringstream first(line);
    first >> request.method >> request.target;
    size_t length = 0;
    while (std::getline(lines, line)) {
        // getline splits at "\n" and leaves the "\r" of each header line behind.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        // Skips the spaces after the colon; a value of nothing but spaces becomes empty.
        std::string value = line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos
                                            ? line.size()
                                            : line.find_first_not_of(' ', colon + 1));
        if (Lower(name) == "content-length") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value has to be a number: "12x" and an empty value both reject the
            // request. Without the header the length stays 0.
            if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
        }
        request.headers.emplace_back(std::move(name), std::move(value));
    }
    if (length > kMaxRequestBytes) return std::nullopt;
    // The last read may have brought part of the body along; it starts after the four bytes of the
    // blank line.
    request.body = raw.substr(headerEnd + 4);
    while (request.body.size() < length) {
        const ssize_t got = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (got <= 0) return std::nullopt;
        request.body.append(buffer.data(), static_cast<size_t>(got));
    }
    return request;
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view name) {
    for (const auto& [n, fault] : kFaultNames) {
        if (n == name) return fault;
    }
    return std::nullopt;
}

std::optional<FaultRule> ParseFaultRule(std::string_view text) {
    const size_t eq = text.rfind('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    FaultRule rule;
    rule.pattern = std::string(text.substr(0, eq));
    std::string_view kind = text.substr(eq + 1);
    if (const size_t colon = kind.rfind(':'); colon != std::string_view::npos) {
        try {
            rule.times = std::stoi(std::string(kind.substr(colon + 1)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // In a rule 0 means used up and a negative count means no limit, so neither is accepted as
        // a written count.
        if (rule.times <= 0) return std::nullopt;
        kind = kind.substr(0, colon);
    }
    const auto fault = ParseFault(kind);
    if (!fault) return std::nullopt;
    rule.fault = *fault;
    return rule;
}

FaultProxy::FaultProxy(std::string upstreamHost, int upstreamPort, std::vector<FaultRule> rules, double hangSeconds)
    : upstreamHost_(std::move(upstreamHost)),
      upstreamPort_(upstreamPort),
      rules_(std::move(rules)),
      hangSeconds_(hangSeconds) {}

FaultProxy::~FaultProxy() { Stop(); }

int FaultProxy::Start(int port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("fault proxy: no socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
        throw std::runtime_error("fault proxy: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the system picks the port, so the real one is read back from the socket.
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    acceptor_ = std::thread([this] { AcceptLoop(); });
    return ntohs(address.sin_port);
}

void FaultProxy::Stop() {
    // Makes a second call, such as the destructor's after an explicit Stop, return at once.
    if (stopping_.exchange(true)) return;
    // The acceptor is joined first: after that no new worker can appear.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
        // The workers are taken out under the lock but joined without it, because a worker may
        // still need mutex_ in FaultFor and would otherwise never finish.
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.join();
    if (listener_ >= 0) ::close(listener_);
}

void FaultProxy::AcceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 100 ms limit lets the loop see stopping_ even when nobody connects.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        // Counted before the thread starts, so Open includes a connection whose worker hasn't run
        // yet.
        ++open_;
        workers_.emplace_back([this, client] {
            Serve(client);
            ::close(client);
            --open_;
        });
    }
}

std::optional<Fault> FaultProxy::FaultFor(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto& rule : rules_) {
        // The first matching rule with uses left wins, so rules can follow one another: "/a=500:1"
        // then "/a=close" gives one error and closed connections after it. With flags 0, "*" also
        // matches "/".
        if (rule.times == 0 || ::fnmatch(rule.pattern.c_str(), path.c_str(), 0) != 0) continue;
        // Done under the lock, so two requests at once can't both take a rule's last use.
        if (rule.times > 0) --rule.times;
        return rule.fault;
    }
    return std::nullopt;
}

void FaultProxy::Serve(int client) {
    const auto request = ReadRequest<Request>(client);
    if (!request) return;
    const std::string path = request->target.substr(0, request->target.find('?'));
    if (const auto fault = FaultFor(path)) {
        // Counted before the answer goes out, so a client that has seen the fault finds it in
        // FaultsServed.
        ++faultsServed_;
        std::fprintf(stderr, "fault %s on %s\n", std::string(NameOf(*fault)).c_str(), path.c_str());
        Answer(client, *request, *fault);
        return;
    }
    int status = 0;
    std::string body;
    const std::string contentType = Forward(*request, &body, &status);
    if (status == 0) return;  // the server is gone: so is the answer
    SendResponse(client, status, contentType, body);
}

// Leaves body and status untouched when the upstream can't be reached; callers start status at 0
// and can tell by that.
std::string FaultProxy::Forward(const Request& request, std::string* body, int* status) {
    httplib::Client upstream(upstreamHost_, upstreamPort_);
    upstream.set_read_timeout(120, 0);
    httplib::Headers headers;
    std::string contentType = "application/x-www-form-urlencoded";
    for (const auto& [name, value] : request.headers) {
        const std::string lower = Lower(name);
        if (lower == "content-type") contentType = value;
        // These describe the client's connection to the proxy or are set anew for the upstream
        // request; the content type is handed to Post separately, so keeping it here would send it
        // twice.
        if (lower == "host" || lower == "content-length" || lower == "connection" || lower == "content-type") continue;
        headers.emplace(name, value);
    }
    // Methods other than POST are sent as GET, without the body.
    httplib::Result result = request.method == "POST"
                                 ? upstream.Post(request.target, headers, request.body, contentType)
                                 : upstream.Get(request.target, headers);
    if (!result) return {};
    *status = result->status;
    *body = result->body;
    const std::string type = result->get_header_value("Content-Type");
    return type.empty() ? "application/json" : type;
}

void FaultProxy::Answer(int client, const Request& request, Fault fault) {
    switch (fault) {
        case Fault::ServerError: SendResponse(client, 500, "text/plain", "Internal Server Error"); return;
        case Fault::Hang: HangUntilTimeout(); return;
        case Fault::NotJson:
            SendResponse(client, 200, "text/html", "<html><body>502 Bad Gateway</body></html>");
            return;
        case Fault::TruncatedJson: {
            int status = 0;
            std::string body;
            const std::string contentType = Forward(request, &body, &status);
            // The length announced is that of the half, so the transfer itself looks complete and
            // only parsing the JSON can fail.
            SendResponse(client, 200, contentType, body.substr(0, body.size() / 2));
            return;
        }
        case Fault::DeepJson: {
            // The brackets balance, so this is well-formed JSON and only its depth puts the parser
            // to the test.
            std::string body = "{\"code\":1,\"msg\":";
            body.append(kDeepLevels, '[');
            body.append(kDeepLevels, ']');
            body += "}";
            SendResponse(client, 200, "application/json", body);
            return;
        }
        case Fault::Refused:
            SendResponse(client, 200, "application/json", R"({"code":0,"msg":"服务器繁忙,请稍后再试"})");
            return;
        case Fault::LoginExpired:
            SendResponse(client, 200, "application/json", R"({"code":-1,"msg":"登入失效"})");
            return;
        case Fault::Close: return;
        case Fault::Die: {
            int status = 0;
            std::string body;
            const std::string contentType = Forward(request, &body, &status);
            // The head promises the whole body: of 1000 bytes announced 500 arrive before the
            // close, so the client sees a broken transfer, not a short reply.
            SendAll(client, ResponseHead(200, contentType, body.size()));
            SendAll(client, std::string_view(body).substr(0, body.size() / 2));
            return;
        }
        case Fault::Drip: Drip(client, request); return;
    }
}

void FaultProxy::Drip(int client, const Request& request) {
    int status = 0;
    std::string body;
    const std::string contentType = Forward(request, &body, &status);
    if (status == 0) return;
    const std::string reply = ResponseHead(status, contentType, body.size()) + body;
    constexpr size_t kDrops = 20;
    // Rounded up so that 20 drops are enough: a reply of 1010 bytes goes out 51 at a time, the
    // last drop being shorter. Replies under 20 bytes would go byte by byte.
    const size_t drop = std::max<size_t>(1, (reply.size() + kDrops - 1) / kDrops);
    const auto pause = std::chrono::duration<double>(hangSeconds_ / kDrops);
    // stopping_ is checked once per drop, so Stop waits for about one pause, a twentieth of the
    // hang time.
    for (size_t at = 0; at < reply.size() && !stopping_; at += drop) {
        SendAll(client, std::string_view(reply).substr(at, drop));
        std::this_thread::sleep_for(pause);
    }
}

// Sleeps in 50 ms steps, so that Stop, which joins this worker, needn't sit out a long hang time.
void FaultProxy::HangUntilTimeout() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hangSeconds_);
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace kesh::test
