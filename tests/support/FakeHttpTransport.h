#pragma once
// A scripted transport for tests: it records every request and answers them
// only when the test says so, in any order. Answers are delivered at the next
// Pump, as real replies would be.

#include "platform/services/HttpTransport.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FakeHttpTransport final : public HttpTransport {
public:
    void Start(const HttpRequest& request, DataSink onData, Completion onDone) override;
    void Pump() override;
    // Requests not yet delivered an answer.
    size_t InFlight() const override;

    // Every request started, in order; indices are stable.
    const std::vector<HttpRequest>& Requests() const { return requests_; }
    const HttpRequest& Request(size_t index) const { return requests_.at(index); }
    bool IsPending(size_t index) const;
    // The first pending request whose URL contains urlPart.
    std::optional<size_t> FindPending(std::string_view urlPart) const;

    // Each of these answers a pending request (a logic_error otherwise).
    void Answer(size_t index, int status, std::string body = {});
    void Fail(size_t index, std::string error = "Couldn't connect to server");
    void TimeOut(size_t index);

private:
    struct Exchange {
        DataSink onData;
        Completion onDone;
        bool pending = true;
    };
    struct Queued {
        size_t index;
        HttpResponse response;
        std::string body;
    };

    void Queue(size_t index, HttpResponse response, std::string body);

    std::vector<HttpRequest> requests_;
    std::vector<Exchange> exchanges_;
    std::vector<Queued> queued_;
};

}  // namespace engine
