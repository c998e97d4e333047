#pragma once
// SMTP through libcurl's multi interface: STARTTLS is required before
// anything else is said (no login or mail ever goes in the clear), and the
// server's certificate chain and host name are checked.

#include "platform/services/CurlMulti.h"
#include "platform/services/MailConfig.h"
#include "platform/services/MailTransport.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class SmtpMailTransport final : public MailTransport {
public:
    explicit SmtpMailTransport(MailConfig config);

    void Send(const MailEnvelope& envelope, std::string text, Completion onDone) override;
    void Pump() override;
    size_t InFlight() const override { return multi_.Active() + refused_.size(); }

private:
    MailConfig config_;
    CurlMulti multi_;
    std::vector<std::pair<Completion, std::string>> refused_;  // completed at the next Pump
};

}  // namespace engine
