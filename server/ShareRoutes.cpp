// Share texts and the once-a-day share reward.

#include "server/DailyCounter.h"
#include "server/Reply.h"
#include "server/Route.h"
#include "server/Wallet.h"

namespace server {

namespace {

// Compared with the count before it is raised: with 1, the first share of a day finds 0 and
// passes, the second finds 1 and is refused.
constexpr int kShareRewardsPerDay = 1;

// A configured landing address wins; without one the page under this server's own base URL is
// used.
std::string LandingUrl(RequestContext& c) {
    return c.settings.shareLandingUrl.empty() ? c.baseUrl + "/app/app/share" : c.settings.shareLandingUrl;
}

Json ShareContents(RequestContext& c) {
    const std::optional<int> inviter = c.form.OptionalInt("user_id");
    std::string shareUrl = LandingUrl(c);
    // The query is appended with its own question mark, so a configured landing address must not
    // already carry one. target_url below stays without the inviter.
    if (inviter) shareUrl += "?inviter=" + std::to_string(*inviter);
    const DayReward& reward = c.offers.share;
    return Json{{"wechat",
                 {{"title", c.settings.shareTitle},
                  {"summary", c.settings.shareSummary},
                  {"target_url", LandingUrl(c)},
                  {"image_url", ""},
                  {"share_url", shareUrl},
                  {"reward", {{"type", static_cast<int>(reward.type)}, {"value", reward.amount}}}}}};
}

Json ShareSuccess(RequestContext& c) {
    DailyCounter counter(c.db, c.userId, c.now, "share_reward");
    // Refusing before Increment and before the wallet is loaded leaves both the count and the
    // balances as they were.
    if (counter.Count() >= kShareRewardsPerDay) throw Refusal("今日分享奖励已领取");
    counter.Increment();
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    wallet.Give(c.offers.share.type, c.offers.share.amount);
    wallet.Save();
    return nullptr;
}

}  // namespace

void AddShareRoutes(RouteList& routes) {
    routes.push_back({"/app/app/get_share_contents", true, ShareContents, Access::ReadFirst});
    routes.push_back({"/app/game/share_success", true, ShareSuccess});
}

}  // namespace server
