#pragma once
// The ranking tab (right of the chapter map): the player's weekly place, the
// days left, the top ten, the weekly prize's blind box, the challenge
// coupons, and the rules, rewards, share and challenge-level panels. A
// challenge card opens the level-start dialog for its level.

#include "foundation/Get_Share_Link.h"
#include "hall/Hall_Net.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

class hallMgr;

namespace Hall_Net {

struct Other_Rank_Data {
    std::string stars;
    std::string ser_id;
    std::string usr_name;
    int position = 0;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "stars", stars);
        Field(j, "ser_id", ser_id);
        Field(j, "usr_name", usr_name);
        Field(j, "position", position);
    }
};

struct User_Rank_Data {
    int rank = 0;  // 0 = not ranked
    std::string usr_name;
    std::string stars;

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "rank", rank);
        Field(j, "usr_name", usr_name);
        Field(j, "stars", stars);
    }
};

struct Rank_Data {
    std::optional<std::vector<Other_Rank_Data>> list;
    User_Rank_Data my;
    int left_day = 0;

    void ReadJson(const engine::json::Json& j) {
        std::vector<Other_Rank_Data> rows;
        if (engine::json::Field(j, "list", rows)) list = std::move(rows);
        engine::json::Field(j, "my", my);
        engine::json::Field(j, "left_day", left_day);
    }
};

using Hall_Get_Rank = Reply<Rank_Data>;

}  // namespace Hall_Net

class hall_rankMenu : public engine::Component {
public:
    static constexpr int kRows = 10;
    static inline const std::string kCouponText = "拥有挑战券:";

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::ui::Text> userCount;
    engine::Ref<engine::ui::Text> previousScore;
    engine::Ref<engine::ui::Text> surplusDay;
    engine::Ref<engine::ui::Text> challengeNum;
    std::vector<engine::Ref<engine::Node>> rankList;
    std::vector<engine::Ref<engine::Node>> rankLevelList;
    engine::Ref<engine::Node> challengeMenu, challengeBG;
    engine::Ref<engine::ui::ScrollRect> challengeScroll;
    engine::Ref<engine::Node> ruleMenu, ruleBG;
    engine::Ref<engine::Node> rankRewardMenu, rankRewardBG;
    engine::Ref<engine::Node> shareMenu, shareBG;
    std::vector<Hall_Net::Wechat_Share_Link> wechatShare;
    int targetIndex = 0;

    void initChallenge();
    void initRankShare();
    void initRankLevelList(const std::vector<Hall_Net::Rank_Level_Data>& data);
    void GetShareLink(int id);
    void openRankLevel();
    void sendRankData();
    void setRankList(const Hall_Net::Rank_Data& data);
    void updataRankChallenge(int num);

    // "50+" unranked, the number from 50 on, else three digits ("007").
    static std::string PlaceText(int rank);
    // Where the challenge list opens (1 top, 0 bottom) for the last scored card.
    static float ScrollPosition(int targetIndex);

    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Node& Card() const;
    // A panel template under the canvas, hidden, closed by its "BG/Button_Close".
    engine::Node& CreatePanel(const std::string& path, engine::Ref<engine::Node>& bg);
    void OpenPanel(const engine::Ref<engine::Node>& menu, const engine::Ref<engine::Node>& bg);
    void FillLevelCard(engine::Node& card, const Hall_Net::Rank_Level_Data& entry, size_t index);
    void StartChallenge(int levelId);
    void Share();
};
