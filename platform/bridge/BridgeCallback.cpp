/*
 * Turns callback records into JSON text and back, and sends that text as a message to a scene
 * object.
 */
#include "platform/bridge/BridgeCallback.h"

#include "platform/core/Json.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

namespace engine::bridge {

std::string CallbackJson(const BridgeCallback& callback) {
    // The ordered type keeps insertion order; plain json would sort the keys and put msg before
    // result.
    nlohmann::ordered_json j;
    j["FuncName"] = callback.funcName;
    j["result"] = callback.result;
    j["msg"] = callback.msg;
    return j.dump();
}

std::optional<BridgeCallback> ParseCallback(const std::string& json) {
    const auto parsed = engine::json::Parse(json);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto& j = *parsed;
    BridgeCallback out;
    // A key of the wrong type is treated like a missing one: the field keeps its default, so a
    // result of "true" in quotes reads as false.
    if (auto it = j.find("FuncName"); it != j.end() && it->is_string()) out.funcName = it->get<std::string>();
    if (auto it = j.find("result"); it != j.end() && it->is_boolean()) out.result = it->get<bool>();
    if (auto it = j.find("msg"); it != j.end() && it->is_string()) out.msg = it->get<std::string>();
    return out;
}

void SendCallback(const std::string& objectName, const std::string& method, const BridgeCallback& callback) {
    SendMessage(objectName, method, CallbackJson(callback));
}

}  // namespace engine::bridge
