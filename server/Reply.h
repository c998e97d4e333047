#pragma once
// What a route throws to refuse: the dispatcher rolls the request's
// transaction back, so a refusal never leaves a change behind.

#include <stdexcept>
#include <string>

namespace server {

// Code 0 with a player-facing text.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& message) : std::runtime_error(message) {}
};

// Code -1: empty, unknown or revoked token.
class LoginInvalid : public std::runtime_error {
public:
    LoginInvalid() : std::runtime_error("登录已失效,请重新登录") {}
};

inline const char* const kBadParameter = "参数错误";

}  // namespace server
