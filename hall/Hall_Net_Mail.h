/*
 * Describes mailbox replies as plain records that fill themselves from JSON, nested ones included,
 * and wraps them in the shared reply envelope. A list row's id asks for that mail's details, and
 * the details' email_id then serves the claim. One reward record serves both a single gift and the
 * total over all mails.
 */
#pragma once
// The mailbox's replies: the list, one mail's details and the sum of all
// gifts still to claim.

#include "foundation/Reply.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hall_Net {

struct Mail_Data {
    int id = 0;  // for the details request
    std::string content;
    std::string title;
    // Kept in 64 bits, as are the times in the details, because Unix seconds outgrow a signed
    // 32-bit int in 2038.
    int64_t created_at = 0;  // Unix seconds
    int user_id = 0;
    // Reading and claiming are tracked apart: a mail that was opened but whose gift still waits
    // has state 1 and receive_state 0.
    int state = 0;          // 0 unread, 1 read
    int receive_state = 0;  // 1 gift claimed
    int has_gift = 0;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "id", id);
        Field(j, "content", content);
        Field(j, "title", title);
        Field(j, "created_at", created_at);
        Field(j, "user_id", user_id);
        Field(j, "state", state);
        Field(j, "receive_state", receive_state);
        Field(j, "has_gift", has_gift);
    }
};

// The server puts the rows under a "list" key inside the payload, so this wrapper is needed;
// Get_Rank_Level, by contrast, takes its vector as the payload itself.
struct Mail_List {
    std::vector<Mail_Data> list;

    void ReadJson(const engine::json::Json& j) { engine::json::Field(j, "list", list); }
};

struct Mail_Reward_Item {
    int id = 0;
    int number = 0;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "id", id);
        engine::json::Field(j, "number", number);
    }
};

// One mail's gift, or the sum of all claimable ones.
struct Mail_Reward_Contents {
    // The amounts start at zero, so a gift of {"coin": 50} gives coin 50, zero for the other
    // amounts and an empty item list.
    int diamond = 0;
    int coin = 0;
    int health = 0;
    int tiaozhanquan = 0;
    std::vector<Mail_Reward_Item> item;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "diamond", diamond);
        Field(j, "coin", coin);
        Field(j, "health", health);
        Field(j, "tiaozhanquan", tiaozhanquan);
        Field(j, "item", item);
    }
};
using All_Mail_Reward = Mail_Reward_Contents;

struct Mail_Details {
    int id = 0;
    int user_id = 0;
    // Separate from id above; sending id in its place would name the wrong thing in a claim.
    int email_id = 0;  // for the claim
    int sys_id = 0;
    int state = 0;
    int receive_state = 0;
    int64_t send_time = 0;
    int64_t read_time = 0;
    Mail_Reward_Contents reward_contents;
    std::string title;
    std::string image_url;  // empty: no picture
    std::string content;
    int has_gift = 0;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "id", id);
        Field(j, "user_id", user_id);
        Field(j, "email_id", email_id);
        Field(j, "sys_id", sys_id);
        Field(j, "state", state);
        Field(j, "receive_state", receive_state);
        Field(j, "send_time", send_time);
        Field(j, "read_time", read_time);
        // The gift is an object of its own, read through Mail_Reward_Contents::ReadJson, so a new
        // kind of reward is added there and reaches the claim-all total as well.
        Field(j, "reward_contents", reward_contents);
        Field(j, "title", title);
        Field(j, "image_url", image_url);
        Field(j, "content", content);
        Field(j, "has_gift", has_gift);
    }
};

using Get_Mail_Data = Reply<Mail_List>;
using Get_Mail_Details = Reply<Mail_Details>;
using Get_All_Mail_Reward = Reply<All_Mail_Reward>;

}  // namespace Hall_Net
