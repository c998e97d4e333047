/*
 * Applies four regular expressions in turn, each to the result of the one before, and replaces the
 * matched value with ***. The rules are built on first use and then reused.
 */
#include "platform/services/RedactForLog.h"

#include <regex>

namespace engine {

namespace {

// "secret", "app_secret", "access_token", "refresh_token", "token",
// "password", "Auth", "Authorization", in any case.
const std::string kSecretKey =
    R"((?:[A-Za-z0-9_\-]*(?:secret|token|password|passwd)|auth|authorization))";

constexpr auto kFlags = std::regex::ECMAScript | std::regex::icase;

struct Rule {
    std::regex pattern;
    const char* replacement;
};

const Rule& JsonRule() {
    // The value pattern steps over escaped quotes, so "token": "a\"b" becomes "token": "***".
    static const Rule rule{std::regex("\"(" + kSecretKey + R"re()"(\s*:\s*)"(?:[^"\\]|\\.)*")re", kFlags),
                           "\"$1\"$2\"***\""};
    return rule;
}

const Rule& PairRule() {
    static const Rule rule{
        std::regex("(^|[^A-Za-z0-9_\\-])(" + kSecretKey + ")=([^&#\\s\"']+)", kFlags), "$1$2=***"};
    return rule;
}

const Rule& HeaderRule() {
    // The value runs on past spaces, so Authorization: Bearer abc becomes Authorization: ***.
    static const Rule rule{
        std::regex("(^|[^A-Za-z0-9_\\-\"])(" + kSecretKey + ")([ \\t]*:[ \\t]*)([^\\r\\n,;}&]+)",
                   kFlags),
        "$1$2$3***"};
    return rule;
}

const Rule& UserInfoRule() {
    // The text ://me:pw@host becomes ://me:***@host, keeping the user name.
    static const Rule rule{std::regex(R"((://[^/\s:@]*):([^@/\s]+)@)", kFlags), "$1:***@"};
    return rule;
}

}  // namespace

std::string RedactForLog(std::string_view text) {
    std::string out(text);
    for (const Rule* rule : {&JsonRule(), &UserInfoRule(), &PairRule(), &HeaderRule()}) {
        out = std::regex_replace(out, rule->pattern, rule->replacement);
    }
    return out;
}

}  // namespace engine
