/*
 * Collects name and value pairs and joins them into one encoded string; repeated names are kept as
 * separate fields.
 */
#include "platform/services/HttpForm.h"

namespace engine {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // char may be signed: a byte such as 0xE9 would turn negative and index kHex out of range.
        // As unsigned it splits into 14 and 9, giving "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

HttpForm& HttpForm::Add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string HttpForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        // Even an empty first field has written its "=", so a non-empty out means a field came
        // before.
        if (!out.empty()) out += '&';
        out += PercentEncode(name);
        out += '=';
        out += PercentEncode(value);
    }
    return out;
}

}  // namespace engine
