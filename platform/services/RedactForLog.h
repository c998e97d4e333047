#pragma once
// Masks secrets before a URL, query, form body, header or JSON text is
// logged: values of keys named like secret, token, password or Auth, and the
// password of a URL's user info.

#include <string>
#include <string_view>

namespace engine {

std::string RedactForLog(std::string_view text);

}  // namespace engine
