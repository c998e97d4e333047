#include "platform/services/HttpConfig.h"

#include "platform/services/Settings.h"

namespace engine {

HttpConfig HttpConfig::FromSettings() {
    HttpConfig config;
    config.testHost = Settings::String("/server/test_host");
    config.caBundlePath = Settings::String("/ca_bundle");
    return config;
}

}  // namespace engine
