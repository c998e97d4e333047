#pragma once
// One HTTP request as the routes see it (read whole, before any route runs)
// and the reply they give back.

#include <functional>
#include <map>
#include <string>

namespace server {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target up to "?"
    std::string query;   // after "?", still encoded
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    // Empty when absent; the name in any case.
    std::string Header(const std::string& name) const;
};

struct HttpReply {
    int status = 200;
    std::string contentType;
    std::string body;
};

// Called once per request, from any thread.
using HttpResponder = std::function<void(HttpReply)>;
using HttpHandler = std::function<void(HttpRequest, HttpResponder)>;

}  // namespace server
