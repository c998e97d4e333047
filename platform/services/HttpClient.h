#pragma once
// The engine's HTTP client. Send returns at once; the frame loop calls Pump
// once per frame, which moves every transfer on without blocking and
// completes finished operations (callbacks run from there, on the main
// thread, never from inside Send). Replies complete in whatever order the
// servers answer.
//
//   auto op = http.Send(HttpRequest::PostForm(url, form).WithHeader("Auth", token),
//                       [](const HttpOperation& done) { ... });
//   co_await op;  // or poll op->IsDone()

#include "platform/services/HttpConfig.h"
#include "platform/services/HttpOperation.h"
#include "platform/services/HttpResponse.h"
#include "platform/services/HttpTransport.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class HttpClient {
public:
    // Bodies kept in memory are capped; larger replies fail (download those
    // to a file).
    static constexpr size_t kMaxBodyBytes = 32u << 20;

    // Uses the real libcurl transport.
    explicit HttpClient(HttpConfig config);
    HttpClient(HttpConfig config, std::unique_ptr<HttpTransport> transport);
    // Operations still open end as connection errors, without callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A request the policy refuses (see HttpRequestPolicy) is never sent: it
    // completes at the next Pump as a connection error saying why.
    std::shared_ptr<HttpOperation> Send(HttpRequest request, HttpOperation::Callback onDone = {});
    void Pump();
    size_t InFlight() const;

    const HttpConfig& Config() const { return config_; }
    HttpTransport& Transport() { return *transport_; }

private:
    struct Exchange;

    static bool Receive(Exchange& exchange, std::string_view chunk);
    static void Complete(Exchange& exchange, const HttpResponse& response);

    HttpConfig config_;
    std::unique_ptr<HttpTransport> transport_;
    std::vector<std::shared_ptr<Exchange>> refused_;  // completed at the next Pump
    std::vector<std::weak_ptr<HttpOperation>> open_;
};

}  // namespace engine
