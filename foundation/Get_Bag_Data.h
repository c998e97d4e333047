#pragma once
// The player's items of "/app/game/get_my_items", read by the bag and by the
// match-3 prop bar.

#include "foundation/Reply.h"

#include <string>
#include <vector>

namespace Hall_Net {

struct Bag_Game_Item {
    int item_id = 0;  // prop id of the prop table
    int game_id = 0;
    int item_number = 0;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "item_id", item_id);
        Field(j, "game_id", game_id);
        Field(j, "item_number", item_number);
    }
};

struct Bag_System_Item {
    int item_number = 0;
    std::string item_key;  // key of the prop table's system rows
    std::string item_name;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "item_number", item_number);
        Field(j, "item_key", item_key);
        Field(j, "item_name", item_name);
    }
};

struct Bag_Data {
    std::vector<Bag_Game_Item> game_items;
    std::vector<Bag_System_Item> system_items;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "game_items", game_items);
        engine::json::Field(j, "system_items", system_items);
    }
};

using Get_Bag_Data = Reply<Bag_Data>;

}  // namespace Hall_Net
