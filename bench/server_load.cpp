// The local game server under load, in three runs:
// - closed loop: 100 clients, each on its own keep-alive connection, sending
//   the lobby's and the games' mix of requests back to back;
// - open loop: the same mix at a steady 5,000 requests a second, each
//   request's latency counted from when it was due (a late reply delays the
//   next send but not its clock);
// - the open loop again while 200 slow connections stay open, each sending
//   one header line every 2 s (reopened when the server drops them).
// Reports requests per second and latency percentiles; any transport error,
// non-200 status, non-JSON body or refusal counts as an error, and there
// should be none.
#include "server/GameServer.h"
#include "server/SecureRandom.h"
#include "server/ServerLog.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kClients = 100;
constexpr auto kDuration = std::chrono::seconds(3);

struct Request {
    const char* path;
    httplib::Params fields;
    bool writes = false;  // runs on the server's writer thread
};

// One step of a player: a single request, or a level played (start, then
// its end on the same session).
struct Step {
    std::vector<Request> requests;
    int weight;
};

// Roughly what a lobby visit and a few levels send.
const std::vector<Step>& Mix() {
    static const std::vector<Step> mix = {
        {{{"/app/game/check_product", {}}}, 20},
        {{{"/app/user/new_health", {}}}, 15},
        {{{"/app/user/index", {}}}, 8},
        {{{"/app/game/get_ranking_levels", {}}}, 5},
        {{{"/app/game/get_my_items", {}}}, 10},
        {{{"/app/email/list", {{"cur_page", "1"}}}}, 5},
        {{{"/app/game/goods", {{"platform", "6"}, {"bundle_id", "bench"}}}}, 5},
        {{{"/app/game/ranking", {}}}, 4},
        {{{"/app/game/start", {{"game_id", "4"}, {"level_id", "1"}}, true},
          {"/app/game/end", {{"game_id", "4"}, {"level_id", "1"}, {"status", "1"}, {"score", "500"}, {"stars", "3"}}, true}},
         10},
        {{{"/app/game/get_coin", {{"diamond", "10"}}, true}}, 4},
        {{{"/app/game/exchange_item", {{"item_id", "1006,1007"}, {"game_id", "5"}}, true}}, 4},
    };
    return mix;
}

struct ClientResult {
    std::vector<double> latenciesMs;
    std::vector<double> writeLatenciesMs;  // the writes among them
    int errors = 0;

    void Add(const Request& request, double ms) {
        latenciesMs.push_back(ms);
        if (request.writes) writeLatenciesMs.push_back(ms);
    }
};

constexpr int kOpenLoopConnections = 50;
constexpr double kOpenLoopRate = 5000;  // requests a second, all connections together
constexpr int kSlowConnections = 200;
constexpr auto kSlowLineInterval = std::chrono::seconds(2);

std::string Token(int client) { return "bench-token-" + std::to_string(client); }

json SeedClients() {
    json users = json::array();
    for (int i = 0; i < std::max(kClients, kOpenLoopConnections); ++i) {
        users.push_back({{"unique_id", "bench-" + std::to_string(i)},
                         {"token", Token(i)},
                         {"health", 100000000},
                         {"coin", 100000000},
                         {"diamond", 100000000},
                         {"real_name", true}});
    }
    return {{"users", users}};
}

// One player's connection and its random walk through the mix.
class Player {
public:
    Player(int port, int client)
        : http_("127.0.0.1", port), headers_{{"Auth", Token(client)}}, random_(static_cast<unsigned>(client)) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);  // as libcurl does, which the game uses
        http_.set_read_timeout(30, 0);
        std::vector<int> weights;
        for (const Step& step : Mix()) weights.push_back(step.weight);
        pick_ = std::discrete_distribution<size_t>(weights.begin(), weights.end());
    }

    // The next request of the walk (a level's end follows its start).
    const Request& Next() {
        if (pending_.empty()) {
            const std::vector<Request>& requests = Mix()[pick_(random_)].requests;
            for (auto r = requests.rbegin(); r != requests.rend(); ++r) pending_.push_back(&*r);
        }
        const Request* next = pending_.back();
        pending_.pop_back();
        return *next;
    }

    // Sends it; false on any failure. The server writes `code` first, so a
    // success is told from its first bytes: parsing every reply here would
    // cost the clients more CPU than the server spends answering.
    bool Send(const Request& request) {
        const httplib::Result reply = http_.Post(request.path, headers_, request.fields);
        return reply && reply->status == 200 && reply->body.rfind(R"({"code":1,)", 0) == 0 &&
               reply->body.back() == '}';
    }

private:
    httplib::Client http_;
    httplib::Headers headers_;
    std::mt19937 random_;
    std::discrete_distribution<size_t> pick_;
    std::vector<const Request*> pending_;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

ClientResult RunClosedLoopClient(int port, int client, Clock::time_point until) {
    ClientResult result;
    Player player(port, client);
    while (Clock::now() < until) {
        const Request& request = player.Next();
        const Clock::time_point sent = Clock::now();
        if (!player.Send(request)) ++result.errors;
        result.Add(request, Milliseconds(Clock::now() - sent));
    }
    return result;
}

