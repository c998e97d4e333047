/*
 * Sends WeChat GET requests and downloads through one shared HTTP client, built from the settings
 * on first use. Get and Download hand back an operation, and the condition returned by Wait pumps
 * the client until that operation is done. UseTransport swaps in a client with another transport,
 * while a reset empties the slot so that the next request builds a new one.
 */
#include "account/WxWebRequest.h"

#include "platform/core/ProcessState.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Settings.h"

namespace Quon::Kesh {
namespace {

std::unique_ptr<engine::HttpClient>& ClientSlot() {
    static std::unique_ptr<engine::HttpClient> client;
    return client;
}

const engine::ProcessState::Registration kProcessState{"Quon::Kesh::WxWebRequest", [] { ClientSlot().reset(); }};

engine::HttpClient& Client() {
    auto& client = ClientSlot();
    if (!client) client = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings());
    return *client;
}

}  // namespace

std::string WxWebRequest::ApiUrl(const std::string& path) {
    // Trailing slashes are dropped, so a base ending in "//" joined with "/sns/userinfo" still has
    // one slash between them. The path must bring its own leading slash.
    std::string base = engine::Settings::String("/wechat/api_base_url");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

std::shared_ptr<engine::HttpOperation> WxWebRequest::Get(const std::string& url, const engine::HttpForm& query) {
    return Client().Send(engine::HttpRequest::Get(url, query).WithTimeout(kTimeoutSeconds));
}

std::shared_ptr<engine::HttpOperation> WxWebRequest::Download(const std::string& url, const std::string& path) {
    return Client().Send(engine::HttpRequest::Get(url).WithTimeout(kTimeoutSeconds).DownloadTo(path));
}

engine::Until WxWebRequest::Wait(std::shared_ptr<engine::HttpOperation> op) {
    // The condition owns a share of the operation, which keeps it alive for as long as the wait
    // exists.
    return engine::Until{[op = std::move(op)] {
        if (!op->IsDone()) Client().Pump();
        return op->IsDone();
    }};
}

void WxWebRequest::UseTransport(std::unique_ptr<engine::HttpTransport> transport) {
    ClientSlot() = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings(), std::move(transport));
}

void WxWebRequest::ResetProcessState() { ClientSlot().reset(); }

}  // namespace Quon::Kesh
