/*
 * Checks each request, hands it to the transport and turns what comes back into a finished
 * HttpOperation. Send either starts a transfer or parks the request in refused_; Pump completes
 * the parked ones, then drives the transport. Receive gathers chunks in memory or in the part
 * file, and Complete picks the outcome, logs a failure and runs the callback. An Exchange carries
 * the state of one request between these steps.
 */
#include "platform/services/HttpClient.h"

#include "platform/core/Log.h"
#include "platform/services/CurlHttpTransport.h"
#include "platform/services/DownloadFile.h"
#include "platform/services/HttpRequestPolicy.h"
#include "platform/services/RedactForLog.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

// Shared by the two transport callbacks, so the operation, the body and the part file live as long
// as either callback is held, even when the caller drops the operation.
struct HttpClient::Exchange {
    std::shared_ptr<HttpOperation> operation;
    HttpOperation::Callback callback;
    std::string body;
    DownloadFile file;       // open for downloads to a file
    std::string localError;  // why the request failed on this side, if it did
};

namespace {

std::string StatusError(const HttpResponse& response) {
    return response.reason.empty() ? fmt::format("HTTP {}", response.status)
                                   : fmt::format("HTTP {} {}", response.status, response.reason);
}

}  // namespace

// config is copied, not moved, into the first argument: arguments have no fixed order, and a move
// could empty caBundlePath before the transport reads it.
HttpClient::HttpClient(HttpConfig config)
    : HttpClient(config, std::make_unique<CurlHttpTransport>(config.caBundlePath)) {}

HttpClient::HttpClient(HttpConfig config, std::unique_ptr<HttpTransport> transport)
    : config_(std::move(config)), transport_(std::move(transport)) {}

HttpClient::~HttpClient() {
    transport_.reset();  // drops open transfers and their partial files
    // open_ holds weak pointers, so only operations somebody still holds are finished here.
    // Refused ones were never added to it and need the loop below.
    for (const auto& weak : open_) {
        if (auto operation = weak.lock(); operation && !operation->IsDone()) {
            operation->Finish(HttpOutcome::ConnectionError, 0, {}, "request cancelled");
        }
    }
    for (const auto& exchange : refused_) {
        exchange->operation->Finish(HttpOutcome::ConnectionError, 0, {}, exchange->localError);
    }
}

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request, HttpOperation::Callback onDone) {
    auto exchange = std::make_shared<Exchange>();
    exchange->operation = std::make_shared<HttpOperation>(std::move(request));
    exchange->callback = std::move(onDone);
    const HttpRequest& sent = exchange->operation->Request();

    exchange->localError = CheckRequestAllowed(sent, config_);
    // Opened only after the policy check, so a forbidden request creates no part file.
    if (exchange->localError.empty() && !sent.downloadPath.empty()) {
        exchange->localError = exchange->file.Open(sent.downloadPath);
    }
    if (!exchange->localError.empty()) {
        refused_.push_back(exchange);
        return exchange->operation;
    }

    open_.push_back(exchange->operation);
    transport_->Start(
        sent, [exchange](std::string_view chunk) { return Receive(*exchange, chunk); },
        [exchange](const HttpResponse& response) { Complete(*exchange, response); });
    return exchange->operation;
}

void HttpClient::Pump() {
    // Taken out before the loop because a callback may call Send. A request refused there lands in
    // the new, empty refused_ and waits for the next Pump instead of changing the vector being
    // walked.
    std::vector<std::shared_ptr<Exchange>> refused = std::exchange(refused_, {});
    for (const auto& exchange : refused) {
        Complete(*exchange, HttpResponse{true, exchange->localError, 0, {}});
    }
    transport_->Pump();
    // Runs after the transport's turn so that operations finished in this Pump are dropped at
    // once, along with those nobody holds any more.
    std::erase_if(open_, [](const std::weak_ptr<HttpOperation>& weak) {
        const auto operation = weak.lock();
        return !operation || operation->IsDone();
    });
}

size_t HttpClient::InFlight() const { return transport_->InFlight() + refused_.size(); }

bool HttpClient::Receive(Exchange& exchange, std::string_view chunk) {
    if (exchange.file.IsOpen()) {
        if (exchange.file.Write(chunk)) return true;
        exchange.localError = "cannot write " + exchange.operation->Request().downloadPath;
        return false;
    }
    const size_t asked = exchange.operation->Request().maxBodyBytes;
    // A request can only lower the cap: asking for 1000 gives 1000, asking for 64 MiB still gives
    // 32 MiB, and 0 means the full 32 MiB.
    const size_t cap = asked > 0 ? std::min(asked, kMaxBodyBytes) : kMaxBodyBytes;
    // Tested before appending, so the body never grows past the cap. With a cap of 1000 and 900
    // bytes held, a chunk of 100 fits and one of 101 fails the request.
    if (exchange.body.size() + chunk.size() > cap) {
        exchange.localError = fmt::format("reply body is larger than {} bytes", cap);
        return false;
    }
    exchange.body.append(chunk);
    return true;
}

void HttpClient::Complete(Exchange& exchange, const HttpResponse& response) {
    HttpOperation& operation = *exchange.operation;
    if (response.connectionError) {
        exchange.file.Discard();
        // A reason noted on this side, such as a body over the cap, wins over the transport's text
        // because it names the cause.
        const std::string& error =
            exchange.localError.empty() ? response.error : exchange.localError;
        operation.Finish(HttpOutcome::ConnectionError, 0, {}, error);
    } else if (response.status >= 400) {
        exchange.file.Discard();  // an error page is not the file asked for
        operation.Finish(HttpOutcome::ProtocolError, response.status, {}, StatusError(response));
    } else if (exchange.file.IsOpen()) {
        std::string error = exchange.file.Commit();
        // A failed Commit counts as a local failure but keeps the server's status: a 200 whose
        // file cannot be moved into place ends as ConnectionError with status 200.
        const HttpOutcome outcome = error.empty() ? HttpOutcome::Success : HttpOutcome::ConnectionError;
        operation.Finish(outcome, response.status, {}, std::move(error));
    } else {
        operation.Finish(HttpOutcome::Success, response.status, std::move(exchange.body), {});
    }

    const std::string_view method = MethodName(operation.Request().method);
    if (!operation.Succeeded()) {
        Log::Warningf("HTTP {} {} failed: {}", method, RedactForLog(operation.Url()),
                      RedactForLog(operation.Error()));
    }
    if (!exchange.callback) return;
    // The operation is already finished, so the callback sees the final result. Exceptions stop
    // here, or one failing callback would keep Pump from completing the other requests.
    try {
        exchange.callback(operation);
    } catch (const std::exception& e) {
        Log::Errorf("HTTP {} {} reply callback failed: {}", method, RedactForLog(operation.Url()),
                    e.what());
    } catch (...) {
        Log::Errorf("HTTP {} {} reply callback failed", method, RedactForLog(operation.Url()));
    }
}

}  // namespace engine
