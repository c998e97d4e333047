/*
 * Turns a JSON document into database rows: balances, items, level wins, mails and tokens for a
 * user entry, challenge stars for a ranking entry. Apply opens the transaction and hands the same
 * time to every entry. An entry is first matched to an account by reg_type and unique id, and an
 * account is created only when none is found, so a seed applied twice works on the same players.
 * The where label passed through the helpers makes an error name its entry.
 */
#include "server/Seeder.h"

#include "server/Accounts.h"
#include "server/Hearts.h"
#include "server/Inventory.h"
#include "server/Mailbox.h"
#include "server/Progress.h"
#include "server/SecureRandom.h"

#include <fmt/format.h>

#include <stdexcept>

namespace server {

namespace {

using nlohmann::json;

// Fits in an int, so Amount can narrow a checked value without loss.
constexpr std::int64_t kMaxAmount = 1000000000;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("seed " + where + ": " + what);
}

// A missing key gives the fallback, which is not range-checked. A present value must be a JSON
// integer, so 5.0 and "5" both fail.
int Amount(const json& entry, const char* key, const std::string& where, int fallback = 0) {
    if (!entry.contains(key)) return fallback;
    const json& value = entry.at(key);
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > kMaxAmount) {
        Fail(where, std::string("\"") + key + "\" must be a whole number 0.." + std::to_string(kMaxAmount));
    }
    return value.get<int>();
}

// Has no upper limit: a present-day Unix time is already above kMaxAmount, so Amount would refuse
// it.
std::int64_t Time(const json& entry, const char* key, const std::string& where, std::int64_t fallback) {
    if (!entry.contains(key)) return fallback;
    const json& value = entry.at(key);
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0) {
        Fail(where, std::string("\"") + key + "\" must be a Unix time in seconds");
    }
    return value.get<std::int64_t>();
}

