/*
 * Sends mail over SMTP with libcurl. Send turns a mail into an SmtpTransfer, sets it up and gives
 * it to multi_, which Pump drives; the transfer's Finish passes the outcome to the completion.
 * With an unusable host or port no transfer is made: Send parks the completion in refused_ and the
 * next Pump calls it, so that refusal is not reported from inside Send.
 */
#include "platform/services/SmtpMailTransport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// A host name or IP literal, so the setting cannot change the URL's shape.
bool IsValidHost(std::string_view host) {
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        // Colons and brackets are there for IPv6 literals such as [::1].
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
               c == '[' || c == ']';
    });
}

// One mail on its way. libcurl holds raw pointers to this object and its recipient list, so it
// must stay at one address until the transfer ends.
class SmtpTransfer final : public CurlTransfer {
public:
    SmtpTransfer(std::string text, MailTransport::Completion onDone)
        : text_(std::move(text)), onDone_(std::move(onDone)) {}

    ~SmtpTransfer() override {
        if (recipients_ != nullptr) curl_slist_free_all(recipients_);
    }

    void Configure(const MailConfig& config, const MailEnvelope& envelope) {
        CURL* easy = Easy();
        if (easy == nullptr) return;
        url_ = fmt::format("smtp://{}:{}", config.host, config.port);
        from_ = "<" + envelope.from + ">";
        recipients_ = curl_slist_append(recipients_, ("<" + envelope.to + ">").c_str());

        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp");
        // An smtp URL begins in plain text; ALL makes libcurl fail rather than go on if the
        // connection cannot be upgraded to TLS.
        curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!config.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, config.caBundlePath.c_str());
        if (!config.user.empty()) {
            curl_easy_setopt(easy, CURLOPT_USERNAME, config.user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, config.password.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // libcurl reads a timeout of 0 as no limit; the lower bound keeps it at 1 ms or more. 60
        // seconds become 60000.
        const double seconds = std::clamp(config.timeoutSeconds, 0.001, 3600.0);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(seconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_MAIL_FROM, from_.c_str());
        curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients_);
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text_.size()));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &SmtpTransfer::OnRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
    }

    void Finish(CURLcode code) override { onDone_(code == CURLE_OK ? std::string() : ErrorText(code)); }

private:
    static size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
        auto* self = static_cast<SmtpTransfer*>(user);
        // Copies the next piece into libcurl's buffer. With 20000 bytes of text and room for
        // 16000, calls return 16000, 4000 and then 0, which libcurl takes as the end.
        const size_t bytes = std::min(size * count, self->text_.size() - self->sent_);
        std::memcpy(buffer, self->text_.data() + self->sent_, bytes);
        self->sent_ += bytes;
        return bytes;
    }

    std::string text_;
    size_t sent_ = 0;
    MailTransport::Completion onDone_;
    std::string url_;
    std::string from_;
    // libcurl does not copy this list, so it is kept here until the destructor frees it.
    curl_slist* recipients_ = nullptr;
};

}  // namespace

SmtpMailTransport::SmtpMailTransport(MailConfig config) : config_(std::move(config)) {}

void SmtpMailTransport::Send(const MailEnvelope& envelope, std::string text, Completion onDone) {
    if (!IsValidHost(config_.host) || config_.port <= 0 || config_.port > 65535) {
        refused_.emplace_back(std::move(onDone), "mail server host or port is not valid");
        return;
    }
    auto transfer = std::make_unique<SmtpTransfer>(std::move(text), std::move(onDone));
    transfer->Configure(config_, envelope);
    multi_.Add(std::move(transfer));
}

void SmtpMailTransport::Pump() {
    // Detached first, so a completion that sends again adds to a fresh list.
    auto refused = std::exchange(refused_, {});
    for (auto& [onDone, error] : refused) onDone(error);
    multi_.Pump();
}

}  // namespace engine
