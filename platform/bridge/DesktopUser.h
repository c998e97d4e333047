#pragma once
// The desktop user's name, the seed of the stand-ins' identities (login
// codes, user ids). Only letters, digits, '-' and '_' are kept, so that it is
// safe in any URL or file name; "player" when nothing is left.

#include <string>

namespace engine::bridge {

std::string DesktopUserName();

}  // namespace engine::bridge
