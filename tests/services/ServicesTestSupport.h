#pragma once
// Small helpers for the network tests: a temporary folder, a port nobody
// listens on, and pumping a client until an operation ends (real sockets on
// loopback, so a short real deadline stands in for "never").

#include "platform/core/Log.h"
#include "tests/support/LoopbackListener.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace engine::test {

// Captures the engine log and keeps expected warnings off the test output.
class QuietLog : public LogCapture {
public:
    QuietLog() { Log::SetEcho(false); }
    ~QuietLog() { Log::SetEcho(true); }
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A loopback port that was free a moment ago and has no listener.
int UnusedLoopbackPort();

std::string ReadWholeFile(const std::filesystem::path& path);

template <typename Client, typename Operation>
bool PumpUntilDone(Client& client, const Operation& operation,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!operation->IsDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine::test
