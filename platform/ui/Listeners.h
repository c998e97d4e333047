#pragma once
// A list of callbacks with ids to remove them (a button's click handlers, a
// toggle's value listeners). Invoking copies the list first, so a listener
// may add or remove listeners; each call is guarded, so one failing listener
// does not stop the others.

#include "platform/core/Guard.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class Listeners {
public:
    using Id = int;
    using Fn = std::function<void(Args...)>;

    Id Add(Fn fn) {
        const Id id = nextId_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    bool Remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    void Invoke(const char* what, Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.fn) Guard(what, [&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        Id id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

}  // namespace engine::ui
