/*
 * Stores and reads one player's mail in two tables: mails holds the text, flags and currency
 * amounts, mail_items the props. Reads of whole mails run through Query, which fills in each gift
 * through LoadGift. Each statement on mails names the user, so a mailbox cannot touch another
 * player's mail. Paying out a gift is left to the caller; MarkClaimed only records it.
 */
#include "server/Mailbox.h"

#include <algorithm>
#include <limits>
#include <string>

namespace server {

namespace {

// Query and LoadGift read these columns by position, so a moved column means renumbering there.
// The trailing space lets a further AND condition be appended.
constexpr const char* kColumns =
    "SELECT id, user_id, sys_id, title, content, image_url, created_at, state, receive_state, read_time, "
    "health, coin, diamond, tiaozhanquan FROM mails WHERE user_id = ? ";

}  // namespace

// Amounts of 0 or less count as nothing, so a gift whose map holds only zeros is still empty.
bool MailGift::IsEmpty() const {
    if (health > 0 || coin > 0 || diamond > 0 || tiaozhanquan > 0) return false;
    for (const auto& [id, number] : items) {
        if (number > 0) return false;
    }
    return true;
}

namespace {

// Sums stop at the largest int rather than wrapping.
void AddSaturated(int& total, int amount) {
    // Added in 64 bits, as an int sum could overflow before min is applied.
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    total = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

void MailGift::AddUp(const MailGift& other) {
    AddSaturated(health, other.health);
    AddSaturated(coin, other.coin);
    AddSaturated(diamond, other.diamond);
    AddSaturated(tiaozhanquan, other.tiaozhanquan);
    for (const auto& [id, number] : other.items) AddSaturated(items[id], number);
}

std::int64_t Mailbox::Send(const MailDraft& draft, std::int64_t now) {
    db_.Prepare("INSERT INTO mails (user_id, sys_id, title, content, image_url, created_at, health, coin, "
                "diamond, tiaozhanquan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(userId_, draft.sysId, draft.title, draft.content, draft.imageUrl, now, draft.gift.health,
              draft.gift.coin, draft.gift.diamond, draft.gift.tiaozhanquan)
        .Run();
    // Must be read before the item inserts below, which change the last inserted id.
    const std::int64_t mailId = db_.LastInsertId();
    for (const auto& [id, number] : draft.gift.items) {
        if (number <= 0) continue;
        db_.Prepare("INSERT INTO mail_items (mail_id, item_id, number) VALUES (?, ?, ?)")
            .Bind(mailId, id, number)
            .Run();
    }
    return mailId;
}

// `row` stands on a mail and firstColumn is its health column: 10 puts coin at 11, diamond at 12,
// tiaozhanquan at 13. Several mail_items rows for one prop are added together.
MailGift Mailbox::LoadGift(const Statement& row, int firstColumn, std::int64_t mailId) const {
    MailGift gift;
    gift.health = static_cast<int>(row.Int(firstColumn));
    gift.coin = static_cast<int>(row.Int(firstColumn + 1));
    gift.diamond = static_cast<int>(row.Int(firstColumn + 2));
    gift.tiaozhanquan = static_cast<int>(row.Int(firstColumn + 3));
    Statement items = db_.Prepare("SELECT item_id, number FROM mail_items WHERE mail_id = ? ORDER BY rowid");
    items.Bind(mailId);
    while (items.Step()) gift.items[static_cast<int>(items.Int(0))] += static_cast<int>(items.Int(1));
    return gift;
}

std::vector<MailRecord> Mailbox::Query(const char* where, std::optional<std::int64_t> mailId,
                                       std::int64_t offset, int count) const {
    // The id settles ties in created_at, so mails sent in the same second keep one order from page
    // to page.
    const std::string sql = std::string(kColumns) + where + " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?";
    Statement q = db_.Prepare(sql);
    // Values are bound in the order of the question marks, so a `where` with a placeholder needs
    // mailId and one without must not get it.
    if (mailId) {
        q.Bind(userId_, *mailId, count, offset);
    } else {
        q.Bind(userId_, count, offset);
    }
    std::vector<MailRecord> mails;
    while (q.Step()) {
        MailRecord m;
        m.id = q.Int(0);
        m.userId = q.Int(1);
        m.sysId = q.Int(2);
        m.title = q.Text(3);
        m.content = q.Text(4);
        m.imageUrl = q.Text(5);
        m.createdAt = q.Int(6);
        m.state = static_cast<int>(q.Int(7));
        m.receiveState = static_cast<int>(q.Int(8));
        m.readTime = q.Int(9);
        m.gift = LoadGift(q, 10, m.id);
        mails.push_back(std::move(m));
    }
    return mails;
}

std::vector<MailRecord> Mailbox::Page(std::int64_t offset, int count) const {
    return Query("", std::nullopt, offset, count);
}

bool Mailbox::Find(std::int64_t mailId, MailRecord& mail) const {
    std::vector<MailRecord> found = Query("AND id = ?", mailId, 0, 1);
    if (found.empty()) return false;
    mail = std::move(found.front());
    return true;
}

// SQL evaluates the CASE on the row as it was, so it still sees the old state although the same
// statement sets state to 1.
void Mailbox::MarkRead(std::int64_t mailId, std::int64_t now) {
    // The first read time is kept.
    db_.Prepare("UPDATE mails SET state = 1, read_time = CASE WHEN state = 0 THEN ? ELSE read_time END "
                "WHERE id = ? AND user_id = ?")
        .Bind(now, mailId, userId_)
        .Run();
}

// Also sets state to 1, so a mail claimed without being opened leaves UnreadCount.
void Mailbox::MarkClaimed(std::int64_t mailId) {
    db_.Prepare("UPDATE mails SET receive_state = 1, state = 1 WHERE id = ? AND user_id = ?")
        .Bind(mailId, userId_)
        .Run();
}

std::vector<MailRecord> Mailbox::Claimable() const {
    std::vector<MailRecord> claimable;
    // A count of -1 becomes LIMIT -1, which SQLite takes as no limit. Gifts are tested in code,
    // since props sit in another table.
    for (MailRecord& m : Query("AND receive_state = 0", std::nullopt, 0, -1)) {
        if (m.HasGift()) claimable.push_back(std::move(m));
    }
    return claimable;
}

int Mailbox::UnreadCount() const {
    Statement q = db_.Prepare("SELECT COUNT(*) FROM mails WHERE user_id = ? AND state = 0");
    q.Bind(userId_);
    q.Step();
    return static_cast<int>(q.Int(0));
}

// Query returns a finished vector, so its select is no longer being stepped while rows are
// deleted.
void Mailbox::RemoveAllButUnclaimed() {
    for (const MailRecord& m : Query("", std::nullopt, 0, -1)) {
        if (m.HasGift() && m.receiveState == 0) continue;
        db_.Prepare("DELETE FROM mails WHERE id = ? AND user_id = ?").Bind(m.id, userId_).Run();
    }
}

}  // namespace server
