#pragma once
// Unguessable values (tokens, order numbers) from the system's secure source,
// and the hash under which tokens are kept, so the database holds no live token.

#include <string>
#include <string_view>

namespace server {

// 2 × bytes lowercase hex characters.
std::string RandomHex(size_t bytes);
// `count` decimal digits.
std::string RandomDigits(size_t count);
// Lowercase hex SHA-256.
std::string Sha256Hex(std::string_view text);

}  // namespace server
