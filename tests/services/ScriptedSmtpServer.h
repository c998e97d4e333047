#pragma once
// A small SMTP server for tests, on 127.0.0.1 in its own thread. It speaks
// just enough ESMTP for one client at a time: STARTTLS with a test
// certificate, AUTH PLAIN, MAIL, RCPT, DATA, QUIT. Like a real provider it
// refuses to log in or take mail before STARTTLS, and it records what it saw.

#include "tests/services/TestCertificate.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

struct SmtpScript {
    const TestCertificate* certificate = nullptr;
    bool offerStartTls = true;
    std::string user;
    std::string password;
};

struct SmtpSession {
    int connections = 0;
    std::vector<std::string> commands;  // every command line, as received
    bool tlsStarted = false;
    bool commandBeforeTlsAfterEhlo = false;  // AUTH, MAIL or RCPT sent in the clear
    std::string authUser;
    std::string authPassword;
    bool authenticated = false;
    std::string mailFrom;
    std::vector<std::string> recipients;
    std::vector<std::string> mails;  // DATA contents, dot-stuffing undone
};

class ScriptedSmtpServer {
public:
    explicit ScriptedSmtpServer(SmtpScript script);
    ~ScriptedSmtpServer();
    ScriptedSmtpServer(const ScriptedSmtpServer&) = delete;
    ScriptedSmtpServer& operator=(const ScriptedSmtpServer&) = delete;

    int Port() const { return port_; }
    SmtpSession Session() const;

private:
    class Connection;

    void AcceptLoop();
    void Serve(int fd);
    void Converse(Connection& connection);

    SmtpScript script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    SmtpSession session_;
};

}  // namespace engine::test
