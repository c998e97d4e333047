/*
 * Builds requests as plain values: Get and PostForm make one, and the chained setters adjust it in
 * place and return it. Nothing is checked or sent here.
 */
#include "platform/services/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view MethodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

HttpRequest HttpRequest::Get(std::string url, const HttpForm& query) {
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = std::move(url);
    if (!query.Empty()) {
        // A URL that already has a query is extended: "/a" with x=1 becomes "/a?x=1", and "/a?b=2"
        // becomes "/a?b=2&x=1".
        request.url += request.url.find('?') == std::string::npos ? '?' : '&';
        request.url += query.Encode();
    }
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, const HttpForm& form) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = form.Encode();
    request.contentType = "application/x-www-form-urlencoded";
    return request;
}

HttpRequest& HttpRequest::WithHeader(std::string name, std::string value) {
    // Appends without replacing, so a repeated name is kept twice and FindHeader returns the
    // first.
    headers.push_back({std::move(name), std::move(value)});
    return *this;
}

HttpRequest& HttpRequest::WithMaxBody(size_t bytes) {
    maxBodyBytes = bytes;
    return *this;
}

HttpRequest& HttpRequest::WithTimeout(double seconds) {
    timeoutSeconds = seconds;
    return *this;
}

HttpRequest& HttpRequest::DownloadTo(std::string path) {
    downloadPath = std::move(path);
    return *this;
}

// The pointer leads into headers, so adding a header afterwards may leave it dangling.
const std::string* HttpRequest::FindHeader(std::string_view name) const {
    for (const HttpHeader& header : headers) {
        if (EqualsIgnoreCase(header.name, name)) return &header.value;
    }
    return nullptr;
}

}  // namespace engine
