/*
 * Writes each log line to stderr and copies it into every live LogCapture. One mutex covers the
 * write and the capture list: constructors add themselves, destructors take themselves out, and
 * Write walks whatever is registered in between. The mutex and the list are function-local
 * statics, built on first use, so logging already works during static initialisation.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool g_echo = true;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (g_echo) {
        // The view need not end in a null byte, so its length goes in as the %.*s precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // Runs whether or not echo is on, so a silenced test still captures its entries.
    for (LogCapture* capture : Captures()) capture->entries_.push_back({level, std::string(text)});
}

void Log::SetEcho(bool echo) { g_echo = echo; }

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
