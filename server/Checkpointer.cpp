/*
 * Checkpoints the WAL from a background thread, once per interval, until Stop wakes and joins it.
 */
#include "server/Checkpointer.h"

namespace server {

Checkpointer::Checkpointer(const std::string& path, std::chrono::milliseconds interval)
    : db_(path, Database::Role::Checkpointer), interval_(interval), thread_([this] { Loop(); }) {}

Checkpointer::~Checkpointer() { Stop(); }

void Checkpointer::Stop() {
    {
        // Setting the flag under the lock keeps Loop from missing the wake between its test and
        // its sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Checkpointer::Loop() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        // Released so that Stop need not wait for the mutex during a checkpoint.
        lock.unlock();
        db_.CheckpointPassive();
        lock.lock();
    }
}

}  // namespace server
