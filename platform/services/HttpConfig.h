#pragma once
// Where the HTTP client may go and whom it trusts. Filled from settings.

#include <string>

namespace engine {

struct HttpConfig {
    // The one non-loopback host that plain HTTP may reach (the game server's
    // test host); empty allows none.
    std::string testHost;
    // PEM file of trusted certificates; empty uses the system's store.
    std::string caBundlePath;

    // The app's settings: "/server/test_host" and "/ca_bundle".
    static HttpConfig FromSettings();
};

}  // namespace engine
