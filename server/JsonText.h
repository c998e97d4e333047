#pragma once
// A JSON object printed field by field straight into text, for the one reply
// whose JSON tree costs more than its queries (the lobby record's 140 levels:
// building, printing and freeing the tree). Prints exactly what the tree
// would: no spaces, keys in the order given, strings escaped by the same
// printer (invalid UTF-8 replaced).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class JsonObjectText {
public:
    // Appends to `out`; the object is closed by Close().
    explicit JsonObjectText(std::string& out);

    // Keys are the program's own names: printed as they are.
    JsonObjectText& Field(std::string_view key, std::int64_t value);
    JsonObjectText& Field(std::string_view key, int value) { return Field(key, static_cast<std::int64_t>(value)); }
    JsonObjectText& Field(std::string_view key, const std::string& value);
    JsonObjectText& Field(std::string_view key, const char* value) { return Field(key, std::string(value)); }
    JsonObjectText& Field(std::string_view key, const nlohmann::ordered_json& value);
    // A value printed already (a nested list).
    JsonObjectText& Printed(std::string_view key, std::string_view json);
    void Close();

private:
    void Key(std::string_view key);

    std::string& out_;
    bool first_ = true;
};

}  // namespace server
