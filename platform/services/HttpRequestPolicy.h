#pragma once
// The checks every request passes before it may leave: HTTPS anywhere, plain
// HTTP only to loopback or the configured test host, no other scheme, and
// headers that cannot smuggle extra lines onto the wire.

#include "platform/services/HttpConfig.h"
#include "platform/services/HttpRequest.h"

#include <string>
#include <string_view>

namespace engine {

bool IsLoopbackHost(std::string_view host);
// The host (lower case) of a plain-HTTP URL; empty for any other URL.
std::string PlainHttpHostOf(const std::string& url);

// Empty when the request may be sent; otherwise the reason it may not. The
// reason never quotes the URL, which may carry secrets.
std::string CheckRequestAllowed(const HttpRequest& request, const HttpConfig& config);

}  // namespace engine
