#pragma once
// The play screen's level controller. It reads the level table, lays out the
// 20 x 12 bricks and the first ball, drives the level through its game
// states, runs the clock with its two star bars, the no-die time and the
// dropping of extra balls, turns prop events into their effects, creates
// falling props, plays the screen effects and reports the result.

#include "brick/Events.h"
#include "brick/LevelData.h"
#include "brick/Prop.h"
#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
class RectTransform;
}  // namespace engine::ui
namespace engine::physics {
class BoxCollider2D;
}

namespace Quon::DZK {

class Ball;

class Playing : public engine::Component {
public:
    static inline bool PassLevel = false;
    static inline bool haveFailShare = false;
    static inline std::vector<int> StarRank;
    static inline int UserStart = 1;
    static inline float PlayGameTime = 0.0f;
    static inline bool GoOnNoDie = false;
    static inline int FallBallNum = 0;
    static inline bool isFallBall = false;
    static constexpr float FallBallTime = 0.3f;
    static inline std::optional<LevelTable> DZK_level;
    static inline float Prop_NoDie_Time = 0.0f;
    static inline bool gameOverAwaited = false;
    static inline std::vector<std::function<void()>> afterGameOver;

    static constexpr float kNoDieSeconds = 10.0f;
    static constexpr int kMaxStars = 3;
    static inline const std::vector<int> kDefaultStarRank = {20, 40};
    static constexpr const char* kLevelTable = "DZK/Data/dzk_level";
    static constexpr const char* kBadLevel = "关卡数据异常，返回大厅";

    static void ResetStatics();
    // Stars for a win after `seconds` with these limits.
    static int StarsFor(const std::vector<int>& rank, float seconds);
    // The widths of the three- and two-star bars at `seconds`, from full.
    struct StarBars {
        std::optional<float> three;
        std::optional<float> two;
    };
    static StarBars StarCut(const std::vector<int>& rank, float seconds);

    static void SendGameOver(int level_id, int status, int stars);
    // Runs `then` once the end report last sent has its reply (at once when
    // none is awaited).
    static void WhenGameOverReplied(std::function<void()> then);
    static void SendStartGame(int level_id, std::function<void()> callback);
    static void GoHall();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    Ball* AddBall();
    void PrepareInit();
    void NextLeve();
    void StarRankDeal();
    void ShowStarCut();
    engine::Node* AddMenu(const std::string& name);
    void AddGuide(const std::string& name);
    void ShowBuyProp();
    void AddOneBall();
    void GoOnGame();
    void isDieCallBack(bool isDie);

private:
    void GameStateChange(EnumGameState oldState, EnumGameState newState);
    void PlayingEventCallBack(EnumPlayingEvent event);
    void SpecialEffectsCallBack(EnumSpecialEffects effect);
    void PropEventCallBack(EnumPropEvent event);
    void PropCreateCallBack(Prop::EnumPropType type, int x, int y);

    void TakeReferences();
    void ShowTopBar();
    void ReadLevelTable();
    void get_level();
    engine::Routine FetchOnline();
    void init_level(const dataStruct& data);
    void AddBrick(const CellData& cell, int x, int y);
    void RefuseLevel(const std::string& why);
    void SetBottomWall(bool solid);
    void SetBarWidth(const engine::Ref<engine::ui::RectTransform>& bar, float width);
    void OnButton(engine::Node& node);
    void DropBalls(float dt);

    engine::Ref<engine::Node> ballBoxGO_;
    engine::Ref<engine::Node> BrickBoxGO_;
    engine::Ref<engine::Node> PropBoxGO_;
    engine::Ref<engine::Node> MenuGo_;
    engine::Ref<engine::Node> UserPropertyBox_;
    engine::Ref<engine::Node> WallBottomGo_;
    engine::Ref<engine::physics::BoxCollider2D> WallBottomBoxCollider2D_;
    engine::Ref<engine::ui::Text> NowLevelString_;
    engine::Ref<engine::ui::Text> PlayGameTimeText_;
    engine::Ref<engine::ui::RectTransform> StarThree_;
    engine::Ref<engine::ui::RectTransform> StarTwo_;
    float FallBallAddTime_ = 0.0f;
    bool refused_ = false;

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Playing", &ResetStatics};
};

}  // namespace Quon::DZK
