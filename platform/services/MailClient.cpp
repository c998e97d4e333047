/*
 * Checks a mail's addresses, builds its MIME text and hands it to a transport, tracking the mail
 * through a shared MailOperation. Pump first completes the mails Send turned down, then lets the
 * transport deliver; both paths meet in Complete. refused_ owns its operations until the next
 * Pump, while open_ holds weak references, from which the destructor fails whatever is unfinished.
 */
#include "platform/services/MailClient.h"

#include "platform/core/Log.h"
#include "platform/services/MimeMessage.h"
#include "platform/services/OutboxMailTransport.h"
#include "platform/services/SmtpMailTransport.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <random>
#include <utility>

namespace engine {

MailClient::MailClient(const MailConfig& config) : MailClient(MakeTransport(config)) {}

MailClient::MailClient(std::unique_ptr<MailTransport> transport) : transport_(std::move(transport)) {}

MailClient::~MailClient() {
    // The transport goes first, so its completions are dropped and no callback can run while the
    // remaining operations are marked as cancelled.
    transport_.reset();
    for (const auto& weak : open_) {
        if (auto operation = weak.lock(); operation && !operation->IsDone()) {
            operation->Finish("mail cancelled");
        }
    }
    for (auto& [pending, error] : refused_) pending.operation->Finish(error);
}

std::unique_ptr<MailTransport> MailClient::MakeTransport(const MailConfig& config) {
    if (!config.outboxDir.empty()) return std::make_unique<OutboxMailTransport>(config.outboxDir);
    return std::make_unique<SmtpMailTransport>(config);
}

std::shared_ptr<MailOperation> MailClient::Send(const MailMessage& message,
                                                MailOperation::Callback onDone) {
    Pending pending{std::make_shared<MailOperation>(), std::move(onDone)};
    if (!IsValidMailAddress(message.from) || !IsValidMailAddress(message.to)) {
        refused_.emplace_back(pending, "mail address is not valid");
        return pending.operation;
    }
    std::string text =
        BuildMimeMessage(message, FormatMailDate(std::time(nullptr)), MakeMessageId(message.from));
    open_.push_back(pending.operation);
    transport_->Send({message.from, message.to}, std::move(text),
                     [pending](const std::string& error) { Complete(pending, error); });
    return pending.operation;
}

void MailClient::Pump() {
    // The list is detached before callbacks run, because a callback may call Send and append to
    // refused_; such a mail waits for the next Pump.
    auto refused = std::exchange(refused_, {});
    for (auto& [pending, error] : refused) Complete(pending, error);
    transport_->Pump();
    std::erase_if(open_, [](const std::weak_ptr<MailOperation>& weak) {
        const auto operation = weak.lock();
        return !operation || operation->IsDone();
    });
}

void MailClient::Complete(const Pending& pending, const std::string& error) {
    // The operation is finished before the callback, which therefore sees IsDone and Error already
    // set.
    pending.operation->Finish(error);
    if (!error.empty()) Log::Warningf("mail not sent: {}", error);
    if (!pending.callback) return;
    try {
        pending.callback(*pending.operation);
    } catch (const std::exception& e) {
        Log::Errorf("mail completion callback failed: {}", e.what());
    } catch (...) {
        Log::Error("mail completion callback failed");
    }
}

std::string MailClient::MakeMessageId(const std::string& from) {
    std::random_device device;
    const std::string domain = from.substr(from.find('@') + 1);
    return fmt::format("<{:08x}{:08x}.{}@{}>", device(), device(), std::time(nullptr), domain);
}

}  // namespace engine
