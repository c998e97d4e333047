// Login, the token check, real-name records, account deletion, the lobby's
// user record, totals and hearts.

#include "server/Accounts.h"
#include "server/IdCard.h"
#include "server/JsonText.h"
#include "server/Mailbox.h"
#include "server/Progress.h"
#include "server/Reply.h"
#include "server/Route.h"
#include "server/TextRules.h"
#include "server/Wallet.h"

#include <fmt/format.h>

#include <sstream>

namespace server {

namespace {

// Twenty characters, the most CheckId accepts, at four bytes each in UTF-8 come to exactly 80
// bytes.
constexpr size_t kMaxRealNameBytes = 80;

// Uses c.userId as it stands at the call, so the user must be known by then.
Wallet OpenWallet(RequestContext& c) { return Wallet(c.db, c.userId, c.now, c.settings.heartInterval); }

// A part that does not parse counts as 0, so "1.10.x" gives {1, 10, 0}; an empty text gives an
// empty list.
std::vector<int> VersionNumbers(const std::string& text) {
    std::vector<int> numbers;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '.')) numbers.push_back(TryParseInt(part).value_or(0));
    return numbers;
}

bool IsOlderVersion(const std::string& version, const std::string& latest) {
    std::vector<int> a = VersionNumbers(version);
    std::vector<int> b = VersionNumbers(latest);
    // The shorter list is padded with zeros, so "1.2" equals "1.2.0". Parts compare as numbers
    // from the left, which puts "1.9" before "1.10".
    const size_t length = std::max(a.size(), b.size());
    a.resize(length, 0);
    b.resize(length, 0);
    return a < b;
}

Json Upgrade(RequestContext& c) {
    Json data = {{"updated", false}, {"apk_url", ""}};
    const std::optional<int> channel = TryParseInt(c.form.Text("client").value_or(""));
    const std::string version = c.form.Text("app_version").value_or("");
    // A missing or non-numeric channel is answered with "no update" rather than a refusal, as is a
    // channel without a configured version.
    if (!channel) return data;
    const auto latest = c.settings.latestVersion.find(*channel);
    if (latest == c.settings.latestVersion.end() || latest->second.version.empty()) return data;
    // An absent app_version compares as all zeros, so it is older than a latest version with any
    // part above zero.
    if (IsOlderVersion(version, latest->second.version)) {
        data["updated"] = true;
        data["apk_url"] = latest->second.apkUrl;
    }
    return data;
}

// Only the token check, which the dispatcher does: the login scene calls this
// at every start, and a write here would put every start behind the writer.
// A login is recorded by "/app/app/common_login".
Json Status(RequestContext&) { return nullptr; }

Json CommonLogin(RequestContext& c) {
    const std::string uniqueId = c.form.Text("unique_id").value_or("");
    const std::optional<int> regType = TryParseInt(c.form.Text("reg_type").value_or(""));
    // The key is validated before any database access, because it identifies the account and
    // cannot be repaired by trimming or cutting as the nickname is.
    if (uniqueId.empty() || uniqueId.size() > kMaxUniqueIdBytes || !IsValidUtf8(uniqueId) ||
        HasControlCharacter(uniqueId) || !regType || (*regType != 1 && *regType != 2)) {
        throw Refusal("登录失败,参数错误");
    }
    // A nickname the client cannot show is dropped rather than refusing the login.
    std::string name = c.form.Text("usr_name").value_or("");
    // Trimming comes before the cut, so leading blanks do not use up the length limit.
    name = IsValidUtf8(name) && !HasControlCharacter(name) ? TruncateUtf16(TrimText(name), kMaxNicknameUnits) : "";
    std::string platform = c.form.Text("platform").value_or("");
    // An unusable platform is blanked and the login goes on.
    if (platform.size() > 16 || !IsValidUtf8(platform)) platform.clear();

    bool created = false;
    // The lookup takes reg_type together with unique_id, and Create receives the same pair, so a
    // later login with both values finds the account again.
    std::optional<std::int64_t> userId = Accounts::FindByKey(c.db, *regType, uniqueId);
    if (!userId) {
        userId = Accounts::Create(c.db, *regType, uniqueId, name, platform, c.now);
        created = true;
    }
    Accounts::RecordLogin(c.db, *userId, c.now);
    // Has to be set before OpenWallet, which reads the user from the context; this request is what
    // establishes who the user is.
    c.userId = *userId;
    const std::string token = Accounts::IssueToken(c.db, *userId, c.now);
    Wallet wallet = OpenWallet(c);
    // The ids go out as strings here, whereas UserIndex sends `id` as a number.
    return Json{{"auth", token},
                {"id", std::to_string(*userId)},
                {"uid", Accounts::DisplayId(*userId)},
                {"user_id", std::to_string(*userId)},
                {"is_reg", created},
                {"coin", wallet.Coin()},
                {"diamond", wallet.Diamond()},
                {"health", wallet.Health()}};
}

