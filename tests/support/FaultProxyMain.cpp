// kesh-fault-proxy --upstream HOST:PORT [--port P] [--hang-seconds S] RULE...
// Prints "listening on 127.0.0.1:PORT" first, then one line per fault
// served; runs until SIGTERM or SIGINT. RULE is PATTERN=FAULT[:N] with
// FAULT one of 500 hang nonjson truncated deep code0 code-1 close die drip.

#include "tests/support/FaultProxy.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string upstream;
    int port = 0;
    double hangSeconds = 40.0;  // past the client's own timeout
    std::vector<kesh::test::FaultRule> rules;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--upstream" && i + 1 < argc) {
            upstream = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            port = std::stoi(argv[++i]);
        } else if (arg == "--hang-seconds" && i + 1 < argc) {
            hangSeconds = std::stod(argv[++i]);
        } else if (const auto rule = kesh::test::ParseFaultRule(arg)) {
            rules.push_back(*rule);
        } else {
            std::fprintf(stderr, "kesh-fault-proxy: bad argument \"%s\"\n", arg.c_str());
            return 2;
        }
    }
    const size_t colon = upstream.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "kesh-fault-proxy: --upstream HOST:PORT is needed\n");
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // the proxy's threads inherit it

    kesh::test::FaultProxy proxy(upstream.substr(0, colon), std::stoi(upstream.substr(colon + 1)), rules,
                                 hangSeconds);
    std::printf("listening on 127.0.0.1:%d\n", proxy.Start(port));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    proxy.Stop();
    return 0;
}
