/*
 * Builds the client's configuration from settings, taking the plain-HTTP hosts from the service
 * URLs themselves.
 */
#include "platform/services/HttpConfig.h"

#include "platform/services/HttpRequestPolicy.h"
#include "platform/services/Settings.h"

namespace engine {

HttpConfig HttpConfig::FromSettings() {
    HttpConfig config;
    for (const char* setting : {"/server/test_url", "/brick/level_service_url"}) {
        std::string host = PlainHttpHostOf(Settings::String(setting));
        // An HTTPS or unreadable URL gives an empty host and adds nothing.
        if (!host.empty()) config.plainHttpHosts.push_back(std::move(host));
    }
    config.caBundlePath = Settings::String("/ca_bundle");
    return config;
}

}  // namespace engine
