#pragma once
// The share contents of "/app/app/get_share_contents". The hall shares
// `share_url`, the games share `target_url`.

#include "foundation/Reply.h"

#include <string>

namespace Hall_Net {

struct Wechat_Share_Reward {
    int type = 0;   // 0 hearts, 1 gold, 2 diamonds: the index of the reward icon
    int value = 0;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "type", type);
        engine::json::Field(j, "value", value);
    }
};

struct Wechat_Share_Link {
    std::string title;
    std::string summary;
    std::string target_url;
    std::string image_url;
    std::string share_url;
    Wechat_Share_Reward reward;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "title", title);
        Field(j, "summary", summary);
        Field(j, "target_url", target_url);
        Field(j, "image_url", image_url);
        Field(j, "share_url", share_url);
        Field(j, "reward", reward);
    }
};

struct All_Share_Link {
    Wechat_Share_Link wechat;

    void ReadJson(const engine::json::Json& j) { engine::json::Field(j, "wechat", wechat); }
};

using Get_Share_Link = Reply<All_Share_Link>;

}  // namespace Hall_Net
