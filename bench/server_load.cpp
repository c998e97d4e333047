// The local game server under 100 concurrent clients for a few seconds, each
// on its own keep-alive connection, issuing the lobby's and the games' mix
// of requests. Reports requests per second and latency percentiles; any
// transport error, non-200 status, non-JSON body or refusal counts as an
// error, and there should be none.

#include "server/GameServer.h"
#include "server/SecureRandom.h"
#include "server/ServerLog.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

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
        {{{"/app/game/start", {{"game_id", "4"}, {"level_id", "1"}}},
          {"/app/game/end", {{"game_id", "4"}, {"level_id", "1"}, {"status", "1"}, {"score", "500"}, {"stars", "3"}}}},
         10},
        {{{"/app/game/get_coin", {{"diamond", "10"}}}}, 4},
        {{{"/app/game/exchange_item", {{"item_id", "1006,1007"}, {"game_id", "5"}}}}, 4},
    };
    return mix;
}

struct ClientResult {
    std::vector<double> latenciesMs;
    int errors = 0;
};

std::string Token(int client) { return "bench-token-" + std::to_string(client); }

json SeedClients() {
    json users = json::array();
    for (int i = 0; i < kClients; ++i) {
        users.push_back({{"unique_id", "bench-" + std::to_string(i)},
                         {"token", Token(i)},
                         {"health", 100000000},
                         {"coin", 100000000},
                         {"diamond", 100000000},
                         {"real_name", true}});
    }
    return {{"users", users}};
}

ClientResult RunClient(int port, int client, Clock::time_point until) {
    ClientResult result;
    httplib::Client http("127.0.0.1", port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);  // as libcurl does, which the game uses
    http.set_read_timeout(30, 0);
    const httplib::Headers headers = {{"Auth", Token(client)}};
    std::vector<int> weights;
    for (const Step& step : Mix()) weights.push_back(step.weight);
    std::mt19937 random(static_cast<unsigned>(client));
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    while (Clock::now() < until) {
        for (const Request& request : Mix()[pick(random)].requests) {
            const Clock::time_point sent = Clock::now();
            const httplib::Result reply = http.Post(request.path, headers, request.fields);
            result.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            const json body = reply ? json::parse(reply->body, nullptr, false) : json();
            if (!reply || reply->status != 200 || !body.is_object() || body.value("code", 0) != 1) ++result.errors;
        }
    }
    return result;
}

double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[index];
}

void MixedLoad100Clients(benchmark::State& state) {
    server::Log::SetEcho(false);
    const std::filesystem::path db =
        std::filesystem::temp_directory_path() / ("kesh-server-bench-" + server::RandomHex(6) + ".db");
    const char* source = std::getenv("KESH_SOURCE_DIR");
    server::ServerOptions options;
    options.dbPath = db.string();
    options.assetsDir = std::filesystem::path(source != nullptr ? source : ".") / "assets";
    server::GameServer gameServer(std::move(options));
    gameServer.Seed(SeedClients());
    const int port = gameServer.Start(0);

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Clock::time_point until = start + kDuration;
        std::vector<ClientResult> results(kClients);
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&, i] { results[static_cast<size_t>(i)] = RunClient(port, i, until); });
        }
        for (std::thread& t : clients) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

        std::vector<double> latencies;
        int errors = 0;
        for (const ClientResult& r : results) {
            latencies.insert(latencies.end(), r.latenciesMs.begin(), r.latenciesMs.end());
            errors += r.errors;
        }
        std::sort(latencies.begin(), latencies.end());
        state.counters["requests"] = static_cast<double>(latencies.size());
        state.counters["requests_per_s"] = static_cast<double>(latencies.size()) / seconds;
        state.counters["p50_ms"] = Percentile(latencies, 0.50);
        state.counters["p99_ms"] = Percentile(latencies, 0.99);
        state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
        state.counters["errors"] = errors;
    }
    gameServer.Stop();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
}
BENCHMARK(MixedLoad100Clients)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
