#pragma once
// The envelope of every game-server reply: `code` 1 is success, 0 a refusal
// whose `msg` is for the player, -1 an expired login, -200 a failure the
// client made up itself; anything else is an error. Other keys (the
// endpoint's `data`) are ignored here.

#include "platform/core/Json.h"

#include <string>

namespace Hall_Net {

struct Fail_And_Success {
    int code = 0;  // a reply without a code reads as a refusal
    std::string msg;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "code", code);
        engine::json::Field(j, "msg", msg);
    }
};

}  // namespace Hall_Net
