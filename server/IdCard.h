#pragma once
// Resident identity card numbers: 17 digits, then a digit or X, with the
// GB 11643 check digit and a plausible birth date.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct IdCardInfo {
    std::string birthDate;  // "YYYY-MM-DD"
    std::string masked;     // only the first and last four characters kept
};

// Nothing when the number is not valid on the given day.
std::optional<IdCardInfo> CheckIdCard(std::string_view number, std::int64_t now);

}  // namespace server
