#pragma once
// The match-3 game's reply records.

#include "platform/core/Json.h"

#include <string>
#include <vector>

namespace Eliminate_Net {

// One prop on sale; itype 1 is priced in gold, anything else in diamonds.
struct Eliminate_Prop_Data {
    int id = 0;
    std::string item_name;
    int game_id = 0;
    int price = 0;
    int itype = 0;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "id", id);
        engine::json::Field(j, "item_name", item_name);
        engine::json::Field(j, "game_id", game_id);
        engine::json::Field(j, "price", price);
        engine::json::Field(j, "itype", itype);
    }
};

struct Eliminate_Prop_List {
    std::vector<Eliminate_Prop_Data> items;
    void ReadJson(const engine::json::Json& j) { engine::json::Field(j, "items", items); }
};

// The catalogue of the last successful "/app/game/get_items"; outlives the scene.
inline std::vector<Eliminate_Prop_Data> PropList;

}  // namespace Eliminate_Net
