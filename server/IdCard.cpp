/*
 * Validates an identity number in stages: length and characters, check character, then birth date,
 * which must exist and not lie after the current local date. A failed stage returns nothing, and
 * later stages rely on the earlier ones having passed. A valid number yields its birth date and a
 * masked form.
 */
#include "server/IdCard.h"

#include "server/LocalTime.h"

#include <fmt/format.h>

#include <array>

namespace server {

namespace {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; the caller tests that first in the same
// condition.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

int Digits(std::string_view text) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::optional<IdCardInfo> CheckIdCard(std::string_view number, std::int64_t now) {
    if (number.size() != 18) return std::nullopt;
    for (size_t i = 0; i < 17; ++i) {
        if (number[i] < '0' || number[i] > '9') return std::nullopt;
    }
    const char last = number[17] == 'x' ? 'X' : number[17];
    if (!(last == 'X' || (last >= '0' && last <= '9'))) return std::nullopt;

    static constexpr std::array<int, 17> kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr std::string_view kCheckDigits = "10X98765432";
    int sum = 0;
    for (size_t i = 0; i < 17; ++i) sum += (number[i] - '0') * kWeights[i];
    // The weighted sum modulo 11 picks the expected character: a sum of 18 leaves 7, which
    // requires '5', and a remainder of 2 requires 'X'.
    if (kCheckDigits[static_cast<size_t>(sum % 11)] != last) return std::nullopt;

    const int year = Digits(number.substr(6, 4));
    const int month = Digits(number.substr(10, 2));
    const int day = Digits(number.substr(12, 2));
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    const std::string birthDate = fmt::format("{:04}-{:02}-{:02}", year, month, day);
    // Same-width ISO dates compare as text.
    if (birthDate > LocalDate(now)) return std::nullopt;

    IdCardInfo info;
    info.birthDate = birthDate;
    // The last character is added separately so that a lower-case x comes out as 'X'.
    info.masked = std::string(number.substr(0, 4)) + std::string(10, '*') + std::string(number.substr(14, 3)) + last;
    return info;
}

}  // namespace server
