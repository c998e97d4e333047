#pragma once
// Loopback stand-in for the WeChat web API: a login code is a test identity
// with a stable openid and unionid. Replies are plain JSON objects with
// `errcode`/`errmsg` on failure, as the real API answers.

#include "server/Database.h"
#include "server/FormFields.h"
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace server {

class WeChatStub {
public:
    static nlohmann::ordered_json AccessToken(Database& db, const ServerSettings& settings, const FormFields& query,
                                              std::int64_t now);
    static nlohmann::ordered_json RefreshToken(Database& db, const ServerSettings& settings,
                                               const FormFields& query, std::int64_t now);
    static nlohmann::ordered_json UserInfo(Database& db, const FormFields& query);
};

}  // namespace server