Json GetIdInfo(RequestContext& c) {
    // The account is loaded only when the setting demands a real name; otherwise the request
    // passes without a query here.
    if (c.settings.requireRealName && !Accounts::Load(c.db, c.userId).hasRealName) {
        throw Refusal("请先完成实名认证");
    }
    return nullptr;
}

Json CheckId(RequestContext& c) {
    const std::string name(TrimText(c.form.Text("name").value_or("")));
    const size_t length = CodePointCount(name);
    // Bytes and code points are limited separately: 2 to 20 characters, within kMaxRealNameBytes.
    if (!IsValidUtf8(name) || HasControlCharacter(name) || name.size() > kMaxRealNameBytes || length < 2 ||
        length > 20) {
        throw Refusal("姓名格式错误");
    }
    const std::string card(TrimText(c.form.Text("idcard").value_or("")));
    const std::optional<IdCardInfo> info = CheckIdCard(card, c.now);
    if (!info) throw Refusal("身份证号码格式错误");
    // Only the masked form of the card number and the birth date taken from it are stored, not the
    // number as submitted.
    c.db.Prepare("UPDATE users SET real_name = ?, id_card_masked = ?, birth_date = ? WHERE id = ?")
        .Bind(name, info->masked, info->birthDate, c.userId)
        .Run();
    return nullptr;
}

Json DeleteAccount(RequestContext& c) {
    Accounts::Delete(c.db, c.userId);
    return nullptr;
}

Json GameList() {
    return Json::array({
        {{"id", 4}, {"game_name", "消消乐"}, {"game_key", "Eliminate"}, {"section", 4}},
        {{"id", 5}, {"game_name", "打砖块"}, {"game_key", "DZK_Game"}, {"section", 5}},
        {{"id", 6}, {"game_name", "连连看"}, {"game_key", "SpeedLinkup"}, {"section", 6}},
        {{"id", 7}, {"game_name", "Toffo"}, {"game_key", "Sheep"}, {"section", 7}},
    });
}

// The level list printed straight to text: as a JSON tree it cost four
// times the queries of the whole reply.
std::string LevelList(const RequestContext& c, const std::vector<LevelProgress>& records) {
    std::string out = "[";
    // Reserves about 140 bytes per level so the string seldom has to grow while it is filled.
    out.reserve(records.size() * 140);
    for (size_t i = 0; i < records.size(); ++i) {
        // Records and table levels are paired by index, so `records` must follow the table's order
        // and be no longer than it.
        const Level& level = c.tables.Levels()[i];
        // Unlocked: the first level, or the one after a cleared level.
        const bool unlocked = i == 0 || records[i - 1].highScore >= 1;
        if (i > 0) out += ',';
        // Writes straight into `out`, so the entry has to be closed before the next comma or the
        // closing bracket is added.
        JsonObjectText entry(out);
        entry.Field("level_id", level.hallLevel)
            .Field("total_level_id", level.hallLevel)
            .Field("level_name", LevelText(level))
            .Field("game_id", level.gameType)
            .Field("desc", "")
            .Field("status", unlocked ? 1 : 0)
            .Field("high_score", records[i].highScore)
            .Field("user_id", c.userId)
            .Field("stars", records[i].stars);
        entry.Close();
    }
    out += ']';
    return out;
}

std::string UserIndex(RequestContext& c) {
    const Account account = Accounts::Load(c.db, c.userId);
    Wallet wallet = OpenWallet(c);
    Progress progress(c.db, c.tables, c.userId, ChallengeWeek(c.settings.weeklyChallengeReset, c.now));

    // Read once and shared by the island states and the level list, so both describe the same
    // progress.
    const std::vector<LevelProgress> records = progress.ChapterLevels();
    Json islands = Json::object();
    const std::vector<IslandGift> states = progress.IslandStates(records);
    // Island keys count from "1", while the vector counts from 0.
    for (size_t i = 0; i < states.size(); ++i) islands[std::to_string(i + 1)] = static_cast<int>(states[i]);
    std::string out;
    JsonObjectText data(out);
    // The level list is already JSON text, so it goes in through Printed; the other values go
    // through Field.
    data.Field("health", wallet.Health())
        .Field("games", GameList())
        .Printed("levels", LevelList(c, records))
        .Field("big_level", islands)
        .Field("id", c.userId)
        .Field("usr_name", account.name)
        .Field("uid", Accounts::DisplayId(c.userId))
        .Field("usr_avatar", account.avatar)
        .Field("wx_avatar", "")
        .Field("usr_login_ip", "")
        .Field("usr_wxopenid", "")
        .Field("usr_sex", 0)
        .Field("usr_login_num", account.loginNum)
        .Field("usr_time", account.createdAt)
        .Field("usr_login_time", account.loginTime)
        .Field("diamond", wallet.Diamond())
        .Field("coin", wallet.Coin())
        .Field("region", "")
        .Field("roles_buy", "")
        .Field("level_desc", "")
        .Field("platform", account.platform)
        .Field("usr_rank", 0)
        .Field("is_bind_apple", account.regType == 2 ? 1 : 0)
        .Field("email_no_read", Mailbox(c.db, c.userId).UnreadCount());
    // The object must be closed before `out` is returned, since the writer appends to that string.
    data.Close();
    return out;
}

