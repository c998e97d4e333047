#pragma once
// The real HTTP transport: libcurl multi, pumped once per frame. Peer and
// host verification are always on; only HTTP and HTTPS are spoken.

#include "platform/services/CurlMulti.h"
#include "platform/services/HttpTransport.h"

#include <string>

namespace engine {

class CurlHttpTransport final : public HttpTransport {
public:
    // caBundlePath: PEM file of trusted certificates; empty uses the system's.
    explicit CurlHttpTransport(std::string caBundlePath = {});

    void Start(const HttpRequest& request, DataSink onData, Completion onDone) override;
    void Pump() override { multi_.Pump(); }
    size_t InFlight() const override { return multi_.Active(); }

private:
    std::string caBundlePath_;
    CurlMulti multi_;
};

}  // namespace engine
