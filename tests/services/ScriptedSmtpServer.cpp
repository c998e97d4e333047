#include "tests/services/ScriptedSmtpServer.h"
#include "tests/services/ServicesTestSupport.h"

#include "platform/services/Crypto.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <stdexcept>

namespace engine::test {

// One client's socket, plain until STARTTLS and TLS after it.
class ScriptedSmtpServer::Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection() {
        if (ssl_ != nullptr) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        if (context_ != nullptr) SSL_CTX_free(context_);
        close(fd_);
    }

    bool StartTls(const TestCertificate& certificate) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (context_ == nullptr || SSL_CTX_use_certificate(context_, certificate.Certificate()) != 1 ||
            SSL_CTX_use_PrivateKey(context_, certificate.Key()) != 1) {
            return false;
        }
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, fd_);
        buffer_.clear();  // nothing sent before the handshake may count after it
        return SSL_accept(ssl_) == 1;
    }

    bool Tls() const { return ssl_ != nullptr; }

    void Write(const std::string& text) {
        if (ssl_ != nullptr) {
            SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
        } else {
            (void)send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
        }
    }

    // One line without its CRLF; false when the peer is gone.
    bool ReadLine(std::string& line) {
        for (;;) {
            const size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            char chunk[4096];
            const int got = ssl_ != nullptr ? SSL_read(ssl_, chunk, sizeof chunk)
                                            : static_cast<int>(recv(fd_, chunk, sizeof chunk, 0));
            if (got <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

private:
    int fd_;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

ScriptedSmtpServer::ScriptedSmtpServer(SmtpScript script) : script_(std::move(script)) {
    listener_ = ListenOnLoopback(4, port_, "SMTP test server cannot listen");
    thread_ = std::thread([this] { AcceptLoop(); });
}

ScriptedSmtpServer::~ScriptedSmtpServer() {
    stopping_ = true;
    thread_.join();
    close(listener_);
}

SmtpSession ScriptedSmtpServer::Session() const {
    std::lock_guard lock(mutex_);
    return session_;
}

void ScriptedSmtpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd >= 0) Serve(fd);
    }
}

void ScriptedSmtpServer::Serve(int fd) {
    timeval limit{5, 0};  // a silent client cannot hold the test forever
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    {
        std::lock_guard lock(mutex_);
        ++session_.connections;
    }
    Connection connection(fd);
    Converse(connection);
}

void ScriptedSmtpServer::Converse(Connection& connection) {
    connection.Write("220 kesh-test ESMTP\r\n");
    std::string line;
    while (!stopping_ && connection.ReadLine(line)) {
        std::unique_lock lock(mutex_);
        session_.commands.push_back(line);
        std::string verb = line.substr(0, line.find(' '));
        for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool clearAfterEhlo = !connection.Tls() && (verb == "AUTH" || verb == "MAIL" || verb == "RCPT");
        if (clearAfterEhlo) session_.commandBeforeTlsAfterEhlo = true;
        lock.unlock();

        if (verb == "EHLO" || verb == "HELO") {
            std::string reply = "250-kesh-test\r\n";
            if (!connection.Tls() && script_.offerStartTls) reply += "250-STARTTLS\r\n";
            if (connection.Tls()) reply += "250-AUTH PLAIN\r\n";
            connection.Write(reply + "250 SIZE 1000000\r\n");
        } else if (verb == "STARTTLS") {
            if (connection.Tls() || !script_.offerStartTls || script_.certificate == nullptr) {
                connection.Write("454 4.7.0 TLS not available\r\n");
                continue;
            }
            connection.Write("220 2.0.0 Ready to start TLS\r\n");
            if (!connection.StartTls(*script_.certificate)) return;
            std::lock_guard guard(mutex_);
            session_.tlsStarted = true;
        } else if (verb == "AUTH") {
            if (!connection.Tls()) {
                connection.Write("530 5.7.0 Must issue a STARTTLS command first\r\n");
                continue;
            }
            std::string payload = line.size() > 11 ? line.substr(11) : std::string();  // "AUTH PLAIN "
            if (payload.empty()) {
                connection.Write("334 \r\n");
                if (!connection.ReadLine(payload)) return;
            }
            std::string decoded;
            try {
                decoded = Crypto::Base64Decode(payload);
            } catch (const std::exception&) {
            }
            const size_t userAt = decoded.find('\0');
            const size_t passwordAt = decoded.find('\0', userAt + 1);
            std::lock_guard guard(mutex_);
            if (userAt != std::string::npos && passwordAt != std::string::npos) {
                session_.authUser = decoded.substr(userAt + 1, passwordAt - userAt - 1);
                session_.authPassword = decoded.substr(passwordAt + 1);
            }
            session_.authenticated = session_.authUser == script_.user && session_.authPassword == script_.password;
            connection.Write(session_.authenticated ? "235 2.7.0 Authentication successful\r\n"
                                                    : "535 5.7.8 Authentication credentials invalid\r\n");
        } else if (verb == "MAIL") {
            std::lock_guard guard(mutex_);
            if (!connection.Tls()) {
                connection.Write("530 5.7.0 Must issue a STARTTLS command first\r\n");
            } else if (!script_.user.empty() && !session_.authenticated) {
                connection.Write("530 5.7.0 Authentication required\r\n");
            } else {
                session_.mailFrom = line.substr(line.find(':') + 1);
                session_.mailFrom = session_.mailFrom.substr(0, session_.mailFrom.find(' '));
                connection.Write("250 2.1.0 Ok\r\n");
            }
        } else if (verb == "RCPT") {
            std::lock_guard guard(mutex_);
            session_.recipients.push_back(line.substr(line.find(':') + 1));
            connection.Write("250 2.1.5 Ok\r\n");
        } else if (verb == "DATA") {
            connection.Write("354 End data with <CR><LF>.<CR><LF>\r\n");
            std::string mail;
            std::string dataLine;
            while (connection.ReadLine(dataLine) && dataLine != ".") {
                if (dataLine.rfind("..", 0) == 0) dataLine.erase(0, 1);
                mail += dataLine + "\r\n";
            }
            {
                std::lock_guard guard(mutex_);
                session_.mails.push_back(mail);
            }
            connection.Write("250 2.0.0 Ok: queued\r\n");
        } else if (verb == "QUIT") {
            connection.Write("221 2.0.0 Bye\r\n");
            return;
        } else if (verb == "RSET" || verb == "NOOP") {
            connection.Write("250 2.0.0 Ok\r\n");
        } else {
            connection.Write("502 5.5.2 Command not recognized\r\n");
        }
    }
}

}  // namespace engine::test
