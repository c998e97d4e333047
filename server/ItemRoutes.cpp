// Props: each game's catalogue, the player's bag, using and buying.

#include "server/Inventory.h"
#include "server/Reply.h"
#include "server/Route.h"
#include "server/Wallet.h"

#include <sstream>

namespace server {

namespace {

const PropPrice& PriceOf(RequestContext& c, const Prop& prop) {
    // Every packaged prop has a server price (checked at start).
    return *c.offers.FindPropPrice(prop.id);
}

// An unknown game id is not refused; it matches no prop and gives an empty list.
Json GetItems(RequestContext& c) {
    const int gameId = c.form.RequireInt("game_id");
    Json items = Json::array();
    for (const Prop& prop : c.tables.GameProps()) {
        if (prop.gameId != gameId) continue;
        const PropPrice& price = PriceOf(c, prop);
        items.push_back(Json{{"id", prop.id},
                             {"item_name", prop.itemName},
                             {"game_id", prop.gameId},
                             {"price", price.price},
                             {"itype", price.itype}});
    }
    return Json{{"items", std::move(items)}};
}

Json GetMyItems(RequestContext& c) {
    const Inventory inventory(c.db, c.userId);
    // Zero counts are listed too: a bar keeps showing its old number for an
    // entry that is missing.
    Json gameItems = Json::array();
    // Lists the props of all games, with one count query for each prop and system item.
    for (const Prop& prop : c.tables.GameProps()) {
        const PropPrice& price = PriceOf(c, prop);
        gameItems.push_back(Json{{"item_id", prop.id},
                                 {"game_id", prop.gameId},
                                 {"item_number", inventory.Count(PropKey(prop.id))},
                                 {"price", price.price},
                                 {"itype", price.itype}});
    }
    Json systemItems = Json::array();
    for (const Prop& item : c.tables.SystemItems()) {
        systemItems.push_back(Json{
            {"item_number", inventory.Count(item.key)}, {"item_key", item.key}, {"item_name", item.itemName}});
    }
    return Json{{"game_items", std::move(gameItems)}, {"system_items", std::move(systemItems)}};
}

Json UseItem(RequestContext& c) {
    const int gameId = c.form.RequireInt("game_id");
    const int itemId = c.form.RequireInt("item_id");
    const Prop* prop = c.tables.FindGameProp(itemId);
    // The prop must belong to the game named in the request, so an id from another game is refused
    // before anything is taken.
    if (prop == nullptr || prop->gameId != gameId) throw Refusal(kBadParameter);
    // Take checks and subtracts in one call, so its result alone decides whether the prop was
    // used.
    if (!Inventory(c.db, c.userId).Take(PropKey(itemId), 1)) throw Refusal("道具数量不足");
    return nullptr;
}

// "1006,1007": trimmed, empty parts dropped, each a known prop.
std::vector<const Prop*> ParseItemList(RequestContext& c) {
    std::vector<const Prop*> props;
    std::stringstream parts(c.form.RequireText("item_id"));
    std::string part;
    // The game id may be left out here; when sent, each listed prop must belong to it.
    const std::optional<int> gameId = c.form.OptionalInt("game_id");
    while (std::getline(parts, part, ',')) {
        // Blank parts are skipped before parsing, because a part that is not a number refuses the
        // whole list. "1006, ,1007" gives two props, while "1006,abc" is refused.
        if (TrimSpace(part).empty()) continue;
        const std::optional<int> id = TryParseInt(part);
        const Prop* prop = id ? c.tables.FindGameProp(*id) : nullptr;
        if (prop == nullptr || (gameId && prop->gameId != *gameId)) throw Refusal(kBadParameter);
        // Repeats are kept: "1006,1006" is charged twice and adds two.
        props.push_back(prop);
    }
    // A text such as "," passes the loop without yielding a prop, and is refused here rather than
    // treated as a free purchase.
    if (props.empty()) throw Refusal(kBadParameter);
    return props;
}

Json ExchangeItem(RequestContext& c) {
    const std::vector<const Prop*> props = ParseItemList(c);
    // Summed in 64 bits so that a long list does not overflow before the totals are compared with
    // the balances. An itype of 1 is charged in gold and anything else in diamonds.
    std::int64_t diamonds = 0;
    std::int64_t gold = 0;
    for (const Prop* prop : props) {
        const PropPrice& price = PriceOf(c, *prop);
        (price.itype == 1 ? gold : diamonds) += price.price;
    }
    // All or nothing: a shortfall in either currency buys none of them.
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    if (diamonds > wallet.Diamond()) throw Refusal("钻石不足");
    if (gold > wallet.Coin()) throw Refusal("金币不足");
    // Both balances were checked above, before the first payment, so a lack of gold cannot leave
    // diamonds already spent. That is also why the results of Pay are not examined.
    wallet.Pay(Currency::Diamonds, static_cast<int>(diamonds));
    wallet.Pay(Currency::Gold, static_cast<int>(gold));
    wallet.Save();
    Inventory inventory(c.db, c.userId);
    // One is added per list entry, matching the sum charged. Add reads the stored count afresh
    // each time, so repeated entries build on each other.
    for (const Prop* prop : props) inventory.Add(PropKey(prop->id), 1);
    return nullptr;
}

}  // namespace

void AddItemRoutes(RouteList& routes) {
    // The two listings change nothing and are marked ReadFirst; using and buying write to the bag
    // and keep the default access.
    routes.push_back({"/app/game/get_items", true, GetItems, Access::ReadFirst});
    routes.push_back({"/app/game/get_my_items", true, GetMyItems, Access::ReadFirst});
    routes.push_back({"/app/game/use_item", true, UseItem});
    routes.push_back({"/app/game/exchange_item", true, ExchangeItem});
}

}  // namespace server
