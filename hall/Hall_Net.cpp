/*
 * Copies the player's JSON object into the record key by key, mostly straight into the member of
 * the same name; the island gifts and the avatar pass through temporaries because their members
 * have another shape.
 */
#include "hall/Hall_Net.h"

#include "foundation/NumberMgr.h"

namespace Hall_Net {

void Get_User_Data::ReadJson(const engine::json::Json& j) {
    using engine::json::Field;
    Field(j, "health", health);
    Field(j, "games", games);
    Field(j, "levels", levels);

    // Island numbers travel as decimal object keys; a key that is not a
    // number names no island and is skipped.
    std::map<std::string, int> gifts;
    if (Field(j, "big_level", gifts)) {
        // Old entries are dropped only once a new map was read, so a reply without one leaves
        // big_level alone. For example {"3": 1, "x": 2} ends as the single entry 3 to 1.
        big_level.clear();
        for (const auto& [key, state] : gifts) {
            int island = 0;
            if (NumberMgr::TryParseInt(key, island)) big_level[island] = state;
        }
    }

    Field(j, "id", id);
    Field(j, "usr_name", usr_name);
    Field(j, "uid", uid);
    std::string avatar;
    // The optional is assigned only when the field was read, so a missing avatar stays distinct
    // from an empty one.
    if (Field(j, "usr_avatar", avatar)) usr_avatar = avatar;
    Field(j, "wx_avatar", wx_avatar);
    Field(j, "usr_sex", usr_sex);
    Field(j, "usr_login_num", usr_login_num);
    Field(j, "usr_time", usr_time);
    Field(j, "usr_login_time", usr_login_time);
    Field(j, "usr_login_ip", usr_login_ip);
    Field(j, "usr_wxopenid", usr_wxopenid);
    Field(j, "diamond", diamond);
    Field(j, "coin", coin);
    Field(j, "region", region);
    Field(j, "roles_buy", roles_buy);
    Field(j, "level_desc", level_desc);
    Field(j, "usr_rank", usr_rank);
    Field(j, "is_bind_apple", is_bind_apple);
    Field(j, "platform", platform);
    Field(j, "email_no_read", email_no_read);
}

}  // namespace Hall_Net
