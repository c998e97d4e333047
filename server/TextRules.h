#pragma once
// Checks on free text from requests: names, nicknames, ids. Everything stored
// or echoed in a JSON reply must be valid UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

bool IsValidUtf8(std::string_view text);
// Code points; the text must be valid UTF-8.
size_t CodePointCount(std::string_view text);
// UTF-16 units (a code point above U+FFFF counts two), as the client counts.
size_t Utf16Length(std::string_view text);
// The longest prefix of at most maxUnits UTF-16 units, cut between code points.
std::string TruncateUtf16(std::string_view text, size_t maxUnits);
// True when the text holds a control character (below U+0020 or DEL).
bool HasControlCharacter(std::string_view text);
// Trims ASCII white space and U+3000 (the ideographic space) at both ends.
std::string_view TrimText(std::string_view text);

}  // namespace server
