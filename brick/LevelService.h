#pragma once
// The online level service: "id" = level number posted to the URL in the
// setting "/brick/level_service_url". It is a host of its own, so it has
// its own client and never receives the login token; plain HTTP reaches
// only loopback or the configured test host (the client's policy).

#include <memory>
#include <string>

namespace engine {
class HttpClient;
class HttpOperation;
class HttpTransport;
}  // namespace engine

namespace Quon::DZK {

class LevelService {
public:
    static constexpr float kTimeoutSeconds = 30.0f;

    static std::string Url();
    // Starts the request; pump until the operation is done.
    static std::shared_ptr<engine::HttpOperation> Send(int level);
    static void Pump();

    // Tests answer through a fake transport.
    static void UseTransport(std::unique_ptr<engine::HttpTransport> transport);

private:
    static engine::HttpClient& Client();
};

}  // namespace Quon::DZK
