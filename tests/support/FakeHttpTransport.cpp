/*
 * Keeps each request together with its callbacks until a test answers it, then delivers the answer
 * in Pump. Start fills requests_ and exchanges_ in step, so one index names the same request in
 * both, and neither vector shrinks. An exchange goes from pending to queued when Answer, Fail or
 * TimeOut reaches Queue, and from queued to delivered in Pump.
 */
#include "tests/support/FakeHttpTransport.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace engine {

namespace {

std::string ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return {};
    }
}

}  // namespace

void FakeHttpTransport::Start(const HttpRequest& request, DataSink onData, Completion onDone) {
    requests_.push_back(request);
    exchanges_.push_back({std::move(onData), std::move(onDone), true});
}

void FakeHttpTransport::Pump() {
    // Completions may start requests or queue answers; work on a snapshot.
    std::vector<Queued> due = std::exchange(queued_, {});
    for (Queued& item : due) {
        // The exchange is moved out before its callbacks run, because a callback may call Start,
        // and growing exchanges_ would invalidate a reference into it.
        Exchange exchange = std::move(exchanges_[item.index]);
        exchanges_[item.index] = Exchange{{}, {}, false};
        HttpResponse response = std::move(item.response);
        // The body goes to the sink in one piece, and not at all when it is empty or the
        // connection failed. A sink that returns false turns the answer into a connection error,
        // whatever its status was.
        if (!response.connectionError && !item.body.empty() && !exchange.onData(item.body)) {
            response = {true, "Failure writing output to destination", 0, {}};
        }
        exchange.onDone(response);
    }
}

size_t FakeHttpTransport::InFlight() const {
    // Queue clears pending, so no request is counted twice: with three started and one of them
    // answered, this is 1 + 2 = 3.
    size_t count = queued_.size();
    for (const Exchange& exchange : exchanges_) count += exchange.pending ? 1 : 0;
    return count;
}

bool FakeHttpTransport::IsPending(size_t index) const {
    return index < exchanges_.size() && exchanges_[index].pending;
}

std::optional<size_t> FakeHttpTransport::FindPending(std::string_view urlPart) const {
    for (size_t i = 0; i < requests_.size(); ++i) {
        if (exchanges_[i].pending && requests_[i].url.find(urlPart) != std::string::npos) return i;
    }
    return std::nullopt;
}

void FakeHttpTransport::Answer(size_t index, int status, std::string body) {
    Queue(index, {false, {}, status, ReasonPhrase(status)}, std::move(body));
}

void FakeHttpTransport::Fail(size_t index, std::string error) {
    Queue(index, {true, std::move(error), 0, {}}, {});
}

void FakeHttpTransport::TimeOut(size_t index) {
    // The message carries the request's own limit in whole milliseconds: 1.5 seconds gives 1500.
    // An index out of range throws out_of_range here, before Queue can check it.
    const auto ms = static_cast<long long>(requests_.at(index).timeoutSeconds * 1000.0);
    Fail(index, fmt::format("Operation timed out after {} milliseconds with 0 bytes received", ms));
}

void FakeHttpTransport::Queue(size_t index, HttpResponse response, std::string body) {
    if (!IsPending(index)) {
        throw std::logic_error(fmt::format("fake HTTP request {} is not pending", index));
    }
    // Cleared at once, not at delivery, so a second answer to the same request throws and
    // FindPending moves on to the next match.
    exchanges_[index].pending = false;
    queued_.push_back({index, std::move(response), std::move(body)});
}

}  // namespace engine
