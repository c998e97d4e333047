/*
 * Appends a JSON object piece by piece to a string owned by the caller, which must outlive the
 * writer. The constructor writes the opening brace, each field goes through Key for its comma and
 * name, and Close must be called once after the last field.
 */
#include "server/JsonText.h"

#include <algorithm>
#include <charconv>

namespace server {

namespace {

void AppendJson(std::string& out, const nlohmann::ordered_json& value) {
    // Compact output with non-ASCII text left unescaped; the replace handler substitutes invalid
    // UTF-8, where the default one would throw.
    out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Printable ASCII but for the quote and the backslash prints as it is.
bool NeedsNoEscape(const std::string& text) {
    // Bytes of 0x80 and above fail this test whether char is signed or not, so non-ASCII text goes
    // to the full printer.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

}  // namespace

JsonObjectText::JsonObjectText(std::string& out) : out_(out) { out_ += '{'; }

void JsonObjectText::Key(std::string_view key) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key;
    out_ += "\":";
}

JsonObjectText& JsonObjectText::Field(std::string_view key, std::int64_t value) {
    Key(key);
    // The longest 64-bit value takes 20 characters, so the conversion cannot run out of room.
    char digits[24];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
    out_.append(digits, end.ptr);
    return *this;
}

JsonObjectText& JsonObjectText::Field(std::string_view key, const std::string& value) {
    Key(key);
    if (NeedsNoEscape(value)) {
        out_ += '"';
        out_ += value;
        out_ += '"';
    } else {
        AppendJson(out_, nlohmann::ordered_json(value));
    }
    return *this;
}

JsonObjectText& JsonObjectText::Field(std::string_view key, const nlohmann::ordered_json& value) {
    Key(key);
    AppendJson(out_, value);
    return *this;
}

JsonObjectText& JsonObjectText::Printed(std::string_view key, std::string_view json) {
    Key(key);
    // Appended unchecked, so the text must be one complete JSON value.
    out_ += json;
    return *this;
}

void JsonObjectText::Close() { out_ += '}'; }

}  // namespace server
