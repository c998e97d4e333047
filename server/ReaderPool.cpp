/*
 * Lends out an idle reading connection, or opens one, and takes it back when its Lease is
 * destroyed.
 */
#include "server/ReaderPool.h"

namespace server {

ReaderPool::Lease ReaderPool::Acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Database> db = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    // Opened after the lock is released, so a slow open holds up no other request.
    return Lease(*this, std::make_unique<Database>(path_, Database::Role::Reader));
}

void ReaderPool::Return(std::unique_ptr<Database> db) {
    if (!db) return;
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(db));
}

}  // namespace server
