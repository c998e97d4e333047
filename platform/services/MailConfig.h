#pragma once
// The mail account and where mail goes. Filled from settings; the password
// is never logged.

#include <string>

namespace engine {

struct MailConfig {
    std::string host;      // SMTP server; STARTTLS is required
    int port = 25;
    std::string user;      // empty: no login
    std::string password;
    std::string caBundlePath;  // PEM file of trusted certificates; empty: the system's
    double timeoutSeconds = 60.0;
    // Non-empty: nothing is sent; each mail is written to this folder as an
    // .eml file (tests, machines without an account).
    std::string outboxDir;
};

}  // namespace engine
