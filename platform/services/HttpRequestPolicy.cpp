/*
 * Decides whether a request may be sent, returning a reason or an empty string. The URL is split
 * by curl and its scheme and host lowered, then the scheme, the host for plain HTTP, the headers,
 * the content type and the timeout are checked in turn; the first failure is the one reported.
 * PlainHttpHostOf uses the same parsing, so the hosts it yields compare equal to those checked
 * here.
 */
#include "platform/services/HttpRequestPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
};

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TakeUrlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    // A missing part and a failed lookup both come back empty, which ParseUrl then refuses for
    // scheme and host.
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) return {};
    std::string text(value);
    // curl allocated the text, so curl must free it, once it has been copied.
    curl_free(value);
    return text;
}

// Parsed by curl itself, so the check sees the URL exactly as the transfer will.
bool ParseUrl(const std::string& text, UrlParts& parts) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    // With no flags curl guesses no scheme, so "example.com/x" fails here instead of being taken
    // as HTTP.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    parts.scheme = ToLower(TakeUrlPart(url.get(), CURLUPART_SCHEME));
    parts.host = ToLower(TakeUrlPart(url.get(), CURLUPART_HOST));
    return !parts.scheme.empty() && !parts.host.empty();
}

bool IsHeaderNameChar(unsigned char c) {
    // RFC 9110 token characters.
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) !=
                                  std::string_view::npos;
}

bool IsValidHeader(const HttpHeader& header) {
    if (header.name.empty()) return false;
    for (const char c : header.name) {
        if (!IsHeaderNameChar(static_cast<unsigned char>(c))) return false;
    }
    // The length 3 is given because the set contains a NUL, where a plain literal would end. An
    // empty value passes.
    return header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    // An exact match on lower-case text; the bracketed form is how curl returns an IPv6 host.
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

std::string PlainHttpHostOf(const std::string& url) {
    UrlParts parts;
    if (!ParseUrl(url, parts) || parts.scheme != "http") return {};
    return parts.host;
}

std::string CheckRequestAllowed(const HttpRequest& request, const HttpConfig& config) {
    UrlParts parts;
    if (!ParseUrl(request.url, parts)) return "not a valid URL";
    if (parts.scheme == "http") {
        const auto& allowed = config.plainHttpHosts;
        // Whole host names are compared, without the port: an entry "game.test" permits any port
        // there but not "a.game.test".
        const bool listed = std::find(allowed.begin(), allowed.end(), parts.host) != allowed.end();
        if (!IsLoopbackHost(parts.host) && !listed) {
            return "plain HTTP is allowed only to loopback or the configured game hosts; use HTTPS";
        }
    } else if (parts.scheme != "https") {
        return "only HTTP and HTTPS URLs are allowed";
    }
    for (const HttpHeader& header : request.headers) {
        if (!IsValidHeader(header)) return "invalid request header";
    }
    // The content type travels as a header too, so it meets the same rules; empty is accepted.
    if (!IsValidHeader({"Content-Type", request.contentType})) return "invalid content type";
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative values.
    if (!(request.timeoutSeconds > 0.0)) return "the timeout must be positive";
    return {};
}

}  // namespace engine
