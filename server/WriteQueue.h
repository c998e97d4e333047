#pragma once
// The one thread that runs every write, first come first served: a fair
// order under load, and two claims of the same gift can never interleave.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace server {

class WriteQueue {
public:
    WriteQueue();
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    void Post(std::function<void()> job);
    // Runs `job` on the queue's thread and waits for it; rethrows what it threw.
    void Run(const std::function<void()>& job);
    // Finishes the jobs already posted, then joins; safe to call twice.
    void Stop();

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
