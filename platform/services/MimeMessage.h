#pragma once
// Turns a MailMessage into the RFC 5322 text that goes on the wire or into an
// .eml file. No field can add header lines: the subject is stripped of line
// breaks and sent as RFC 2047 encoded words, the body is Base64, and
// addresses with anything but plain address characters are refused.

#include "platform/services/MailMessage.h"

#include <ctime>
#include <string>
#include <string_view>

namespace engine {

bool IsValidMailAddress(std::string_view address);

// "=?UTF-8?B?...?=" words of at most 75 characters, split between
// characters, joined by folding whitespace. Control characters (CR, LF, ...)
// become spaces first.
std::string EncodeHeaderText(std::string_view utf8);

// "Thu, 26 Dec 2024 06:28:00 +0000"
std::string FormatMailDate(std::time_t time);

// Both addresses must be valid (IsValidMailAddress); messageId is the
// "<...>" form.
std::string BuildMimeMessage(const MailMessage& message, std::string_view date,
                             std::string_view messageId);

}  // namespace engine
