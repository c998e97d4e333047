#pragma once
// Sends plain-text mail without blocking the frame: Send returns at once and
// the frame loop's Pump completes the operation (callbacks run there, on the
// main thread, never from inside Send).
//
//   auto op = mail.Send({from, to, subject, body}, [](const MailOperation& done) { ... });

#include "platform/services/MailConfig.h"
#include "platform/services/MailMessage.h"
#include "platform/services/MailOperation.h"
#include "platform/services/MailTransport.h"

#include <memory>
#include <vector>

namespace engine {

class MailClient {
public:
    // SMTP with the account, or the outbox when config.outboxDir is set.
    explicit MailClient(const MailConfig& config);
    explicit MailClient(std::unique_ptr<MailTransport> transport);
    // Mails still open end as failures, without callbacks.
    ~MailClient();
    MailClient(const MailClient&) = delete;
    MailClient& operator=(const MailClient&) = delete;

    static std::unique_ptr<MailTransport> MakeTransport(const MailConfig& config);

    // A mail whose addresses are not plain addresses is not sent: it fails at
    // the next Pump.
    std::shared_ptr<MailOperation> Send(const MailMessage& message, MailOperation::Callback onDone = {});
    void Pump();
    size_t InFlight() const { return transport_->InFlight() + refused_.size(); }

private:
    struct Pending {
        std::shared_ptr<MailOperation> operation;
        MailOperation::Callback callback;
    };

    static void Complete(const Pending& pending, const std::string& error);
    static std::string MakeMessageId(const std::string& from);

    std::unique_ptr<MailTransport> transport_;
    std::vector<std::pair<Pending, std::string>> refused_;
    std::vector<std::weak_ptr<MailOperation>> open_;
};

}  // namespace engine
