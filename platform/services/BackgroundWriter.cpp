/*
 * One mutex guards the pending map and the flags shared by callers and the writer thread. Submit
 * stores bytes under their path and wakes Run, which takes one entry at a time and writes it with
 * the lock released. Flush sleeps until the map is empty and no write is under way.
 */
#include "platform/services/BackgroundWriter.h"

#include "platform/services/Files.h"

namespace engine {

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();  // drains what is pending first
}

BackgroundWriter& BackgroundWriter::Shared() {
    static BackgroundWriter writer;
    return writer;
}

void BackgroundWriter::Submit(const std::filesystem::path& file, std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        pending_[file] = std::move(bytes);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

bool BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping with nothing left
        // Taking the node out of the map lets a Submit of the same path during the write queue a
        // new entry without touching these bytes.
        auto next = pending_.extract(pending_.begin());
        writing_ = true;
        lock.unlock();
        const bool ok = Files::WriteAtomic(next.key(), next.mapped());  // logs its own failure
        lock.lock();
        writing_ = false;
        failed_ = failed_ || !ok;
        if (pending_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
