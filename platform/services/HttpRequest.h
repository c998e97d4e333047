#pragma once
// One HTTP request as the client and its transports see it: plain data.

#include "platform/services/HttpForm.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

std::string_view MethodName(HttpMethod method);

struct HttpHeader {
    std::string name;
    std::string value;  // may be empty: the header is still sent
};

struct HttpRequest {
    // No request waits forever unless the caller says how long it may take.
    static constexpr double kDefaultTimeoutSeconds = 60.0;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;         // sent with POST
    std::string contentType;  // of the body
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // Non-empty: the reply body goes straight into this file (replaced only
    // when the download succeeds) instead of memory.
    std::string downloadPath;
    // Non-zero: a reply body kept in memory may not be larger than this
    // (below the client's own cap); a larger one fails the request.
    size_t maxBodyBytes = 0;

    // GET with the query values appended to the URL.
    static HttpRequest Get(std::string url, const HttpForm& query = {});
    // Form-encoded POST.
    static HttpRequest PostForm(std::string url, const HttpForm& form);

    HttpRequest& WithHeader(std::string name, std::string value);
    HttpRequest& WithTimeout(double seconds);
    HttpRequest& DownloadTo(std::string path);
    HttpRequest& WithMaxBody(size_t bytes);

    // Case-insensitive, as HTTP header names are; null when absent.
    const std::string* FindHeader(std::string_view name) const;
};

}  // namespace engine
