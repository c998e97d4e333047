#pragma once
// A mail being sent and, once done, whether it went. Shared so a routine can
// co_await it; the mail client completes it from Pump on the main thread.

#include <functional>
#include <string>

namespace engine {

class MailOperation {
public:
    using Callback = std::function<void(const MailOperation&)>;

    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    // Why sending failed; empty on success.
    const std::string& Error() const { return error_; }

private:
    friend class MailClient;
    void Finish(std::string error) {
        done_ = true;
        error_ = std::move(error);
    }

    bool done_ = false;
    std::string error_;
};

}  // namespace engine
