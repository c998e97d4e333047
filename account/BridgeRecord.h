#pragma once
// Reads what a native bridge answers, {"FuncName": ..., "result": ...,
// "msg": ...}, into one of the bridge record types (they share the layout
// but are separate types, one per channel). A text that is not a JSON object,
// or one without a text "FuncName", gives nothing: the bridges then stop.

#include "platform/core/Json.h"

#include <optional>
#include <string>

namespace Quon::Kesh {

template <typename Record>
std::optional<Record> ReadBridgeRecord(const std::string& data) {
    const auto read = engine::json::Parse(data);
    if (!read || !read->is_object()) return std::nullopt;
    const nlohmann::json& parsed = *read;
    const auto funcName = parsed.find("FuncName");
    if (funcName == parsed.end() || !funcName->is_string()) return std::nullopt;
    Record record;
    record.FuncName = funcName->get<std::string>();
    if (const auto result = parsed.find("result"); result != parsed.end() && result->is_boolean()) {
        record.result = result->get<bool>();
    }
    if (const auto msg = parsed.find("msg"); msg != parsed.end() && msg->is_string()) {
        record.msg = msg->get<std::string>();
    }
    return record;
}

}  // namespace Quon::Kesh
