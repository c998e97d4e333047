/*
 * Posts a level number as a form to the configured URL through one client, which is built on first
 * use and shared by Send and Pump. Nothing moves on unless Pump is called after Send.
 */
#include "brick/LevelService.h"

#include "platform/services/HttpClient.h"
#include "platform/services/HttpConfig.h"
#include "platform/services/HttpForm.h"
#include "platform/services/HttpRequest.h"
#include "platform/services/HttpTransport.h"
#include "platform/services/Settings.h"
#include "platform/core/ProcessState.h"

namespace Quon::DZK {
namespace {

std::unique_ptr<engine::HttpClient>& client() {
    static std::unique_ptr<engine::HttpClient> instance;
    return instance;
}

// Dropping the client here makes the next use build a new one from the settings of that time.
const engine::ProcessState::Registration kProcessState{"Quon::DZK::LevelService", [] { client().reset(); }};

}  // namespace

std::string LevelService::Url() { return engine::Settings::String("/brick/level_service_url"); }

engine::HttpClient& LevelService::Client() {
    if (!client()) client() = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings());
    return *client();
}

std::shared_ptr<engine::HttpOperation> LevelService::Send(int level) {
    engine::HttpForm form;
    form.Add("id", std::to_string(level));
    return Client().Send(engine::HttpRequest::PostForm(Url(), form).WithTimeout(kTimeoutSeconds));
}

void LevelService::Pump() { Client().Pump(); }

void LevelService::UseTransport(std::unique_ptr<engine::HttpTransport> transport) {
    // Replaces the whole client, so call this before Send: Pump serves only the client installed
    // last.
    client() = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings(), std::move(transport));
}

}  // namespace Quon::DZK
