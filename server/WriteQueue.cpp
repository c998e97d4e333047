/*
 * Runs all queued work on a single thread, in order of arrival. Post and Run append to one deque
 * under the mutex and wake the thread; Loop takes either one job that runs alone or a batch of
 * posted ones, and RunBatch wraps the batch in a transaction and answers its requests at the end.
 * Stop sets a flag that the thread obeys only once the deque is empty.
 */
#include "server/WriteQueue.h"

#include "server/ServerLog.h"

#include <pthread.h>

#include <future>

namespace server {

// The thread starts using the mutex, the condition and the deque at once, so thread_ has to stay
// the last member declared: members are built in that order.
WriteQueue::WriteQueue(Database& db) : db_(db), thread_([this] { Loop(); }) {}

WriteQueue::~WriteQueue() { Stop(); }

// Must not be called after Stop has returned, as no thread is left to take the job.
void WriteQueue::Post(WriteJob job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(job), nullptr});
    }
    wake_.notify_one();
}

// The queued entry refers to this call's own locals, which is sound only because the call waits
// for the job. Never call it from the queue's own thread: it would wait for itself.
void WriteQueue::Run(const std::function<void()>& job) {
    std::promise<void> done;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({{}, [&] {
                             try {
                                 job();
                                 done.set_value();
                             } catch (...) {
                                 // An exception leaving the writer thread would end the process,
                                 // so it is carried to the waiting caller, where get rethrows it.
                                 done.set_exception(std::current_exception());
                             }
                         }});
    }
    wake_.notify_one();
    done.get_future().get();
}

void WriteQueue::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, or the thread could test the flag, miss the wake-up and sleep on.
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::vector<WriteQueue::Entry> WriteQueue::Take() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    std::vector<Entry> batch;
    if (!jobs_.empty() && jobs_.front().alone) {
        batch.push_back(std::move(jobs_.front()));
        jobs_.pop_front();
        return batch;
    }
    // Stops at a job that runs alone, which keeps the order: two posted jobs, one alone and one
    // more posted come out as three batches of 2, 1 and 1.
    while (!jobs_.empty() && !jobs_.front().alone && batch.size() < kMaxBatch) {
        batch.push_back(std::move(jobs_.front()));
        jobs_.pop_front();
    }
    // Empty only when the wait ended through stopping_ with no jobs left, which is why Loop takes
    // it as the signal to return.
    return batch;
}

void WriteQueue::Loop() {
    pthread_setname_np(pthread_self(), "kesh-writer");  // for top and perf
    while (true) {
        std::vector<Entry> batch = Take();
        if (batch.empty()) return;
        if (batch.front().alone) {
            batch.front().alone();
        } else {
            RunBatch(batch);
        }
    }
}

bool WriteQueue::RunJob(Entry& entry, HttpReply& reply) {
    try {
        reply = entry.job.work();
    } catch (const std::exception& e) {
        Log::Error("write failed: {}", e.what());
        reply = entry.job.failed();
    }
    // Asked after success and exception alike, as a failed job may or may not have cost the whole
    // transaction.
    return db_.InTransaction();
}

void WriteQueue::RunBatch(std::vector<Entry>& batch) {
    std::vector<HttpReply> replies(batch.size());
    size_t first = 0;  // the first job in the open transaction
    const auto failFrom = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) replies[i] = batch[i].job.failed();
    };
    while (first < batch.size()) {
        try {
            // IMMEDIATE takes the write lock now, so a lock that cannot be had shows up before any
            // job has run.
            db_.RunKept("BEGIN IMMEDIATE");
        } catch (const std::exception& e) {
            Log::Error("write batch cannot begin: {}", e.what());
            failFrom(first, batch.size());
            break;
        }
        size_t next = first;
        bool lost = false;
        while (next < batch.size() && !lost) {
            lost = !RunJob(batch[next], replies[next]);
            ++next;
        }
        if (lost) {
            // SQLite ended the whole transaction (I/O error, full disk): the
            // work of every job in it is gone; the rest start afresh.
            Log::Error("write batch rolled back by the database");
            // Replaces the replies of jobs that had succeeded too. If the third of five jobs loses
            // the transaction, the first three fail and the last two run in a new one.
            failFrom(first, next);
            first = next;
            continue;
        }
        try {
            db_.RunKept("COMMIT");
        } catch (const std::exception& e) {
            Log::Error("write batch cannot commit: {}", e.what());
            // A failed commit can leave the transaction open, and the next BEGIN would then fail.
            if (db_.InTransaction()) {
                try {
                    db_.RunKept("ROLLBACK");
                } catch (const std::exception&) {
                    // Already ended by SQLite.
                }
            }
            failFrom(first, next);
        }
        first = next;
    }
    // Answers go out only here, when every job's outcome is settled, including those of a
    // restarted transaction.
    for (size_t i = 0; i < batch.size(); ++i) batch[i].job.respond(std::move(replies[i]));
}

}  // namespace server
