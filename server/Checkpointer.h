#pragma once
// Copies the WAL into the database from a connection of its own, so the
// fsync of a checkpoint never happens inside a request's commit.

#include "server/Database.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace server {

class Checkpointer {
public:
    Checkpointer(const std::string& path, std::chrono::milliseconds interval);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Stop();

private:
    void Loop();

    Database db_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