std::string Text(const json& entry, const char* key, const std::string& where, const std::string& fallback = "") {
    if (!entry.contains(key)) return fallback;
    if (!entry.at(key).is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return entry.at(key).get<std::string>();
}

// JSON object keys are texts, so each prop id is parsed from its key and must be known to the
// tables. Without "items" the map is empty and the caller touches no prop.
std::map<int, int> PropCounts(const json& entry, const GameTables& tables, const std::string& where) {
    std::map<int, int> counts;
    if (!entry.contains("items")) return counts;
    if (!entry.at("items").is_object()) Fail(where, "\"items\" must map prop ids to numbers");
    for (const auto& [key, value] : entry.at("items").items()) {
        const std::optional<int> id = TryParseInt(key);
        if (!id || tables.FindGameProp(*id) == nullptr) Fail(where, "unknown prop " + key);
        counts[*id] = Amount(entry.at("items"), key.c_str(), where);
    }
    return counts;
}

// Sets totals instead of adding to them. A key missing from the entry falls back to the stored
// column, so an entry with only "coin" leaves the diamonds as they were.
void SetBalances(Database& db, std::int64_t userId, const json& entry, const std::string& where, std::int64_t now) {
    Statement q = db.Prepare("SELECT health, coin, diamond FROM users WHERE id = ?");
    q.Bind(userId);
    // SeedUser has just found or created this account, so there is a row to read.
    q.Step();
    const int health = Amount(entry, "health", where, static_cast<int>(q.Int(0)));
    const int coin = Amount(entry, "coin", where, static_cast<int>(q.Int(1)));
    const int diamond = Amount(entry, "diamond", where, static_cast<int>(q.Int(2)));
    // Below the cap the refill clock starts at the seeding.
    const std::optional<std::int64_t> tick = health < kHeartCap ? std::optional<std::int64_t>(now) : std::nullopt;
    db.Prepare("UPDATE users SET health = ?, health_time = ?, coin = ?, diamond = ? WHERE id = ?")
        .Bind(health, tick, coin, diamond, userId)
        .Run();
}

// Taking all that is held before adding turns the seeded figure into a total: with 5 held and 2
// seeded, 5 go and 2 come. Props the entry does not name keep their count.
void SetItems(Database& db, std::int64_t userId, const json& entry, const GameTables& tables,
              const std::string& where) {
    Inventory inventory(db, userId);
    if (entry.contains(kCouponKey)) {
        inventory.Take(kCouponKey, inventory.Count(kCouponKey));
        inventory.Add(kCouponKey, Amount(entry, kCouponKey, where));
    }
    for (const auto& [id, count] : PropCounts(entry, tables, where)) {
        inventory.Take(PropKey(id), inventory.Count(PropKey(id)));
        inventory.Add(PropKey(id), count);
    }
}

// Records a win on levels 1 up to cleared_levels, so 5 wins levels 1 to 5. RecordWin keeps the
// best result, so a later seed with fewer levels or stars takes nothing away.
void SetProgress(Database& db, const GameTables& tables, std::int64_t userId, const json& entry,
                 const std::string& where, std::int64_t now) {
    const int cleared = Amount(entry, "cleared_levels", where);
    const int stars = Amount(entry, "stars", where, 3);
    if (cleared > static_cast<int>(tables.Levels().size())) Fail(where, "more cleared levels than the table holds");
    if (stars > 3) Fail(where, "\"stars\" must be 0..3");
    // The week is 0 because chapter levels are stored without one, unlike challenge levels.
    Progress progress(db, tables, userId, 0);
    for (int level = 1; level <= cleared; ++level) progress.RecordWin(level, 100, stars, now);
}

// Adds mails without looking for earlier ones, so applying the same seed twice sends them twice.
void SendMails(Database& db, const GameTables& tables, std::int64_t userId, const json& entry,
               const std::string& where, std::int64_t now) {
    if (!entry.contains("mails")) return;
    if (!entry.at("mails").is_array()) Fail(where, "\"mails\" must be a list");
    Mailbox mailbox(db, userId);
    int index = 0;
    for (const json& mail : entry.at("mails")) {
        // Counts from 0: the second mail of the first user is reported as "user 0 mail 1".
        const std::string at = fmt::format("{} mail {}", where, index++);
        if (!mail.is_object()) Fail(at, "a mail is an object");
        MailDraft draft;
        draft.title = Text(mail, "title", at, "系统邮件");
        draft.content = Text(mail, "content", at);
        draft.imageUrl = Text(mail, "image_url", at);
        draft.gift.health = Amount(mail, "health", at);
        draft.gift.coin = Amount(mail, "coin", at);
        draft.gift.diamond = Amount(mail, "diamond", at);
        draft.gift.tiaozhanquan = Amount(mail, kCouponKey, at);
        draft.gift.items = PropCounts(mail, tables, at);
        mailbox.Send(draft, Time(mail, "created_at", at, now));
    }
}

// The account must exist before the helpers run, as they all write under its id. On an account
// that is already there, usr_name and welcome_mail have no effect.
void SeedUser(Database& db, const GameTables& tables, const json& entry, const std::string& where,
              std::int64_t now) {
    if (!entry.is_object()) Fail(where, "a user is an object");
    const int regType = Amount(entry, "reg_type", where, 1);
    const std::string uniqueId = Text(entry, "unique_id", where);
    if (uniqueId.empty() || (regType != 1 && regType != 2)) Fail(where, "needs \"unique_id\" and reg_type 1 or 2");

    std::optional<std::int64_t> userId = Accounts::FindByKey(db, regType, uniqueId);
    if (!userId) {
        userId = Accounts::Create(db, regType, uniqueId, Text(entry, "usr_name", where), "", now);
        // A new account comes with its welcome mail, so it is removed here, before SendMails;
        // deleting later would take the seeded mails too.
        if (entry.contains("welcome_mail") && !entry.at("welcome_mail").get<bool>()) {
            db.Prepare("DELETE FROM mails WHERE user_id = ?").Bind(*userId).Run();
        }
    }
    SetBalances(db, *userId, entry, where, now);
    SetItems(db, *userId, entry, tables, where);
    SetProgress(db, tables, *userId, entry, where, now);
    SendMails(db, tables, *userId, entry, where, now);
    // Only true writes the identity columns; false or a missing key leaves them as they are.
    if (entry.value("real_name", false)) {
        db.Prepare("UPDATE users SET real_name = ?, id_card_masked = ?, birth_date = ? WHERE id = ?")
            .Bind("测试用户", "1101**********0000", "2000-01-01", *userId)
            .Run();
    }
    const std::string token = Text(entry, "token", where);
    if (!token.empty()) {
        // Only the hash is stored. REPLACE moves a token that is already in the table to this
        // player instead of failing on the primary key.
        db.Prepare("INSERT OR REPLACE INTO tokens (token_hash, user_id, created_at) VALUES (?, ?, ?)")
            .Bind(Sha256Hex(token), *userId, now)
            .Run();
    }
}

// A ranking row is a player of its own whose week holds the given stars,
// three per challenge level. Earlier rows reached their sum earlier.
void SeedRankingRow(Database& db, const GameTables& tables, const ServerSettings& settings, const json& entry,
                    int index, std::int64_t now) {
    const std::string where = fmt::format("ranking {}", index);
    if (!entry.is_object()) Fail(where, "a ranking row is an object");
    int stars = Amount(entry, "stars", where);
    if (stars > 3 * static_cast<int>(tables.ChallengeLevels().size())) Fail(where, "more stars than the levels hold");
    // Built from the row's index, so applying the seed again finds the same player for the same
    // place in the list.
    const std::string uniqueId = fmt::format("seed_rank_{}", index);
    std::optional<std::int64_t> userId = Accounts::FindByKey(db, 2, uniqueId);
    if (!userId) userId = Accounts::Create(db, 2, uniqueId, Text(entry, "usr_name", where), "", now);
    // Must be the week that Standings asks for, or the seeded rows would not show in the ranking.
    const std::int64_t week = ChallengeWeek(settings.weeklyChallengeReset, now);
    // Clears this week's rows first, so a smaller sum can replace a larger one and the inserts
    // meet no duplicate key.
    db.Prepare("DELETE FROM challenges WHERE user_id = ? AND week = ?").Bind(*userId, week).Run();
    for (const Level& level : tables.ChallengeLevels()) {
        if (stars <= 0) break;
        // Fills the levels in table order: 7 stars become 3, 3 and 1, and the levels after those
        // get no row.
        const int here = std::min(stars, 3);
        stars -= here;
        // Written directly so that stars_time can be chosen: row 0 gets now - 1000 and row 4 gets
        // now - 996, which puts row 0 first on equal sums. The max keeps the time from falling
        // before the week's start.
        db.Prepare("INSERT INTO challenges (user_id, week, level_id, high_score, stars, stars_time) "
                   "VALUES (?, ?, ?, ?, ?, ?)")
            .Bind(*userId, week, level.hallLevel, 100, here, std::max<std::int64_t>(week, now - 1000 + index))
            .Run();
    }
}

}  // namespace

void Seeder::Apply(Database& db, const GameTables& tables, const ServerSettings& settings, const json& seed,
                   std::int64_t now) {
    if (!seed.is_object()) throw std::runtime_error("seed: a JSON object is expected");
    Transaction transaction(db);
    try {
        if (seed.contains("users")) {
            int index = 0;
            for (const json& entry : seed.at("users")) SeedUser(db, tables, entry, fmt::format("user {}", index++), now);
        }
        if (seed.contains("ranking")) {
            int index = 0;
            for (const json& entry : seed.at("ranking")) SeedRankingRow(db, tables, settings, entry, index++, now);
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("seed: ") + e.what());
    }
    // Reached only when every entry went through; an exception above leaves the transaction
    // uncommitted.
    transaction.Commit();
}

}  // namespace server
