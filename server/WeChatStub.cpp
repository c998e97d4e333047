/*
 * Plays the login side of the WeChat web API with tokens kept in two database tables. AccessToken
 * turns a login code into an access and a refresh token, RefreshToken trades the latter for a new
 * access token, and UserInfo finds the code behind an access token and builds the profile from it.
 * The code is the whole identity: the ids and the nickname are computed from it and not stored.
 * Failures come back as ordinary JSON values, not as exceptions.
 */
#include "server/WeChatStub.h"

#include "server/SecureRandom.h"

#include <optional>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kMaxCodeLength = 64;

Json Error(int code, const char* message) { return Json{{"errcode", code}, {"errmsg", message}}; }

// Codes become account keys and reply texts: letters, digits, '_', '-', '.'.
bool IsValidCode(const std::string& code) {
    // The length check bounds what is later stored and echoed back in the ids and the nickname.
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (char ch : code) {
        // Explicit ranges keep the test independent of the locale, which isalnum would follow.
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '-' || ch == '.';
        if (!ok) return false;
    }
    return true;
}

// Returns the error to send, or nothing when the request may go on. An empty setting switches its
// check off, and the app id is tested before the secret.
std::optional<Json> CheckApp(const ServerSettings& settings, const FormFields& query, bool withSecret) {
    if (!settings.wechatAppId.empty() && query.Text("appid").value_or("") != settings.wechatAppId) {
        return Error(40013, "invalid appid");
    }
    if (withSecret && !settings.wechatSecret.empty() &&
        query.Text("secret").value_or("") != settings.wechatSecret) {
        return Error(40125, "invalid appsecret");
    }
    return std::nullopt;
}

// A fixed function of the code, so a repeated login reaches the same account: code p1 gives
// o_test_p1 each time. UserInfo relies on this to check the openid.
std::string OpenId(const std::string& code) { return "o_test_" + code; }
std::string UnionId(const std::string& code) { return "u_test_" + code; }

// Stores only the token's hash, so the returned string is the one place the token itself exists.
// The table name is joined into the SQL because a bound parameter cannot stand for a table; pass
// only fixed names, never request text.
std::string NewToken(Database& db, const char* table, const std::string& code, std::int64_t now) {
    const std::string token = RandomHex(16);
    db.Prepare(std::string("INSERT INTO ") + table + " (token_hash, code, created_at) VALUES (?, ?, ?)")
        .Bind(Sha256Hex(token), code, now)
        .Run();
    return token;
}

// Hashes the given token the way NewToken did, since the table holds nothing else to compare. An
// empty or unknown token gives no code.
std::optional<std::string> CodeOf(Database& db, const char* table, const std::string& token) {
    if (token.empty()) return std::nullopt;
    Statement q = db.Prepare(std::string("SELECT code FROM ") + table + " WHERE token_hash = ?");
    q.Bind(Sha256Hex(token));
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
}

// A success carries no errcode and no errmsg: the client takes "ok" as a failure.
Json Grant(const std::string& code, const std::string& accessToken, const std::string& refreshToken) {
    return Json{{"access_token", accessToken}, {"expires_in", 7200},          {"refresh_token", refreshToken},
                {"openid", OpenId(code)},      {"scope", "snsapi_userinfo"}, {"unionid", UnionId(code)}};
}

}  // namespace

Json WeChatStub::AccessToken(Database& db, const ServerSettings& settings, const FormFields& query,
                             std::int64_t now) {
    if (std::optional<Json> refused = CheckApp(settings, query, true)) return *refused;
    const std::string code = query.Text("code").value_or("");
    // A wrong grant type and a bad code share one error. The code is validated before any token is
    // stored, so the codes in the tables already have the allowed form.
    if (query.Text("grant_type").value_or("") != "authorization_code" || !IsValidCode(code)) {
        return Error(40029, "invalid code");
    }
    // Two separate tables keep the kinds apart: a refresh token is not found when offered as an
    // access token, nor the other way round.
    const std::string access = NewToken(db, "wechat_access", code, now);
    const std::string refresh = NewToken(db, "wechat_refresh", code, now);
    return Grant(code, access, refresh);
}

Json WeChatStub::RefreshToken(Database& db, const ServerSettings& settings, const FormFields& query,
                              std::int64_t now) {
    // No secret is asked for here; the refresh token itself shows which login is meant.
    if (std::optional<Json> refused = CheckApp(settings, query, false)) return *refused;
    const std::string refresh = query.Text("refresh_token").value_or("");
    const std::optional<std::string> code = CodeOf(db, "wechat_refresh", refresh);
    // The dereference of code further down relies on this check having ruled out an unknown token.
    if (query.Text("grant_type").value_or("") != "refresh_token" || !code) {
        return Error(40030, "invalid refresh_token");
    }
    // Only the access token is new. The refresh token goes back as it came and stays usable, and
    // earlier access tokens keep their rows.
    return Grant(*code, NewToken(db, "wechat_access", *code, now), refresh);
}

Json WeChatStub::UserInfo(Database& db, const FormFields& query) {
    const std::optional<std::string> code = CodeOf(db, "wechat_access", query.Text("access_token").value_or(""));
    if (!code) return Error(40001, "invalid credential");
    // The openid must belong to the token's own code, so a token cannot be used to ask about
    // another account.
    if (query.Text("openid").value_or("") != OpenId(*code)) return Error(40003, "invalid openid");
    return Json{{"openid", OpenId(*code)}, {"unionid", UnionId(*code)}, {"nickname", "测试" + *code},
                {"sex", 0},                {"language", ""},            {"province", ""},
                {"city", ""},              {"country", ""},             {"headimgurl", ""}};
}

}  // namespace server