Json CheckProduct(RequestContext& c) {
    Wallet wallet = OpenWallet(c);
    return Json{{"health", wallet.Health()}, {"diamond", wallet.Diamond()}, {"coin", wallet.Coin()}};
}

Json NewHealth(RequestContext& c) {
    Wallet wallet = OpenWallet(c);
    return Json{{"health", wallet.Health()}, {"time_wait", wallet.TimeWait()}};
}

// `max` is the highest value accepted; the lowest is 1 for each part.
struct AvatarRange {
    const char* field;
    int max;
};

Json SetName(RequestContext& c) {
    const std::string raw = c.form.Text("nickname").value_or("");
    // Checked on the raw text, so a control character at either end is refused instead of being
    // trimmed away.
    if (!IsValidUtf8(raw) || HasControlCharacter(raw)) throw Refusal(kBadParameter);
    const std::string nickname(TrimText(raw));
    // Counts UTF-16 units and allows 2 to 14. A character outside the basic plane takes two units,
    // so a single such emoji meets the minimum.
    const size_t units = Utf16Length(nickname);
    if (units <= 1) throw Refusal("文字数量过少");
    if (units >= 15) throw Refusal("文字数量过多");

    // The four avatar parts come together or not at all, in this order.
    static constexpr AvatarRange kParts[] = {{"face", 3}, {"kit", 17}, {"hair", 14}, {"body", 3}};
    std::vector<int> parts;
    for (const AvatarRange& part : kParts) {
        const std::optional<int> value = c.form.OptionalInt(part.field);
        if (value && (*value < 1 || *value > part.max)) throw Refusal(kBadParameter);
        if (value) parts.push_back(*value);
    }
    // Everything is validated before the first UPDATE, so a refused request changes neither name
    // nor avatar.
    if (!parts.empty() && parts.size() != 4) throw Refusal(kBadParameter);

    c.db.Prepare("UPDATE users SET usr_name = ? WHERE id = ?").Bind(nickname, c.userId).Run();
    if (!parts.empty()) {
        // Face 1, kit 5, hair 14 and body 2 are stored as "1:5:14:2"; the order comes from kParts.
        const std::string avatar = fmt::format("{}:{}:{}:{}", parts[0], parts[1], parts[2], parts[3]);
        c.db.Prepare("UPDATE users SET avatar = ? WHERE id = ?").Bind(avatar, c.userId).Run();
    }
    // Read back so that the reply carries the stored avatar even when the request sent only a
    // nickname.
    const Account account = Accounts::Load(c.db, c.userId);
    return Json{{"usr_name", account.name}, {"usr_avatar", account.avatar}};
}

}  // namespace

void AddAccountRoutes(RouteList& routes) {
    // The routes whose handlers write to the database directly or through Accounts are added
    // without Access::ReadFirst; the others have it. Adding a write to one of those means looking
    // at its access mode again.
    routes.push_back({"/app/app/upgrade", false, Upgrade, Access::ReadFirst});
    routes.push_back({"/app/app/common_login", false, CommonLogin});
    routes.push_back({"/app/user/status", true, Status, Access::ReadFirst});
    routes.push_back({"/app/user/get_id_info", true, GetIdInfo, Access::ReadFirst});
    routes.push_back({"/app/user/check_id", true, CheckId});
    // Despite the path, this deletes the account; it does not merely end a session.
    routes.push_back({"/app/user/logout", true, DeleteAccount});
    // UserIndex returns finished text instead of a Json value, so it fills the last slot and the
    // usual handler is null.
    routes.push_back({"/app/user/index", true, nullptr, Access::ReadFirst, UserIndex});
    routes.push_back({"/app/game/check_product", true, CheckProduct, Access::ReadFirst});
    routes.push_back({"/app/user/new_health", true, NewHealth, Access::ReadFirst});
    routes.push_back({"/app/user/set_name", true, SetName});
}

}  // namespace server
