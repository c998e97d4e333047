// Group commit: writes that wait together share one transaction, yet each
// keeps its own outcome, and no reply goes out before its batch is stored.

#include "server/Database.h"
#include "server/SecureRandom.h"
#include "server/WriteQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace server::testing {
namespace {

HttpReply Text(const std::string& body) { return {200, "text/plain", body}; }

class WriteQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() / ("kesh-writequeue-" + RandomHex(6) + ".db")).string();
        db_ = std::make_unique<Database>(path_);
        db_->Exec("CREATE TABLE rows (x INTEGER)");
        queue_ = std::make_unique<WriteQueue>(*db_);
    }
    void TearDown() override {
        queue_.reset();
        db_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }

    // What another connection sees: only committed rows.
    std::set<std::int64_t> StoredRows() const {
        Database reader(path_, Database::Role::Reader);
        std::set<std::int64_t> rows;
        Statement q = reader.Prepare("SELECT x FROM rows");
        while (q.Step()) rows.insert(q.Int(0));
        return rows;
    }

    void Insert(std::int64_t x) { db_->Prepare("INSERT INTO rows (x) VALUES (?)").Bind(x).Run(); }

    // A write that stores `x` and succeeds.
    std::function<HttpReply()> Stores(std::int64_t x) {
        return [this, x] {
            Transaction transaction(*db_);
            Insert(x);
            transaction.Commit();
            return Text("stored " + std::to_string(x));
        };
    }

    // Holds the writer until the returned promise is set, so that the
    // writes posted meanwhile wait together and form one batch.
    std::promise<void> HoldWriter() {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto started = std::make_shared<std::promise<void>>();
        std::future<void> running = started->get_future();
        queue_->Post({[released, started] {
                          started->set_value();
                          released.wait();
                          return Text("held");
                      },
                      [] { return Text("failed"); }, [](HttpReply) {}});
        running.wait();
        return release;
    }

    // Posts `work`; its reply lands in replies_[index], with the rows that
    // were stored when it was sent.
    void Post(size_t index, std::function<HttpReply()> work) {
        queue_->Post({std::move(work), [] { return Text("failed"); }, [this, index](HttpReply reply) {
                          const std::set<std::int64_t> rows = StoredRows();
                          std::lock_guard lock(mutex_);
                          ++replyCount_[index];
                          if (replyCount_[index] > 1) return;
                          replies_[index] = reply.body;
                          rowsAtReply_[index] = rows;
                      }});
    }

    // Waits for the batches posted so far; each write is answered once.
    void Drain() {
        queue_->Run([] {});
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < replies_.size(); ++i) {
            EXPECT_LE(replyCount_[i], 1) << "write " << i << " answered twice";
        }
    }

    std::string path_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<WriteQueue> queue_;
    std::mutex mutex_;
    std::vector<int> replyCount_ = std::vector<int>(8);
    std::vector<std::string> replies_ = std::vector<std::string>(8);
    std::vector<std::set<std::int64_t>> rowsAtReply_ = std::vector<std::set<std::int64_t>>(8);
};

TEST_F(WriteQueueTest, EachWriteInABatchKeepsItsOwnOutcomeAndIsAnsweredOnceStored) {
    std::promise<void> release = HoldWriter();
    Post(0, Stores(1));
    Post(1, [this]() -> HttpReply {
        Transaction transaction(*db_);
        Insert(2);
        throw std::runtime_error("rule failed midway");
    });
    Post(2, [this] {
        Transaction transaction(*db_);
        Insert(3);
        return Text("refused");  // not committed: a refusal
    });
    Post(3, Stores(4));
    release.set_value();
    Drain();

    EXPECT_EQ(replies_[0], "stored 1");
    EXPECT_EQ(replies_[1], "failed");
    EXPECT_EQ(replies_[2], "refused");
    EXPECT_EQ(replies_[3], "stored 4");
    EXPECT_EQ(StoredRows(), (std::set<std::int64_t>{1, 4}));
    // The first reply of the batch waited for the last write's commit.
    EXPECT_EQ(rowsAtReply_[0], (std::set<std::int64_t>{1, 4}));
}

TEST_F(WriteQueueTest, ABatchTheDatabaseRollsBackAnswersItsWritesAsFailedAndTheRestGoOn) {
    std::promise<void> release = HoldWriter();
    Post(0, Stores(1));
    // As SQLite does on a full disk or an I/O error: the whole transaction ends.
    Post(1, [this]() -> HttpReply {
        Transaction transaction(*db_);
        Insert(2);
        db_->Exec("ROLLBACK");
        throw DatabaseError("database or disk is full");
    });
    Post(2, Stores(3));
    release.set_value();
    Drain();

    EXPECT_EQ(replies_[0], "failed");
    EXPECT_EQ(replies_[1], "failed");
    EXPECT_EQ(replies_[2], "stored 3");
    EXPECT_EQ(StoredRows(), (std::set<std::int64_t>{3}));
}

}  // namespace
}  // namespace server::testing
