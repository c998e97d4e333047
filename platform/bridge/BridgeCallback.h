#pragma once
// The record every native bridge answers with, {"FuncName", "result", "msg"},
// and its delivery as a message to a named scene object at the next frame.

#include <optional>
#include <string>

namespace engine::bridge {

struct BridgeCallback {
    std::string funcName;
    bool result = false;
    std::string msg;
};

// Exactly the three keys, in this order.
std::string CallbackJson(const BridgeCallback& callback);
// nullopt when the text is not a JSON object; missing keys read as empty.
std::optional<BridgeCallback> ParseCallback(const std::string& json);

// Queues objectName.method(json) on the current world, as the native side does.
void SendCallback(const std::string& objectName, const std::string& method, const BridgeCallback& callback);

}  // namespace engine::bridge
