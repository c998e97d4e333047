/*
 * Plain records for JSON replies, plus one template that turns reply text into a record. ReadReply
 * parses the text and calls the record's ReadJson, which hands each key and its member to Field; a
 * nested record goes to Field just like a number or string. The reply records share an envelope of
 * code, msg and data, and only the type of data differs. UIManager takes code 1 as success and
 * reads data only then.
 */
#pragma once
// Reply records of the link-up and tile-stack games' own requests.

#include "platform/core/Json.h"

#include <map>
#include <string>
#include <vector>

namespace SpeedLinkup_Net {

using engine::json::Field;
using engine::json::Json;

struct Resesponse {
    int code = 0;
    std::string msg;
    std::map<std::string, std::string> data;
    void ReadJson(const Json& j) {
        Field(j, "code", code);
        Field(j, "msg", msg);
        Field(j, "data", data);
    }
};

// Under DiamondRes, UIManager stores this number as the revive price.
struct DiamondData {
    int number = 0;
    void ReadJson(const Json& j) { Field(j, "number", number); }
};

struct DiamondRes {
    int code = 0;
    std::string msg;
    DiamondData data;
    void ReadJson(const Json& j) {
        Field(j, "code", code);
        Field(j, "msg", msg);
        Field(j, "data", data);
    }
};

struct Game_Prop_Data {
    int id = 0;
    std::string item_name;
    int game_id = 0;
    int price = 0;
    int itype = 0;
    void ReadJson(const Json& j) {
        Field(j, "id", id);
        Field(j, "item_name", item_name);
        Field(j, "game_id", game_id);
        Field(j, "price", price);
        Field(j, "itype", itype);
    }
};

struct Prop_Data {
    std::vector<Game_Prop_Data> items;
    void ReadJson(const Json& j) { Field(j, "items", items); }
};

// The list sits one level below data: {"code":1,"data":{"items":[{"id":3,"price":20}]}} gives
// data.items[0].price 20.
struct Linkup_Prop {
    int code = 0;
    std::string msg;
    Prop_Data data;
    void ReadJson(const Json& j) {
        Field(j, "code", code);
        Field(j, "msg", msg);
        Field(j, "data", data);
    }
};

// The lose panel reads just diamond from here, to compare it with the revive price.
struct ProductData {
    int health = 0;
    int diamond = 0;
    int coin = 0;
    void ReadJson(const Json& j) {
        Field(j, "health", health);
        Field(j, "diamond", diamond);
        Field(j, "coin", coin);
    }
};

struct SelfProductData {
    int code = 0;
    std::string msg;
    ProductData data;
    void ReadJson(const Json& j) {
        Field(j, "code", code);
        Field(j, "msg", msg);
        Field(j, "data", data);
    }
};

// UIManager hands title, summary and target_url on to the WeChat share; image_url is not used
// there.
struct WechatData {
    std::string title, summary, target_url, image_url;
    void ReadJson(const Json& j) {
        Field(j, "title", title);
        Field(j, "summary", summary);
        Field(j, "target_url", target_url);
        Field(j, "image_url", image_url);
    }
};

struct ShareContent {
    WechatData wechat;
    void ReadJson(const Json& j) { Field(j, "wechat", wechat); }
};

struct ShareData {
    int code = 0;
    std::string msg;
    ShareContent data;
    void ReadJson(const Json& j) {
        Field(j, "code", code);
        Field(j, "msg", msg);
        Field(j, "data", data);
    }
};

struct Game_items {
    int item_id = 0;
    int game_id = 0;
    int item_number = 0;
    int price = 0;
    void ReadJson(const Json& j) {
        Field(j, "item_id", item_id);
        Field(j, "game_id", game_id);
        Field(j, "item_number", item_number);
        Field(j, "price", price);
    }
};

struct GameItemsData {
    std::vector<Game_items> game_items;
    void ReadJson(const Json& j) { Field(j, "game_items", game_items); }
};

struct MyGameItemsRes {
    int code = 0;
    std::string msg;
    GameItemsData data;
    void ReadJson(const Json& j) {
        Field(j, "code", code);
        Field(j, "msg", msg);
        Field(j, "data", data);
    }
};

// Reads a reply into `T`; a reply that is not JSON reads as code 0.
template <typename T>
T ReadReply(const std::string& text) {
    // Value-initialised, so a reply that fails below still returns a complete record with its
    // default values.
    T record{};
    // An array or a bare number is valid JSON but has no keys to look up, so it is skipped as well
    // and fails a caller's code == 1 test.
    if (auto parsed = engine::json::Parse(text); parsed && parsed->is_object()) record.ReadJson(*parsed);
    return record;
}

}  // namespace SpeedLinkup_Net
