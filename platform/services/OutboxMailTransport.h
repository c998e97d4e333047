#pragma once
// Delivers mail into a folder instead of a server: one .eml file per mail,
// written whole (through a temporary file) at the next Pump.

#include "platform/services/MailTransport.h"

#include <string>
#include <vector>

namespace engine {

class OutboxMailTransport final : public MailTransport {
public:
    explicit OutboxMailTransport(std::string folder);

    void Send(const MailEnvelope& envelope, std::string text, Completion onDone) override;
    void Pump() override;
    size_t InFlight() const override { return queued_.size(); }

    const std::string& Folder() const { return folder_; }

private:
    struct Queued {
        std::string text;
        Completion onDone;
    };

    // Empty on success, else why the file could not be written.
    std::string Write(const std::string& text);

    std::string folder_;
    std::vector<Queued> queued_;
    unsigned sequence_ = 0;
};

}  // namespace engine
