// kesh-server --port P --db FILE --assets DIR [--settings FILE] [--seed-file FILE] [--static DIR]
//
// Prints "listening on 127.0.0.1:PORT" as its first line once it serves, and
// stops cleanly on SIGINT or SIGTERM.

#include "server/GameServer.h"
#include "server/ServerLog.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <pthread.h>

namespace {

constexpr const char* kUsage =
    "usage: kesh-server --port P --db FILE --assets DIR [--settings FILE] [--seed-file FILE] [--static DIR]\n";

// Parse errors are rethrown with the path in front, so the log names the file at fault.
nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + " is not valid JSON: " + e.what());
    }
}

// Reads strict name and value pairs. An unknown name or a last name without a value fails, and a
// repeated option keeps its last value.
bool ParseArguments(int argc, char** argv, std::map<std::string, std::string>& args) {
    static const char* const kKnown[] = {"--port", "--db", "--assets", "--settings", "--seed-file", "--static"};
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        bool known = false;
        for (const char* k : kKnown) known = known || name == k;
        if (!known || i + 1 >= argc) return false;
        args[name] = argv[i + 1];
    }
    // Only these two are demanded; without --port, main falls back to 0.
    return args.count("--db") != 0 && args.count("--assets") != 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    if (!ParseArguments(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        // Exit status 2 means wrong usage; 1, further down, means a failure while starting or
        // running.
        return 2;
    }
    // Worker threads inherit this mask, so only the main thread takes the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server is built, since threads take the mask in force when they start.
    // A signal arriving during start-up also stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        server::ServerOptions options;
        options.dbPath = args["--db"];
        options.assetsDir = args["--assets"];
        if (args.count("--static")) options.staticDir = args["--static"];
        if (args.count("--settings")) options.settings = server::ParseSettings(ReadJsonFile(args["--settings"]));
        // Port 0 asks the system for a free port. Text that is not a number makes stoi throw,
        // which ends in the handler below.
        const int port = std::stoi(args.count("--port") ? args["--port"] : "0");
        if (port < 0 || port > 65535) throw std::runtime_error("--port must be 0..65535");

        server::GameServer gameServer(std::move(options));
        // Seeding comes before Start, so the data is in place before the first request can arrive.
        if (args.count("--seed-file")) gameServer.Seed(ReadJsonFile(args["--seed-file"]));
        const int bound = gameServer.Start(port);
        // Prints the port Start returned, which matters when 0 was asked for. endl flushes, so a
        // program reading through a pipe sees the line at once.
        std::cout << "listening on 127.0.0.1:" << bound << std::endl;

        int signal = 0;
        // The main thread sleeps here for the server's whole running time; taking the signal this
        // way lets the shutdown run as ordinary code and not inside a signal handler.
        sigwait(&stopSignals, &signal);
        server::Log::Info("stopping on signal {}", signal);
        gameServer.Stop();
    } catch (const std::exception& e) {
        server::Log::Error("{}", e.what());
        return 1;
    }
    return 0;
}
