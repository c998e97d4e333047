#pragma once
// Where the HTTP client may go and whom it trusts. Filled from settings.

#include <string>
#include <vector>

namespace engine {

struct HttpConfig {
    // Non-loopback hosts that plain HTTP may reach (lower case).
    std::vector<std::string> plainHttpHosts;
    // PEM file of trusted certificates; empty uses the system's store.
    std::string caBundlePath;

    // The app's settings: plain HTTP may reach the hosts of the plain-HTTP
    // URLs "/server/test_url" and "/brick/level_service_url" name, so a host
    // is allowed exactly when a URL the app uses points there; "/ca_bundle".
    static HttpConfig FromSettings();
};

}  // namespace engine
