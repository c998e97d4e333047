#pragma once
// Reading connections, one per request in flight: read routes run beside the
// writer and each other instead of queueing behind them.

#include "server/Database.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class ReaderPool {
public:
    explicit ReaderPool(std::string path) : path_(std::move(path)) {}

    class Lease {
    public:
        Lease(ReaderPool& pool, std::unique_ptr<Database> db) : pool_(pool), db_(std::move(db)) {}
        ~Lease() { pool_.Return(std::move(db_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Database& operator*() const { return *db_; }

    private:
        ReaderPool& pool_;
        std::unique_ptr<Database> db_;
    };

    // A free connection, or a new one when all are busy.
    Lease Acquire();

private:
    void Return(std::unique_ptr<Database> db);

    std::string path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Database>> idle_;
};

}  // namespace server
