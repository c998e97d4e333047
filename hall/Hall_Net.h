#pragma once
// The game server's replies that only the lobby reads, as plain records
// whose fields follow the server's JSON keys. The envelope, the reading and
// the records other subsystems read too are in foundation/.

#include "foundation/Game_Level_Data.h"
#include "foundation/Rank_Level_Data.h"
#include "foundation/Reply.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Hall_Net {

struct Game_Type_Data {
    int id = 0;
    std::string game_name;
    std::string game_key;
    int section = 0;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "id", id);
        Field(j, "game_name", game_name);
        Field(j, "game_key", game_key);
        Field(j, "section", section);
    }
};

// The player, as "/app/user/index" gives it.
struct Get_User_Data {
    int health = 0;
    std::vector<Game_Type_Data> games;
    std::vector<Game_Level_Data> levels;
    // Island number (1-based) to gift state: 0 not earned, 1 claimable, 2 received.
    std::map<int, int> big_level;
    int id = 0;
    std::string usr_name;
    std::string uid;
    std::optional<std::string> usr_avatar;  // "face:kit:hair:body"; absent in some replies
    std::string wx_avatar;
    int usr_sex = 0;
    int usr_login_num = 0;
    int usr_time = 0;
    int usr_login_time = 0;
    std::string usr_login_ip;
    std::string usr_wxopenid;
    int diamond = 0;
    int coin = 0;
    std::string region;
    std::string roles_buy;
    std::string level_desc;
    int usr_rank = 0;
    int is_bind_apple = 0;
    std::string platform;
    int email_no_read = 0;

    void ReadJson(const engine::json::Json& j);
};

struct User_Health_Data {
    int health = 0;
    int time_wait = 0;  // Unix seconds of the next heart; 0 = none pending

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "health", health);
        Field(j, "time_wait", time_wait);
    }
};

using Hall_Get_User = Reply<Get_User_Data>;
using Get_Rank_Level = Reply<std::vector<Rank_Level_Data>>;
using Get_User_Health = Reply<User_Health_Data>;

// The rename and registration reply; the user card and the level pages'
// marker read it.
struct Set_User_Data {
    std::string usr_name;
    std::optional<std::string> usr_avatar;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "usr_name", usr_name);
        std::string avatar;
        if (Field(j, "usr_avatar", avatar)) usr_avatar = avatar;
    }
};

struct Daily_Sign_Reward {
    int type = 0;  // 0 hearts, 1 gold, any other value diamonds
    int data = 0;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "type", type);
        engine::json::Field(j, "data", data);
    }
};

struct Daily_Sign_List {
    std::string date;
    int status = 0;    // 0 not signed
    int64_t day = 0;   // the day as Unix seconds
    Daily_Sign_Reward reward;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "date", date);
        Field(j, "status", status);
        Field(j, "day", day);
        Field(j, "reward", reward);
    }
};

// The sign-in week of "/app/user/get_signed" and "/app/user/sign_in".
struct Daily_Sign_Data {
    std::vector<Daily_Sign_List> days;
    int day_count = 0;  // days signed this week
    Daily_Sign_Reward full_rewards;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "days", days);
        Field(j, "day_count", day_count);
        Field(j, "full_rewards", full_rewards);
    }
};

using Get_Daily_Sign = Reply<Daily_Sign_Data>;

using Hall_Set_User = Reply<Set_User_Data>;

}  // namespace Hall_Net
