// The mailbox: paging, details, gifts claimed one by one or all at once.

#include "server/Inventory.h"
#include "server/Mailbox.h"
#include "server/Reply.h"
#include "server/Route.h"
#include "server/Wallet.h"

namespace server {

namespace {

// The client ends its paging at the first page shorter than this.
constexpr int kMailPageSize = 30;

// Drops props with a number of 0 or less, the same test MailGift::IsEmpty uses, so has_gift and
// this list agree on which props count.
Json GiftItems(const MailGift& gift) {
    Json items = Json::array();
    for (const auto& [id, number] : gift.items) {
        if (number > 0) items.push_back(Json{{"id", id}, {"number", number}});
    }
    return items;
}

Json GiftRecord(const MailGift& gift) {
    return Json{{"diamond", gift.diamond},
                {"coin", gift.coin},
                {"health", gift.health},
                {"tiaozhanquan", gift.tiaozhanquan},
                {"item", GiftItems(gift)}};
}

Json List(RequestContext& c) {
    const int page = c.form.RequireInt("cur_page");
    if (page < 1) throw Refusal(kBadParameter);
    // Pages count from 1: page 1 starts at offset 0, page 3 at 60. Widening before the
    // multiplication keeps a huge page number from overflowing int.
    const std::int64_t offset = static_cast<std::int64_t>(page - 1) * kMailPageSize;
    Json list = Json::array();
    for (const MailRecord& m : Mailbox(c.db, c.userId).Page(offset, kMailPageSize)) {
        list.push_back(Json{{"id", m.id},
                            {"content", m.content},
                            {"title", m.title},
                            {"created_at", m.createdAt},
                            {"user_id", m.userId},
                            {"state", m.state},
                            {"receive_state", m.receiveState},
                            {"has_gift", m.HasGift() ? 1 : 0}});
    }
    return Json{{"list", std::move(list)}};
}

// Another player's mail gets the same refusal as a missing one, because Mailbox::Find also filters
// on the user the mailbox was built for.
MailRecord OwnMail(RequestContext& c, Mailbox& mailbox) {
    MailRecord mail;
    if (!mailbox.Find(c.form.RequireInt("id"), mail)) throw Refusal("邮件不存在");
    return mail;
}

// A picture kept as "/static/name.png" is served by this server.
std::string PictureUrl(RequestContext& c, const std::string& stored) {
    // The empty test comes first, since front() on an empty string is undefined.
    return !stored.empty() && stored.front() == '/' ? c.baseUrl + stored : stored;
}

Json Detail(RequestContext& c) {
    Mailbox mailbox(c.db, c.userId);
    MailRecord m = OwnMail(c, mailbox);
    mailbox.MarkRead(m.id, c.now);
    // Read again so that state and read_time in the reply show the mark just made; the copy loaded
    // above still holds the old values.
    mailbox.Find(m.id, m);
    return Json{{"id", m.id},
                {"user_id", m.userId},
                {"email_id", m.id},
                {"sys_id", m.sysId},
                {"state", m.state},
                {"receive_state", m.receiveState},
                {"send_time", m.createdAt},
                {"read_time", m.readTime},
                {"reward_contents", GiftRecord(m.gift)},
                {"title", m.title},
                {"image_url", PictureUrl(c, m.imageUrl)},
                {"content", m.content},
                {"has_gift", m.HasGift() ? 1 : 0}};
}

// Pays out one gift, from a single mail or summed over many. It neither checks nor records the
// claim; that is up to the caller.
void Grant(RequestContext& c, const MailGift& gift) {
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    wallet.Give(Currency::Hearts, gift.health);
    wallet.Give(Currency::Gold, gift.coin);
    wallet.Give(Currency::Diamonds, gift.diamond);
    wallet.Save();
    Inventory inventory(c.db, c.userId);
    inventory.Add(kCouponKey, gift.tiaozhanquan);
    for (const auto& [id, number] : gift.items) inventory.Add(PropKey(id), number);
}

Json GetReward(RequestContext& c) {
    Mailbox mailbox(c.db, c.userId);
    const MailRecord m = OwnMail(c, mailbox);
    if (!m.HasGift()) throw Refusal("该邮件没有附件");
    if (m.receiveState != 0) throw Refusal("附件已领取");
    Grant(c, m.gift);
    mailbox.MarkClaimed(m.id);
    return nullptr;
}

// Previews what GetAllRewards would pay: same Claimable list, same AddUp, but nothing is marked.
// With nothing to claim the reply holds zeros instead of a refusal.
Json ClaimableSum(RequestContext& c) {
    MailGift total;
    for (const MailRecord& m : Mailbox(c.db, c.userId).Claimable()) total.AddUp(m.gift);
    return GiftRecord(total);
}

// Adds the claimable gifts into one total and grants it once, so gifts of 100 and 50 coin become a
// single Give of 150.
Json GetAllRewards(RequestContext& c) {
    Mailbox mailbox(c.db, c.userId);
    const std::vector<MailRecord> claimable = mailbox.Claimable();
    if (claimable.empty()) throw Refusal("没有可领取的附件");
    MailGift total;
    for (const MailRecord& m : claimable) {
        total.AddUp(m.gift);
        mailbox.MarkClaimed(m.id);
    }
    Grant(c, total);
    return nullptr;
}

Json RemoveAll(RequestContext& c) {
    Mailbox(c.db, c.userId).RemoveAllButUnclaimed();
    return nullptr;
}

}  // namespace

// The two handlers that only read are registered with Access::ReadFirst. Detail looks like a read
// too, but it marks the mail as read.
void AddMailRoutes(RouteList& routes) {
    routes.push_back({"/app/email/list", true, List, Access::ReadFirst});
    routes.push_back({"/app/email/detail", true, Detail});
    routes.push_back({"/app/email/get_reward", true, GetReward});
    routes.push_back({"/app/email/reward_list", true, ClaimableSum, Access::ReadFirst});
    routes.push_back({"/app/email/get_all_rewards", true, GetAllRewards});
    routes.push_back({"/app/email/remove_all", true, RemoveAll});
}

}  // namespace server