// Sends on a fixed schedule: `interval` apart, starting at `first`.
ClientResult RunOpenLoopClient(int port, int client, Clock::time_point first, Clock::duration interval,
                               Clock::time_point until) {
    ClientResult result;
    Player player(port, client);
    for (Clock::time_point due = first; due < until; due += interval) {
        std::this_thread::sleep_until(due);
        const Request& request = player.Next();
        if (!player.Send(request)) ++result.errors;
        result.Add(request, Milliseconds(Clock::now() - due));
    }
    return result;
}

double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[index];
}

void Report(benchmark::State& state, const std::vector<ClientResult>& results, double seconds) {
    std::vector<double> latencies;
    std::vector<double> writes;
    int errors = 0;
    for (const ClientResult& r : results) {
        latencies.insert(latencies.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        writes.insert(writes.end(), r.writeLatenciesMs.begin(), r.writeLatenciesMs.end());
        errors += r.errors;
    }
    std::sort(latencies.begin(), latencies.end());
    std::sort(writes.begin(), writes.end());
    // Reads and writes apart: writes wait for the one writer thread.
    state.counters["write_p50_ms"] = Percentile(writes, 0.50);
    state.counters["write_p99_ms"] = Percentile(writes, 0.99);
    state.counters["requests"] = static_cast<double>(latencies.size());
    state.counters["requests_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
    state.counters["errors"] = errors;
}

// A server on a fresh database, seeded with the bench's players.
class BenchServer {
public:
    BenchServer() {
        server::Log::SetEcho(false);
        db_ = std::filesystem::temp_directory_path() / ("kesh-server-bench-" + server::RandomHex(6) + ".db");
        const char* source = std::getenv("KESH_SOURCE_DIR");
        server::ServerOptions options;
        options.dbPath = db_.string();
        // KESH_BENCH_WORKERS=N tries another count of event loops.
        if (const char* workers = std::getenv("KESH_BENCH_WORKERS")) options.workerThreads = std::atoi(workers);
        options.assetsDir = std::filesystem::path(source != nullptr ? source : ".") / "assets";
        server_ = std::make_unique<server::GameServer>(std::move(options));
        server_->Seed(SeedClients());
        port_ = server_->Start(0);
    }
    ~BenchServer() {
        server_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db_.string() + suffix);
    }
    int Port() const { return port_; }

private:
    std::filesystem::path db_;
    std::unique_ptr<server::GameServer> server_;
    int port_ = 0;
};

// Connections that send a request's header lines far apart, as a client on
// a bad network (or one that means harm) would.
class SlowConnections {
public:
    SlowConnections(int port, int count) : port_(port), sockets_(static_cast<size_t>(count), -1) {
        for (int& fd : sockets_) fd = Open();
        thread_ = std::thread([this] { Drip(); });
    }
    ~SlowConnections() {
        stop_ = true;
        thread_.join();
        for (int fd : sockets_) {
            if (fd >= 0) close(fd);
        }
    }
    int Reopened() const { return reopened_; }

private:
    int Open() const {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::string line = "POST /app/user/index HTTP/1.1\r\n";
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            send(fd, line.data(), line.size(), MSG_NOSIGNAL) < 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    void Drip() {
        int line = 0;
        while (!stop_) {
            for (int& fd : sockets_) {
                const std::string header = "X-Slow-" + std::to_string(line) + ": 1\r\n";
                if (fd < 0 || send(fd, header.data(), header.size(), MSG_NOSIGNAL) < 0) {
                    if (fd >= 0) close(fd);
                    fd = Open();
                    ++reopened_;
                }
            }
            ++line;
            for (auto waited = Clock::duration::zero(); waited < kSlowLineInterval && !stop_;
                 waited += std::chrono::milliseconds(50)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }

    int port_;
    std::vector<int> sockets_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reopened_{0};
    std::thread thread_;
};

void RunOpenLoop(benchmark::State& state, int port) {
    const Clock::duration interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kOpenLoopConnections / kOpenLoopRate));
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(100);
    const Clock::time_point until = start + kDuration;
    std::vector<ClientResult> results(kOpenLoopConnections);
    std::vector<std::thread> clients;
    for (int i = 0; i < kOpenLoopConnections; ++i) {
        // Staggered, so that the sends spread evenly over each interval.
        const Clock::time_point first = start + interval * i / kOpenLoopConnections;
        clients.emplace_back([&, i, first] {
            results[static_cast<size_t>(i)] = RunOpenLoopClient(port, i, first, interval, until);
        });
    }
    for (std::thread& t : clients) t.join();
    Report(state, results, std::chrono::duration<double>(Clock::now() - start).count());
}

void ClosedLoop100Clients(benchmark::State& state) {
    BenchServer server;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Clock::time_point until = start + kDuration;
        std::vector<ClientResult> results(kClients);
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&, i] { results[static_cast<size_t>(i)] = RunClosedLoopClient(server.Port(), i, until); });
        }
        for (std::thread& t : clients) t.join();
        Report(state, results, std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(ClosedLoop100Clients)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void OpenLoop5000PerSecond(benchmark::State& state) {
    BenchServer server;
    for (auto _ : state) RunOpenLoop(state, server.Port());
}
BENCHMARK(OpenLoop5000PerSecond)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void OpenLoop5000PerSecondBeside200SlowConnections(benchmark::State& state) {
    BenchServer server;
    SlowConnections slow(server.Port(), kSlowConnections);
    for (auto _ : state) RunOpenLoop(state, server.Port());
    state.counters["slow_reopened"] = slow.Reopened();
}
BENCHMARK(OpenLoop5000PerSecondBeside200SlowConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
