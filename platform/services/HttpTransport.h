#pragma once
// What carries HTTP requests: libcurl in the app, a scripted fake in tests.
// Everything happens on the main thread; data and completions are delivered
// only from Pump, never from inside Start.

#include "platform/services/HttpRequest.h"
#include "platform/services/HttpResponse.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

class HttpTransport {
public:
    // Receives the body chunk by chunk; returning false aborts the transfer.
    using DataSink = std::function<bool(std::string_view chunk)>;
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpTransport() = default;

    // Destroying the transport drops every exchange still open without
    // calling its completion.
    virtual void Start(const HttpRequest& request, DataSink onData, Completion onDone) = 0;
    virtual void Pump() = 0;
    virtual size_t InFlight() const = 0;
};

}  // namespace engine
