/*
 * Holds the store reply as plain rows, one list per kind of ware. Hall_Store_Data::ReadJson takes
 * the five lists from the reply's data, and each row type names its own keys in its own ReadJson.
 * Goods and gifts share one row type made of text, while the coin, health and challenge rows carry
 * numbers.
 */
#pragma once
// The goods list of "/app/game/goods", read by the diamond store, the hall's
// store menu and the match-3 prop shop.

#include "foundation/Reply.h"

#include <string>
#include <vector>

namespace Hall_Net {

// Every field travels as text.
struct Store_Gifts_Data {
    std::string goods_id;
    std::string goods_name;
    std::string price;
    std::string state;
    // The amounts here are text too, so a reader must convert them before counting or comparing,
    // unlike the int amounts of the rows below.
    std::string diamond_number;
    std::string coin_number;
    std::string health_number;
    std::string groupbuy_id;
    std::string upper_limit;
    std::string limit_type;
    std::string desc;
    std::string apple_id;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "goods_id", goods_id);
        Field(j, "goods_name", goods_name);
        Field(j, "price", price);
        Field(j, "state", state);
        Field(j, "diamond_number", diamond_number);
        Field(j, "coin_number", coin_number);
        Field(j, "health_number", health_number);
        Field(j, "groupbuy_id", groupbuy_id);
        Field(j, "upper_limit", upper_limit);
        Field(j, "limit_type", limit_type);
        Field(j, "desc", desc);
        Field(j, "apple_id", apple_id);
    }
};

// One offer: `coin` is the gold received for `diamond` diamonds.
struct Store_Coin_Data {
    int coin = 0;
    int diamond = 0;  // price

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "coin", coin);
        engine::json::Field(j, "diamond", diamond);
    }
};

struct Store_Health_Data {
    // Belongs to this one offer, so two health rows can have different limits.
    int limit = 0;  // purchases left
    int diamond = 0;
    int health = 0;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "limit", limit);
        engine::json::Field(j, "diamond", diamond);
        engine::json::Field(j, "health", health);
    }
};

struct Store_Challenge_Data {
    int number = 0;  // coupons received
    int diamond = 0;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "number", number);
        engine::json::Field(j, "diamond", diamond);
    }
};

// A row doesn't record which list it came from, so code that mixes goods and gifts has to remember
// that itself.
struct Hall_Store_Data {
    std::vector<Store_Gifts_Data> goods;
    std::vector<Store_Gifts_Data> gifts;
    std::vector<Store_Coin_Data> coins;
    std::vector<Store_Health_Data> health;
    std::vector<Store_Challenge_Data> tiaozhanquan;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "goods", goods);
        Field(j, "gifts", gifts);
        Field(j, "coins", coins);
        Field(j, "health", health);
        // The key must keep this spelling to match the reply; the member can be renamed freely.
        Field(j, "tiaozhanquan", tiaozhanquan);
    }
};

using Get_Hall_Store = Reply<Hall_Store_Data>;

}  // namespace Hall_Net
