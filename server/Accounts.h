#pragma once
// Accounts, keyed by (reg_type, unique_id), and their login tokens. Tokens
// are random and kept only as hashes.

#include "server/Database.h"
#include "server/GameTables.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// Starting balances of a new account.
constexpr int kStartHealth = 30;
constexpr int kStartCoin = 1000;
constexpr int kStartDiamond = 100;
constexpr int kStartCoupons = 5;
// Text limits: longer values are refused or cut.
constexpr size_t kMaxUniqueIdBytes = 128;
constexpr size_t kMaxNicknameUnits = 14;

struct Account {
    std::int64_t id = 0;
    int regType = 0;
    std::string uniqueId;
    std::string name;
    std::string avatar;  // "face:kit:hair:body"
    std::string platform;
    std::int64_t createdAt = 0;
    std::int64_t loginTime = 0;
    int loginNum = 0;
    bool hasRealName = false;
};

class Accounts {
public:
    static std::optional<std::int64_t> FindByToken(Database& db, const std::string& token);
    static std::optional<std::int64_t> FindByKey(Database& db, int regType, const std::string& uniqueId);
    static Account Load(Database& db, std::int64_t userId);

    // Starting balances, coupons and the welcome mail. An empty name becomes
    // "玩家" + the display id.
    static std::int64_t Create(Database& db, int regType, const std::string& uniqueId, const std::string& name,
                               const std::string& platform, std::int64_t now);
    static std::string IssueToken(Database& db, std::int64_t userId, std::int64_t now);
    static void RecordLogin(Database& db, std::int64_t userId, std::int64_t now);
    // Removes the account, everything it holds and all its tokens.
    static void Delete(Database& db, std::int64_t userId);

    static std::string DisplayId(std::int64_t userId);
};

}  // namespace server
