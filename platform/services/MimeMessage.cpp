/*
 * Builds the whole mail text in memory, CRLF line ends included: headers first, an empty line,
 * then the body as wrapped Base64. Subject text is cleaned and cut into encoded words, date and id
 * are only cleaned, and the addresses go in as they are, so callers must have passed them through
 * IsValidMailAddress first. The functions keep no state between calls.
 */
#include "platform/services/MimeMessage.h"

#include "platform/services/Crypto.h"

#include <fmt/format.h>

#include <array>

namespace engine {

namespace {

constexpr size_t kMaxWordBytes = 45;     // 60 Base64 characters, a 72-character word
constexpr size_t kBodyLineLength = 76;   // RFC 2045 limit for Base64 lines
constexpr size_t kMaxAddressLength = 254;

bool IsAddressChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    return std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(static_cast<char>(c)) != std::string_view::npos;
}

// UTF-8 continuation bytes have the bit form 10xxxxxx; a cut just before one would split a
// character.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string WithoutControlCharacters(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return out;
}

// Every line gets its own CRLF, the last one too: 80 characters at width 76 give lines of 76 and
// 4. Empty text gives no lines.
std::string WrapLines(std::string_view text, size_t width) {
    std::string out;
    for (size_t at = 0; at < text.size(); at += width) {
        out.append(text.substr(at, width));
        out += "\r\n";
    }
    return out;
}

}  // namespace

bool IsValidMailAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddressLength) return false;
    const size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
    // A second @ is refused here, since IsAddressChar lets the character through.
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    for (const char c : address) {
        if (!IsAddressChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string EncodeHeaderText(std::string_view utf8) {
    const std::string clean = WithoutControlCharacters(utf8);
    std::string_view rest(clean);
    std::string out;
    while (!rest.empty()) {
        // The cut moves back until the next word would begin on a lead byte. With a three-byte
        // character starting at byte 44, byte 45 is a continuation, so take drops from 45 to 44
        // and the character moves whole to the next word.
        size_t take = std::min(rest.size(), kMaxWordBytes);
        while (take < rest.size() && take > 0 && IsContinuationByte(rest[take])) --take;
        // Without this the loop would never advance on a long run of continuation bytes.
        if (take == 0) take = std::min(rest.size(), kMaxWordBytes);  // not UTF-8: split anyway
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Crypto::Base64Encode(rest.substr(0, take)) + "?=";
        rest.remove_prefix(take);
    }
    return out;
}

std::string FormatMailDate(std::time_t time) {
    // Fixed English names keep the date independent of the process locale.
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    gmtime_r(&time, &utc);
    return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} +0000", kDays[utc.tm_wday], utc.tm_mday,
                       kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::string BuildMimeMessage(const MailMessage& message, std::string_view date,
                             std::string_view messageId) {
    std::string out;
    out += fmt::format("Date: {}\r\n", WithoutControlCharacters(date));
    out += fmt::format("From: {}\r\n", message.from);
    out += fmt::format("To: {}\r\n", message.to);
    out += fmt::format("Message-ID: {}\r\n", WithoutControlCharacters(messageId));
    out += "Subject: " + EncodeHeaderText(message.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    out += WrapLines(Crypto::Base64Encode(message.body), kBodyLineLength);
    return out;
}

}  // namespace engine
