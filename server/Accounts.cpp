/*
 * Keeps user rows and login tokens through static functions that hold no state: each database call
 * works on the connection it is given. A user id is found by token or by registration key, and
 * Load turns it into an Account. Create writes the user row first, because the default name, the
 * coupons and the welcome mail all need the new id. It opens no transaction itself, so a caller
 * that needs all of it or nothing must hold one.
 */
#include "server/Accounts.h"

#include "server/Inventory.h"
#include "server/Mailbox.h"
#include "server/SecureRandom.h"

#include <fmt/format.h>

#include <random>

namespace server {

namespace {

// Both ends are included. Each thread seeds its own generator once, so calls need no lock.
int RandomInRange(int low, int high) {
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(low, high)(generator);
}

// Four independent picks in the order face, kit, hair, body, such as "2:17:5:1".
std::string RandomAvatar() {
    return fmt::format("{}:{}:{}:{}", RandomInRange(1, 3), RandomInRange(1, 17), RandomInRange(1, 14),
                       RandomInRange(1, 3));
}

MailDraft WelcomeMail() {
    MailDraft mail;
    mail.title = "欢迎来到Plumora";
    mail.content =
        "亲爱的玩家:+欢迎来到Plumora的世界！\\n这是为你准备的见面礼，快去岛屿上收集糖果之星吧。+Plumora运营团队";
    mail.gift.diamond = 50;
    // One each of items 1001 to 1005.
    for (int id = 1001; id <= 1005; ++id) mail.gift.items[id] = 1;
    return mail;
}

}  // namespace

// User 42 is shown as "1000042".
std::string Accounts::DisplayId(std::int64_t userId) { return std::to_string(1000000 + userId); }

std::optional<std::int64_t> Accounts::FindByToken(Database& db, const std::string& token) {
    if (token.empty()) return std::nullopt;
    Statement q = db.Prepare("SELECT user_id FROM tokens WHERE token_hash = ?");
    // Must be the same hash that IssueToken stores, or no token would match.
    q.Bind(Sha256Hex(token));
    if (!q.Step()) return std::nullopt;
    return q.Int(0);
}

std::optional<std::int64_t> Accounts::FindByKey(Database& db, int regType, const std::string& uniqueId) {
    // Both columns count: the same unique_id under another reg_type is another user.
    Statement q = db.Prepare("SELECT id FROM users WHERE reg_type = ? AND unique_id = ?");
    q.Bind(regType, uniqueId);
    if (!q.Step()) return std::nullopt;
    return q.Int(0);
}

Account Accounts::Load(Database& db, std::int64_t userId) {
    // The reads below go by position, so a column added here must keep the indexes 0 to 9 in step.
    // The real name is only tested for NULL, not read out.
    Statement q = db.Prepare(
        "SELECT id, reg_type, unique_id, usr_name, avatar, platform, created_at, login_time, login_num, "
        "real_name IS NOT NULL FROM users WHERE id = ?");
    q.Bind(userId);
    // Unlike the finders, a missing id is an error here.
    if (!q.Step()) throw DatabaseError("no such user");
    Account a;
    a.id = q.Int(0);
    a.regType = static_cast<int>(q.Int(1));
    a.uniqueId = q.Text(2);
    a.name = q.Text(3);
    a.avatar = q.Text(4);
    a.platform = q.Text(5);
    a.createdAt = q.Int(6);
    a.loginTime = q.Int(7);
    a.loginNum = static_cast<int>(q.Int(8));
    a.hasRealName = q.Int(9) != 0;
    return a;
}

std::int64_t Accounts::Create(Database& db, int regType, const std::string& uniqueId, const std::string& name,
                              const std::string& platform, std::int64_t now) {
    // `now` is bound twice, for created_at and login_time. login_num is left to the column's
    // default.
    db.Prepare("INSERT INTO users (reg_type, unique_id, usr_name, avatar, platform, health, health_time, coin, "
               "diamond, created_at, login_time) VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?)")
        .Bind(regType, uniqueId, name, RandomAvatar(), platform, kStartHealth, kStartCoin, kStartDiamond, now, now)
        .Run();
    // Read this before any other insert on the connection, which could change it.
    const std::int64_t userId = db.LastInsertId();
    if (name.empty()) {
        db.Prepare("UPDATE users SET usr_name = ? WHERE id = ?").Bind("玩家" + DisplayId(userId), userId).Run();
    }
    Inventory(db, userId).Add(kCouponKey, kStartCoupons);
    Mailbox(db, userId).Send(WelcomeMail(), now);
    return userId;
}

std::string Accounts::IssueToken(Database& db, std::int64_t userId, std::int64_t now) {
    // The caller gets the only plain copy; the stored hash cannot give the token back.
    const std::string token = RandomHex(16);
    db.Prepare("INSERT INTO tokens (token_hash, user_id, created_at) VALUES (?, ?, ?)")
        .Bind(Sha256Hex(token), userId, now)
        .Run();
    return token;
}

void Accounts::RecordLogin(Database& db, std::int64_t userId, std::int64_t now) {
    // SQLite does the adding, so no earlier read is needed. An unknown id changes no row and
    // raises no error.
    db.Prepare("UPDATE users SET login_time = ?, login_num = login_num + 1 WHERE id = ?").Bind(now, userId).Run();
}

void Accounts::Delete(Database& db, std::int64_t userId) {
    db.Prepare("DELETE FROM users WHERE id = ?").Bind(userId).Run();
}

}  // namespace server
