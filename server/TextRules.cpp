/*
 * Checks and measures text by walking it as UTF-8 code points. DecodeAt reads one code point,
 * ForEachCodePoint steps through the text with it, and the counting, cutting and checking
 * functions each pass a small callback to that walk. The walk ends quietly at the first malformed
 * byte and only IsValidUtf8 uses its result, so call that first or the others may cover just the
 * front of the text. TrimText works on the bytes directly.
 */
#include "server/TextRules.h"

#include <cstdint>

namespace server {

namespace {

// Decodes one code point at text[i]; returns its length or 0 when malformed.
size_t DecodeAt(std::string_view text, size_t i, std::uint32_t& codePoint) {
    // Plain char may be signed, and then bytes from 0x80 up would turn negative and fail the
    // comparisons and masks below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The mask keeps the lead byte's payload bits, and min is the smallest value that really
        // needs this length; it serves the overlong check at the end.
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this also keeps the loop below from
    // reading past the end.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits. For E4 BD A0 the lead gives 0x4, then 0x13D, then
        // 0x4F60.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// Returns false only for malformed text. A callback that returns false ends the walk early with
// true, and the rest of the text is then left unchecked.
template <typename Fn>
bool ForEachCodePoint(std::string_view text, Fn&& fn) {
    for (size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const size_t length = DecodeAt(text, i, cp);
        if (length == 0) return false;
        if (!fn(cp, i, length)) return true;
        i += length;
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    return ForEachCodePoint(text, [](std::uint32_t, size_t, size_t) { return true; });
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    // The comma expression counts first and then yields true, which keeps the walk going.
    ForEachCodePoint(text, [&](std::uint32_t, size_t, size_t) { return ++count, true; });
    return count;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    ForEachCodePoint(text, [&](std::uint32_t cp, size_t, size_t) { return units += cp > 0xFFFF ? 2 : 1, true; });
    return units;
}

// The end moves only after a whole code point has fitted. With room for 2 units, an 'a' followed
// by a code point above U+FFFF uses 1, then would use 3, so only the 'a' is kept.
std::string TruncateUtf16(std::string_view text, size_t maxUnits) {
    size_t units = 0;
    size_t end = 0;
    ForEachCodePoint(text, [&](std::uint32_t cp, size_t at, size_t length) {
        units += cp > 0xFFFF ? 2 : 1;
        if (units > maxUnits) return false;
        end = at + length;
        return true;
    });
    return std::string(text.substr(0, end));
}

bool HasControlCharacter(std::string_view text) {
    bool found = false;
    ForEachCodePoint(text, [&](std::uint32_t cp, size_t, size_t) {
        found = cp < 0x20 || cp == 0x7F;
        // Stops at the first hit, so a later harmless character cannot reset found.
        return !found;
    });
    return found;
}

// Returns a view into the caller's text, which must outlive it.
std::string_view TrimText(std::string_view text) {
    constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    const auto isAsciiSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    // Both kinds of space are tried on every round, so mixed runs are removed in full.
    while (true) {
        if (!text.empty() && isAsciiSpace(text.front())) {
            text.remove_prefix(1);
        } else if (text.substr(0, 3) == kIdeographicSpace) {
            text.remove_prefix(3);
        } else {
            break;
        }
    }
    // The size check matters at this end: substr(0, 3) simply comes out shorter on short text,
    // while size() - 3 would wrap around.
    while (true) {
        if (!text.empty() && isAsciiSpace(text.back())) {
            text.remove_suffix(1);
        } else if (text.size() >= 3 && text.substr(text.size() - 3) == kIdeographicSpace) {
            text.remove_suffix(3);
        } else {
            break;
        }
    }
    return text;
}

}  // namespace server
