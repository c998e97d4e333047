#include "server/JsonText.h"

#include <fmt/format.h>

#include <iterator>

namespace server {

namespace {

void AppendJson(std::string& out, const nlohmann::ordered_json& value) {
    out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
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
    fmt::format_to(std::back_inserter(out_), "{}", value);
    return *this;
}

JsonObjectText& JsonObjectText::Field(std::string_view key, const std::string& value) {
    Key(key);
    AppendJson(out_, nlohmann::ordered_json(value));
    return *this;
}

JsonObjectText& JsonObjectText::Field(std::string_view key, const nlohmann::ordered_json& value) {
    Key(key);
    AppendJson(out_, value);
    return *this;
}

JsonObjectText& JsonObjectText::Printed(std::string_view key, std::string_view json) {
    Key(key);
    out_ += json;
    return *this;
}

void JsonObjectText::Close() { out_ += '}'; }

}  // namespace server
