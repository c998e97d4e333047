#pragma once
// GET requests to WeChat's web API (token exchange, refresh, user info) and
// picture downloads of the WeChat bridge. They do not go through the game
// server's client: they carry no login token and reach another host. One
// client for the process, pumped by the routines that wait on it.
//
//   auto op = WxWebRequest::Get(WxWebRequest::ApiUrl("/sns/userinfo"), query);
//   engine::Until replied = WxWebRequest::Wait(op);
//   co_await replied;  // named: see engine::Until

#include "platform/core/Routine.h"
#include "platform/services/HttpForm.h"
#include "platform/services/HttpOperation.h"

#include <memory>
#include <string>

namespace engine {
class HttpTransport;
}

namespace Quon::Kesh {

class WxWebRequest {
public:
    static constexpr double kTimeoutSeconds = 30.0;

    // WeChat's API host (a setting: the local server on the desktop) + path.
    static std::string ApiUrl(const std::string& path);

    // The query values are percent-encoded and sent in the order given.
    static std::shared_ptr<engine::HttpOperation> Get(const std::string& url, const engine::HttpForm& query);
    // Straight into `path` (replaced only when the download succeeds).
    static std::shared_ptr<engine::HttpOperation> Download(const std::string& url, const std::string& path);
    // A wait that moves the client on each frame until `op` is done.
    static engine::Until Wait(std::shared_ptr<engine::HttpOperation> op);

    // Test seams, as the game-server client has them.
    static void UseTransport(std::unique_ptr<engine::HttpTransport> transport);
    static void ResetProcessState();
};

}  // namespace Quon::Kesh
