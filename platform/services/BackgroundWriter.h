#pragma once
// Atomic file writes taken off the frame: a caller hands over the bytes and
// goes on; one thread writes them (temp file, fsync, rename). A newer write
// of a file replaces a pending older one, so only the latest snapshot lands.
// Flush waits for everything handed over; the process exiting flushes too.

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class BackgroundWriter {
public:
    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // The process-wide writer that Files uses.
    static BackgroundWriter& Shared();

    void Submit(const std::filesystem::path& file, std::string bytes);
    // Waits until every write handed over so far is on disk; false when one
    // of them failed since the last flush.
    bool Flush();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::filesystem::path, std::string> pending_;
    bool writing_ = false;
    bool failed_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
