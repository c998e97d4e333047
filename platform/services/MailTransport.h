#pragma once
// What delivers a finished mail text: SMTP, or an outbox folder. Completions
// are delivered only from Pump, on the main thread.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct MailEnvelope {
    std::string from;
    std::string to;
};

class MailTransport {
public:
    // error is empty when the mail was delivered.
    using Completion = std::function<void(const std::string& error)>;

    virtual ~MailTransport() = default;

    // Destroying the transport drops mails still open without completing them.
    virtual void Send(const MailEnvelope& envelope, std::string text, Completion onDone) = 0;
    virtual void Pump() = 0;
    virtual size_t InFlight() const = 0;
};

}  // namespace engine
