#pragma once
// A player's mail: notices with an optional gift of currencies, coupons and
// props, claimed once.

#include "server/Database.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct MailGift {
    int health = 0;
    int coin = 0;
    int diamond = 0;
    int tiaozhanquan = 0;
    std::map<int, int> items;  // prop id -> number

    bool IsEmpty() const;
    void AddUp(const MailGift& other);
};

struct MailDraft {
    std::int64_t sysId = 0;
    std::string title;
    std::string content;
    std::string imageUrl;
    MailGift gift;
};

struct MailRecord {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    std::int64_t sysId = 0;
    std::string title;
    std::string content;
    std::string imageUrl;
    std::int64_t createdAt = 0;
    int state = 0;          // 0 unread, 1 read
    int receiveState = 0;   // 1 once the gift is claimed
    std::int64_t readTime = 0;
    MailGift gift;

    bool HasGift() const { return !gift.IsEmpty(); }
};

class Mailbox {
public:
    Mailbox(Database& db, std::int64_t userId) : db_(db), userId_(userId) {}

    std::int64_t Send(const MailDraft& draft, std::int64_t now);
    // Newest first.
    std::vector<MailRecord> Page(std::int64_t offset, int count) const;
    // Only the caller's own mail.
    bool Find(std::int64_t mailId, MailRecord& mail) const;
    void MarkRead(std::int64_t mailId, std::int64_t now);
    void MarkClaimed(std::int64_t mailId);
    std::vector<MailRecord> Claimable() const;
    int UnreadCount() const;
    // Keeps mail whose gift is still unclaimed.
    void RemoveAllButUnclaimed();

private:
    MailGift LoadGift(const Statement& row, int firstColumn, std::int64_t mailId) const;
    // `where` is fixed SQL text; values are bound.
    std::vector<MailRecord> Query(const char* where, std::optional<std::int64_t> mailId, std::int64_t offset,
                                  int count) const;

    Database& db_;
    std::int64_t userId_;
};

}  // namespace server
