/*
 * Takes USER, or LOGNAME when USER is unset or empty, and filters it down to at most 32
 * characters.
 */
#include "platform/bridge/DesktopUser.h"

#include <cctype>
#include <cstdlib>

namespace engine::bridge {

std::string DesktopUserName() {
    const char* user = std::getenv("USER");
    if (!user || !*user) user = std::getenv("LOGNAME");
    std::string name;
    for (const char* p = user ? user : ""; *p && name.size() < 32; ++p) {
        // isalnum needs an unsigned char value; a negative char would be undefined behavior.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || c == '-' || c == '_') name += char(c);
    }
    return name.empty() ? "player" : name;
}

}  // namespace engine::bridge
