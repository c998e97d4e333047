/*
 * Runs HTTP requests as curl transfers and hands the results to the caller's callbacks. Start
 * wraps the two callbacks in an HttpTransfer, configures its easy handle and gives it to the
 * CurlMulti, which owns it from then on. While the multi is pumped, curl calls OnData with body
 * bytes and OnHeader with header lines. When the transfer ends, Finish builds the response and
 * calls the completion. The body is not in that response; it goes only to the data sink.
 */
#include "platform/services/CurlHttpTransport.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace engine {

namespace {

constexpr long kMaxRedirects = 10;
constexpr double kMaxTimeoutSeconds = 24.0 * 3600.0;

long TimeoutMilliseconds(double seconds) {
    return static_cast<long>(std::clamp(seconds, 0.001, kMaxTimeoutSeconds) * 1000.0);
}

class HttpTransfer final : public CurlTransfer {
public:
    HttpTransfer(HttpTransport::DataSink onData, HttpTransport::Completion onDone)
        : onData_(std::move(onData)), onDone_(std::move(onDone)) {}

    ~HttpTransfer() override {
        if (headers_ != nullptr) curl_slist_free_all(headers_);
    }

    void Configure(const HttpRequest& request, const std::string& caBundlePath) {
        CURL* easy = Easy();
        // Without a handle there is nothing to set up; CurlMulti::Add then queues the transfer as
        // failed, and the next Pump finishes it with an error.
        if (easy == nullptr) return;
        // curl copies string options such as this one, so the request need not outlive Start.
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its timeouts, which would affect the whole
        // multi-threaded process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caBundlePath.c_str());
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(request.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

        // Custom headers (the login token) would follow a redirect to any
        // host, so only requests without them follow redirects, to HTTPS only.
        if (request.headers.empty()) {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        }

        if (request.method == HttpMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once.
            // Without it curl would measure the body with strlen and cut it at the first zero
            // byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            AddHeader("Expect", "");  // no 100-continue round trip
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (!request.contentType.empty()) AddHeader("Content-Type", request.contentType);
        for (const HttpHeader& header : request.headers) AddHeader(header.name, header.value, true);
        // curl keeps this pointer and does not copy the list, so headers_ must live as long as the
        // transfer can run; the destructor frees it.
        if (headers_ != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);

        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    }

    void Finish(CURLcode code) override {
        HttpResponse response;
        // Only a failed transfer is a connection error. An answer such as 404 still ends with
        // CURLE_OK and reaches the caller through status and reason.
        if (code != CURLE_OK) {
            response.connectionError = true;
            response.error = ErrorText(code);
        } else {
            long status = 0;
            curl_easy_getinfo(Easy(), CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.reason = reason_;
        }
        onDone_(response);
    }

private:
    // "Name;" is curl's way to send a header with an empty value ("Name:"
    // would remove it); "Name:" with sendEmpty false suppresses a default.
    void AddHeader(const std::string& name, const std::string& value, bool sendEmpty = false) {
        const std::string line =
            value.empty() ? name + (sendEmpty ? ";" : ":") : name + ": " + value;
        headers_ = curl_slist_append(headers_, line.c_str());
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        try {
            // Returning a count other than the one received makes curl abort the transfer, so a
            // sink that returns false ends in Finish with a connection error.
            return self->onData_(std::string_view(data, bytes)) ? bytes : 0;
        } catch (const std::exception&) {
            return 0;  // never let an exception cross curl's C frames
        }
    }

    // Keeps the reason phrase of the last status line (redirects and interim
    // answers each start a new one).
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
            // The reason follows the second space: "HTTP/1.1 404 Not Found" has spaces at 8 and
            // 12, which leaves "Not Found". A line without a second space, such as "HTTP/2 200",
            // gives an empty reason.
            const size_t codeAt = line.find(' ');
            const size_t reasonAt =
                codeAt == std::string_view::npos ? codeAt : line.find(' ', codeAt + 1);
            self->reason_ = reasonAt == std::string_view::npos ? std::string()
                                                               : std::string(line.substr(reasonAt + 1));
        }
        return bytes;
    }

    HttpTransport::DataSink onData_;
    HttpTransport::Completion onDone_;
    curl_slist* headers_ = nullptr;
    std::string reason_;
};

}  // namespace

CurlHttpTransport::CurlHttpTransport(std::string caBundlePath)
    : caBundlePath_(std::move(caBundlePath)) {}

void CurlHttpTransport::Start(const HttpRequest& request, DataSink onData, Completion onDone) {
    auto transfer = std::make_unique<HttpTransfer>(std::move(onData), std::move(onDone));
    transfer->Configure(request, caBundlePath_);
    multi_.Add(std::move(transfer));
}

}  // namespace engine
