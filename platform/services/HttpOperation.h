#pragma once
// A request in flight and, once done, its result. Shared so that a routine
// can co_await it (it has IsDone) while the client completes it from Pump.

#include "platform/services/HttpRequest.h"

#include <functional>
#include <string>

namespace engine {

enum class HttpOutcome {
    Pending,
    Success,          // an answer with a status below 400
    ConnectionError,  // no answer: refused, name, TLS, timeout, local failure
    ProtocolError,    // an answer with a status of 400 or more
};

class HttpOperation {
public:
    using Callback = std::function<void(const HttpOperation&)>;

    explicit HttpOperation(HttpRequest request) : request_(std::move(request)) {}

    bool IsDone() const { return outcome_ != HttpOutcome::Pending; }
    HttpOutcome Outcome() const { return outcome_; }
    bool Succeeded() const { return outcome_ == HttpOutcome::Success; }
    bool IsConnectionError() const { return outcome_ == HttpOutcome::ConnectionError; }
    bool IsProtocolError() const { return outcome_ == HttpOutcome::ProtocolError; }

    // 0 when there was no answer.
    int Status() const { return status_; }
    // The reply body on success (raw bytes; empty for downloads to a file and
    // after any failure: an error page is never passed on as data).
    const std::string& Body() const { return body_; }
    // The client's error text; empty on success.
    const std::string& Error() const { return error_; }

    const HttpRequest& Request() const { return request_; }
    const std::string& Url() const { return request_.url; }

private:
    friend class HttpClient;
    void Finish(HttpOutcome outcome, int status, std::string body, std::string error);

    HttpRequest request_;
    HttpOutcome outcome_ = HttpOutcome::Pending;
    int status_ = 0;
    std::string body_;
    std::string error_;
};

}  // namespace engine
