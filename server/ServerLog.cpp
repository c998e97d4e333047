/*
 * Prints log entries to stderr, holding one mutex so that entries from different threads do not
 * mix.
 */
#include "server/ServerLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace server::Log {

namespace {
std::mutex g_mutex;
std::atomic<bool> g_echo{true};
}  // namespace

void Write(std::string_view level, std::string_view text) {
    if (!g_echo) return;
    std::lock_guard lock(g_mutex);
    // The explicit lengths are needed because a string_view need not end in a zero.
    std::fprintf(stderr, "kesh-server %.*s: %.*s\n", static_cast<int>(level.size()), level.data(),
                 static_cast<int>(text.size()), text.data());
}

void SetEcho(bool echo) { g_echo = echo; }

}  // namespace server::Log
