#pragma once
// The one thread that runs every write, first come first served: a fair
// order under load, and two claims of the same gift can never interleave.
//
// Group commit: the writes waiting when the thread comes round run as one
// batch in one transaction, each in its own savepoint (see Transaction), so
// a refused or failed request undoes only its own work. The replies go out
// once the batch has committed: a reply still means the change is stored,
// and a batch that cannot commit answers every request in it as failed.

#include "server/Database.h"
#include "server/HttpMessage.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

struct WriteJob {
    // Runs inside the batch; returns the reply to send once it commits.
    std::function<HttpReply()> work;
    // Sent instead when the batch's transaction is lost.
    std::function<HttpReply()> failed;
    HttpResponder respond;
};

class WriteQueue {
public:
    // A longer batch would hold its first reply back for the others' work.
    static constexpr size_t kMaxBatch = 64;

    explicit WriteQueue(Database& db);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    void Post(WriteJob job);
    // Runs `job` on the queue's thread on its own, outside any batch, and
    // waits for it; rethrows what it threw.
    void Run(const std::function<void()>& job);
    // Finishes the jobs already posted, then joins; safe to call twice.
    void Stop();

private:
    struct Entry {
        WriteJob job;
        std::function<void()> alone;  // set for Run's jobs
    };

    void Loop();
    // The next batch, or one job that runs alone; empty once stopped.
    std::vector<Entry> Take();
    void RunBatch(std::vector<Entry>& batch);
    // True when the batch's transaction is still open after the job.
    bool RunJob(Entry& entry, HttpReply& reply);

    Database& db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
