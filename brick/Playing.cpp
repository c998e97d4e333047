/*
 * Runs a brick level as a chain of game states. Start gathers the scene references, PrepareInit
 * wipes the previous level, get_level finds the data, and init_level builds it and sets Prepare,
 * from where GameStateChange picks each next step. While the state is Running, Update advances the
 * clock, the no-die time and the ball drops. Props, bricks and menus act on it through the events
 * subscribed in Awake. Progress is kept in statics that outlast the component, and the two server
 * reports are static as well, so their replies need no live Playing.
 */
#include "brick/Playing.h"

#include "brick/AppStateManage.h"
#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/BuyProp.h"
#include "brick/Config.h"
#include "brick/Data.h"
#include "brick/Debug.h"
#include "brick/Game.h"
#include "brick/GameStateNotice.h"
#include "brick/LevelService.h"
#include "brick/Menu.h"
#include "brick/Racket.h"
#include "brick/SoundsHandle.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/GameLevelNet.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Notice.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Guard.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/HttpOperation.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace Quon::DZK {
namespace {

bool Running() { return GameStateNotice::Is(EnumGameState::Running); }

// Gives an empty Ref when the node or the component is missing. Code that uses it then gets null
// from TryGet and skips its step, so an incomplete scene loses a feature rather than crashing.
template <typename T>
engine::Ref<T> RefTo(engine::Node* node) {
    T* component = node ? node->GetComponent<T>() : nullptr;
    return component ? engine::Ref<T>(component) : engine::Ref<T>{};
}

// Overload for the node itself. A plain RefTo(node) call lands here because the template above
// cannot deduce T from its argument.
engine::Ref<engine::Node> RefTo(engine::Node* node) { return node ? engine::Ref<engine::Node>(node) : engine::Ref<engine::Node>{}; }

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.TryGet()) t->SetText(value);
}

// Replays an effect whose animator is driven by the isPlay flag. This function leaves the flag
// true, so setting true alone next time would change nothing; going through false first gives a
// fresh change.
void Restart(engine::Node* target) {
    auto* animator = target ? target->GetComponent<engine::anim::Animator>() : nullptr;
    if (!animator) return;
    animator->SetBool("isPlay", false);
    animator->SetBool("isPlay", true);
}

// Reads x and y from the prefab's position array and drops any depth: [1.5, -3, 7] gives (1.5, -3,
// 0). A position that is missing, too short or not numeric gives a default Vec3.
engine::Vec3 TemplatePosition(const nlohmann::json& prefab) {
    const nlohmann::json p = prefab.value("position", nlohmann::json::array());
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return {};
    return {p[0].get<float>(), p[1].get<float>(), 0.0f};
}

}  // namespace

// Registered with ProcessState in the header as this class's reset. It must cover each static that
// changes at run time, so a new one needs a line here. PrepareInit resets only what belongs to a
// single level and leaves the level table and the waiting callbacks alone.
void Playing::ResetStatics() {
    PassLevel = false;
    haveFailShare = false;
    StarRank.clear();
    UserStart = 1;
    PlayGameTime = 0.0f;
    GoOnNoDie = false;
    FallBallNum = 0;
    isFallBall = false;
    DZK_level.reset();
    Prop_NoDie_Time = 0.0f;
    gameOverAwaited = false;
    afterGameOver.clear();
}

// An empty function is ignored. While a report is awaited the callback is queued, and
// GameOverReplied later runs the queue in the order it was filled.
void Playing::WhenGameOverReplied(std::function<void()> then) {
    if (!then) return;
    if (!gameOverAwaited) return then();
    afterGameOver.push_back(std::move(then));
}

namespace {

void GameOverReplied() {
    Playing::gameOverAwaited = false;
    // The queue is moved out and the flag lowered before any callback runs. A callback may then
    // send a new report or register another waiter without changing the list being looped over.
    auto waiting = std::move(Playing::afterGameOver);
    Playing::afterGameOver.clear();
    for (auto& then : waiting) then();
}

}  // namespace

// Walks the limits from the shortest time and stops at the first one not exceeded. With {20, 40},
// 20.9 s counts as 20 and gives 3 stars, 35 s gives 2 and 41 s gives 1. Fewer than two limits give
// 1 star.
int Playing::StarsFor(const std::vector<int>& rank, float seconds) {
    const int n = static_cast<int>(rank.size());
    if (n < 2) return 1;
    const int t = static_cast<int>(seconds);
    for (int i = 0; i < n; ++i) {
        // The clamp matters for longer lists: with three limits the first would give 4 stars and
        // is held at kMaxStars.
        if (t <= rank[i]) return std::clamp(n + 1 - i, 1, kMaxStars);
    }
    return 1;
}

// Sets at most one bar, the one now shrinking; an unset value means the caller leaves that bar as
// it is. With {20, 40}, 15 s gives the three-star bar a quarter of its width, and 30 s gives the
// two-star bar half.
Playing::StarBars Playing::StarCut(const std::vector<int>& rank, float seconds) {
    StarBars out;
    if (rank.size() < 2) return out;
    const int t = static_cast<int>(seconds);
    const float full = Config::Star::width;
    if (t <= rank[0]) {
        // The branch is chosen by whole seconds but the width uses the exact time. At 20.5 s with
        // a limit of 20 the result would be negative, so the clamp holds it at zero and the bar
        // ends up empty before the next one starts.
        out.three = std::clamp(full * (rank[0] - seconds) / rank[0], 0.0f, full);
    } else if (t <= rank[1]) {
        out.two = std::clamp(full * (rank[1] - seconds) / static_cast<float>(rank[1] - rank[0]), 0.0f, full);
    }
    return out;
}

// Subscribes here rather than in Start because Start can already set the Loading state, whose
// handler opens the bottom wall and refills the star bars. Each On needs its matching Off in
// OnDestroy, or the event would keep a handler to a destroyed component.
void Playing::Awake() {
    Events::GameState::GameStateChangeEvent.On(this, &Playing::GameStateChange);
    Events::Playing::PlayingEvent.On(this, &Playing::PlayingEventCallBack);
    Events::Playing::SpecialEffects::SpecialEffectsEvent.On(this, &Playing::SpecialEffectsCallBack);
    Events::Playing::Prop::PropEvent.On(this, &Playing::PropEventCallBack);
    Events::Playing::Prop::PropCreateEvent.On(this, &Playing::PropCreateCallBack);
}

void Playing::OnDestroy() {
    Events::GameState::GameStateChangeEvent.Off(this, &Playing::GameStateChange);
    Events::Playing::PlayingEvent.Off(this, &Playing::PlayingEventCallBack);
    Events::Playing::SpecialEffects::SpecialEffectsEvent.Off(this, &Playing::SpecialEffectsCallBack);
    Events::Playing::Prop::PropEvent.Off(this, &Playing::PropEventCallBack);
    Events::Playing::Prop::PropCreateEvent.Off(this, &Playing::PropCreateCallBack);
}

void Playing::Start() {
    engine::Node& self = GetNode();
    Game::BindTouch(self.Find("Canvas/暂停按钮"), [this](engine::Node& n) { OnButton(n); });
    ShowTopBar();
    // Must come before SetBottomWall and ReadLevelTable. Both work through these references and
    // silently do nothing where one is still empty.
    TakeReferences();
    if (engine::Node* box = UserPropertyBox_.TryGet()) box->SetActive(false);
    SetBottomWall(false);
    if (engine::Node* area = self.Find("Canvas/触摸移动区域")) {
        engine::ui::EventTrigger::Ensure(*area).AddListener(engine::ui::EventTriggerType::PointerDown,
                                                            [](engine::ui::PointerEventData&) { Racket::StartAtCorrectPosition = true; });
    }
    // The developer switch: on, a ball at the bottom is lost; off, it bounces.
    if (engine::Node* toggle = self.Find("Canvas/是否死亡")) {
        if (auto* t = toggle->GetComponent<engine::ui::Toggle>()) {
            // Holds a Ref instead of a bare this, so a toggle that fires after the component is
            // gone does nothing.
            t->OnValueChanged().Add([self = engine::Ref<Playing>(this)](bool on) {
                if (Playing* playing = self.TryGet()) playing->isDieCallBack(on);
            });
        }
    }
    SoundsHandle::AudioBGMPlay("");
    // Last, because it can build the whole level at once when the table is local, and that needs
    // the wall, the boxes and the labels in place.
    ReadLevelTable();
}

void Playing::ShowTopBar() {
    engine::Guard("brick top bar", [this] {
        engine::Node* holder = GetNode().Find("Canvas/当前关卡");
        const Data::Prefab prefab = Data::GetPrefab("DZK_toplevelBG");
        if (!holder || !prefab) return;
        engine::Node& bar = GetWorld().Instantiate(*prefab, holder);
        bar.SetName("toplevel");
        // The level text is read only after IsHaveLevel confirms the current level has data;
        // otherwise the label keeps the prefab's own text.
        if (engine::Node* label = bar.Find("level/Text"); label && LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
            if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(LevelDataMgr::GetLevelData().LevelText);
        }
        Game::BindTouch(bar.Find("pauseBtn"), "暂停按钮", [this](engine::Node& n) { OnButton(n); });
    });
}

void Playing::TakeReferences() {
    engine::Node& self = GetNode();
    ballBoxGO_ = RefTo(self.Find("Game/BallBox"));
    BrickBoxGO_ = RefTo(self.Find("Game/BrickBox"));
    PropBoxGO_ = RefTo(self.Find("Game/PropBox"));
    MenuGo_ = RefTo(self.Find("Canvas/Menu"));
    UserPropertyBox_ = RefTo(self.Find("Canvas/user_property"));
    WallBottomGo_ = RefTo(self.Find("Game/WallBox/Wall-Bottom"));
    WallBottomBoxCollider2D_ = RefTo<engine::physics::BoxCollider2D>(self.Find("Game/WallBox/Wall-Bottom"));
    NowLevelString_ = RefTo<engine::ui::Text>(self.Find("Canvas/当前关卡"));
    PlayGameTimeText_ = RefTo<engine::ui::Text>(self.Find("Canvas/游戏时间"));
    StarThree_ = RefTo<engine::ui::RectTransform>(self.Find("Canvas/星级展示/star3/starMask"));
    StarTwo_ = RefTo<engine::ui::RectTransform>(self.Find("Canvas/星级展示/star2/starMask"));
}

// A table that cannot be read is fatal only when levels come from it. With LoadingLevelInOnline
// set, the error is logged and the level is still prepared, since get_level then asks the server
// and never touches DZK_level.
void Playing::ReadLevelTable() {
    std::string why = "missing";
    if (auto text = engine::Resources::Get().LoadText(kLevelTable)) DZK_level = LevelReader::ReadTable(*text, &why);
    if (DZK_level) {
        PrepareInit();
        return;
    }
    Debug::LogError("本地关卡信息加载失败!~");
    if (Config::Playing::LoadingLevelInOnline) {
        PrepareInit();
    } else {
        RefuseLevel(why);
    }
}

// A solid wall is a real collider that balls bounce off, and its sprite is shown. An open wall is
// a hidden trigger that balls pass through.
void Playing::SetBottomWall(bool solid) {
    if (engine::physics::BoxCollider2D* box = WallBottomBoxCollider2D_.TryGet()) box->SetTrigger(!solid);
    if (engine::Node* wall = WallBottomGo_.TryGet()) {
        if (auto* sprite = wall->GetComponent<engine::render::SpriteRenderer>()) sprite->SetEnabled(solid);
    }
}

// The switch states whether balls can be lost, the opposite of a solid wall, hence the negation.
void Playing::isDieCallBack(bool isDie) { SetBottomWall(!isDie); }

// Used for the first level, a restart and the next level alike. It ends either by calling
// get_level directly or by clearing the old bricks and leaving that call to the BrickDestroyEnd
// event.
void Playing::PrepareInit() {
    Debug::Log("准备开始");
    DataMgrScenes::ClearRes();
    // Must be cleared before Loading is set. The Loading handler emits CanDie to open the wall and
    // end the no-die time, and CanDie is ignored while GoOnNoDie is true.
    GoOnNoDie = false;
    GameStateNotice::SetGameState(EnumGameState::Loading);
    PassLevel = false;
    haveFailShare = false;
    PlayGameTime = 0.0f;
    UserStart = 1;
    FallBallNum = 0;
    isFallBall = false;
    Brick::nowBrickState = EnumBrickState::Default;
    Ball::BallInit();
    Ball::isChangeBig = false;
    // Only the label depends on isDZK; get_level looks up Config::Level in both cases.
    SetText(NowLevelString_, "Level " + std::to_string(LevelDataMgr::isDZK ? Config::Level : Config::HallLevel));
    Game::ClearChildNode(ballBoxGO_.TryGet());
    Game::ClearChildNode(PropBoxGO_.TryGet());
    engine::Node* bricks = BrickBoxGO_.TryGet();
    // Fetch at once when there is nothing to clear, even if a count went stale.
    if (Brick::SurplusAllBrickNum <= 0 || !bricks || bricks->ChildCount() == 0) {
        Brick::SurplusAllBrickNum = 0;
        get_level();
    } else {
        // No get_level here: BrickDestroyEnd triggers it, so the new layout and its counters do
        // not mix with bricks still being removed.
        Game::ClearChildNode(bricks);
    }
}

// Picks the source and hands the level to init_level. The table path finishes within this call,
// while the online path returns at once and builds the level some frames later.
void Playing::get_level() {
    if (Config::Playing::LoadingLevelInOnline) {
        StartRoutine(FetchOnline());
        return;
    }
    if (!DZK_level) return RefuseLevel("no level table");
    const auto found = DZK_level->levels.find(Config::Level);
    if (found == DZK_level->levels.end()) return RefuseLevel("level " + std::to_string(Config::Level) + " is missing");
    const LevelRead read = LevelReader::ReadLevel(found->second);
    if (!read.level) return RefuseLevel(read.error);
    init_level(*read.level);
}

// Waits one frame at a time and pumps the service itself while the request is open. Each way out
// either refuses the level or builds it, so the screen is not left waiting in Loading.
engine::Routine Playing::FetchOnline() {
    const std::shared_ptr<engine::HttpOperation> op = LevelService::Send(Config::Level);
    while (!op->IsDone()) {
        LevelService::Pump();
        co_await engine::NextFrame{};
    }
    if (!op->Succeeded()) {
        RefuseLevel(op->Error());
        co_return;
    }
    // Parsing with exceptions off turns broken text into a discarded value, which fails the
    // is_object test below instead of throwing inside the routine.
    const nlohmann::json reply = nlohmann::json::parse(op->Body(), nullptr, false);
    if (!reply.is_object() || !reply.contains("state") || !reply["state"].is_number_integer()) {
        RefuseLevel("unreadable level reply");
        co_return;
    }
    // Success needs state 1 and the level as a string in data; that string is then parsed
    // separately by ReadLevelText.
    if (reply["state"].get<int>() != 1 || !reply.contains("data") || !reply["data"].is_string()) {
        Debug::Log(reply.value("msg", std::string()));
        RefuseLevel("level refused");
        co_return;
    }
    const LevelRead read = LevelReader::ReadLevelText(reply["data"].get<std::string>());
    if (!read.level) {
        RefuseLevel(read.error);
        co_return;
    }
    init_level(*read.level);
}

void Playing::RefuseLevel(const std::string& why) {
    engine::Log::Warningf("brick-breaker: level {} not played: {}", Config::Level, why);
    // Each refusal is logged, but only the first shows the message and schedules the return to the
    // lobby. The flag is not cleared again, because the component is on its way out.
    if (refused_) return;
    refused_ = true;
    Game::Toast(kBadLevel);
    // Time to read the message before the lobby replaces this scene.
    Invoke(1.5f, [] { AppStateManage::SetAppState(EnumAppState::Hall); });
}

// Needs an empty brick box, which PrepareInit arranges. The shared brick counters, ball speed and
// guide settings are written before the ball is made and the state moves on.
void Playing::init_level(const dataStruct& data) {
    Brick::InitBrickBox();
    Brick::SurplusBrickNum = 0;
    Brick::SurplusAllBrickNum = 0;
    Debug::Log("BallSpeed =" + std::to_string(data.BallSpeed));
    // The default limits apply only when the level has none. A list that is present but too short
    // is kept, and StarRankDeal then skips the rating.
    StarRank = data.StarRank.value_or(kDefaultStarRank);
    Ball::BallSpeed = data.BallSpeed;
    Config::Playing::HasGuide = data.HasGuide;
    Config::Playing::GuideID = data.GuideID;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kCols; ++x) {
            const CellData& cell = data.Map[y][x];
            if (!cell.hasBrick) continue;
            ++Brick::SurplusAllBrickNum;
            AddBrick(cell, x, y);
            // Two counts are kept: the total covers each brick cell and tells PrepareInit whether
            // there is something to clear, while this one leaves out wall bricks and isNoDie
            // bricks. A level with 30 cells, 4 of them walls and 1 isNoDie, gives 30 and 25.
            if (cell.BrickType != static_cast<int>(Brick::EnumBrickType::WallBrick) && !cell.isNoDie) ++Brick::SurplusBrickNum;
        }
    }
    AddBall();
    Debug::Log("准备完毕 可以开始游戏了 Brick.SurplusBrickNum =" + std::to_string(Brick::SurplusBrickNum));
    // Has to be the last step, because the Prepare handler moves straight on to BuyProp and the
    // level must be complete by then.
    GameStateNotice::SetGameState(EnumGameState::Prepare);
}

void Playing::AddBrick(const CellData& cell, int x, int y) {
    engine::Node* box = BrickBoxGO_.TryGet();
    const Data::Prefab prefab = Data::GetPrefab("Brick");
    if (!box || !prefab) return;
    engine::Node& node = GetWorld().Instantiate(*prefab, box);
    node.SetName("Brick");
    node.SetActive(true);
    Brick* brick = node.GetComponent<Brick>();
    // A prefab without the script still yields a working brick, since Init below needs the
    // component.
    if (!brick) brick = &node.AddComponent<Brick>();
    Brick::InitArgs args;
    args.brickType = static_cast<Brick::EnumBrickType>(cell.BrickType);
    args.hp = cell.hp;
    args.x = x;
    args.y = y;
    args.color = cell.color;
    args.BrickSprite = static_cast<Brick::EnumBrickSpriteType>(cell.BrickSprite);
    args.hasFallProp = cell.hasPropFall;
    args.propType = static_cast<Prop::EnumPropType>(cell.PropType);
    args.isNoDie = cell.isNoDie;
    brick->Init(args);
}

// Places the ball at the position stored in the prefab and leaves its motion to the caller.
// Returns null when the box, the prefab or the Ball component is missing.
Ball* Playing::AddBall() {
    engine::Node* box = ballBoxGO_.TryGet();
    const Data::Prefab prefab = Data::GetPrefab("Ball");
    if (!box || !prefab) return nullptr;
    engine::Node& node = GetWorld().Instantiate(*prefab, box);
    node.SetName("Ball");
    node.SetPosition(TemplatePosition(*prefab));
    node.SetActive(true);
    return node.GetComponent<Ball>();
}

// Adds a ball to those in play and sends it straight down at the level's speed. The ball takes on
// Impact if that effect is active, since the Impact event reached only the balls that existed when
// it was sent.
void Playing::AddOneBall() {
    if (Ball* ball = AddBall()) {
        ball->isSplit = true;
        ball->SetVelocity(0.0f, -Ball::BallSpeed);
        ball->AddBallNum();
        if (Brick::nowBrickState == EnumBrickState::Impact) ball->Let_Ball_Impact();
    }
    GameStateNotice::SetGameState(EnumGameState::Running);
}

// Continues the same level after the balls were lost: leftover balls are cleared and one new ball
// is made, while bricks, clock and score limits stay as they were.
void Playing::GoOnGame() {
    Ball::BallInit();
    Game::ClearChildNode(ballBoxGO_.TryGet());
    if (Ball* ball = AddBall()) {
        ball->isSplit = true;
        ball->SetVelocity(0.0f, -Ball::BallSpeed);
        ball->SetVelocity(0.0f, 0.0f);
        if (Brick::nowBrickState == EnumBrickState::Impact) ball->Let_Ball_Impact();
    }
    GameStateNotice::SetGameState(EnumGameState::Running);
}

void Playing::NextLeve() {
    ++Config::Level;
    PrepareInit();
}

// The central switch of the level. Some cases set the next state themselves, so one call can run
// through several: Prepare leads to BuyProp, and a Guide without a valid page leads to Running.
void Playing::GameStateChange(EnumGameState, EnumGameState newState) {
    switch (newState) {
        case EnumGameState::Loading:
            Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::CanDie);
            SetBarWidth(StarThree_, Config::Star::width);
            SetBarWidth(StarTwo_, Config::Star::width);
            break;
        case EnumGameState::Prepare:
            GameStateNotice::SetGameState(EnumGameState::BuyProp);
            break;
        case EnumGameState::BuyProp:
            ShowBuyProp();
            break;
        case EnumGameState::Guide:
            // No such tutorial: play rather than wait on a page that never comes.
            if (Config::Playing::GuideID < 0 || Config::Playing::GuideID > 5) {
                GameStateNotice::SetGameState(EnumGameState::Running);
            } else {
                // GuideID counts from 0 and the prefabs from 1, so 0 opens Guide1 and 5 opens
                // Guide6.
                AddGuide("Guide" + std::to_string(Config::Playing::GuideID + 1));
            }
            break;
        case EnumGameState::NotHaveBall:
            AddMenu("闯关失败菜单");
            break;
        case EnumGameState::StarShow:
            // Props still falling are removed first, so none can be caught while the rating is on
            // screen.
            Game::ClearChildNode(PropBoxGO_.TryGet());
            StarRankDeal();
            break;
        case EnumGameState::End:
            Debug::Log("游戏结束");
            // Only a win is reported from here, with the stars StarRankDeal stored in UserStart.
            // An end without a pass goes straight to the lobby.
            if (PassLevel) {
                AddMenu("闯关成功菜单");
                if (LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
                    SendGameOver(LevelDataMgr::GetLevelData().HallLevel, 1, UserStart);
                }
            } else {
                GoHall();
            }
            break;
        case EnumGameState::NextLeve:
            // In this mode the next level is built in the same scene; otherwise the next level is
            // selected and the Hall scene is loaded.
            if (LevelDataMgr::isDZK) {
                NextLeve();
            } else {
                LevelDataMgr::SetNextLevelData();
                StartRoutine(DataMgrScenes::LoadScene("Hall"));
            }
            break;
        case EnumGameState::ReStart:
            PrepareInit();
            break;
        default:
            break;
    }
}

void Playing::ShowBuyProp() {
    const Data::Prefab prefab = Data::GetPrefab("购买道具");
    engine::Node* menu = MenuGo_.TryGet();
    if (!prefab || !menu) return;
    Game::ClearChildNode(menu);
    engine::Node& panel = GetWorld().Instantiate(*prefab, menu);
    panel.SetName("buyItem");
    if (!panel.GetComponent<BuyProp>()) panel.AddComponent<BuyProp>();
}

void Playing::AddGuide(const std::string& name) {
    const Data::Prefab prefab = Data::GetPrefab(name);
    engine::Node* menu = MenuGo_.TryGet();
    if (!prefab || !menu) return;
    Game::ClearChildNode(menu);
    engine::Node& guide = GetWorld().Instantiate(*prefab, menu);
    guide.SetName(name);
    guide.SetActive(true);
    if (!guide.AddComponentByName("Quon.DZK.Guide")) Debug::LogError("Guide component missing");
}

// Shows one menu at a time by clearing the holder first. The copy takes the prefab's name, which
// Menu uses to tell which menu it is. Null means nothing was shown, and OnButton relies on that
// before it pauses.
engine::Node* Playing::AddMenu(const std::string& name) {
    const Data::Prefab prefab = Data::GetPrefab(name);
    engine::Node* menu = MenuGo_.TryGet();
    if (!prefab || !menu) return nullptr;
    Game::ClearChildNode(menu);
    engine::Node& copy = GetWorld().Instantiate(*prefab, menu);
    copy.SetName(name);
    copy.SetActive(true);
    copy.AddComponent<Menu>();
    return &copy;
}

// Does nothing outside Running, so pauses, menus and loading cost the player neither star time nor
// no-die time.
void Playing::Update(float dt) {
    if (!Running()) return;
    if (Prop_NoDie_Time > 0.0f) {
        Prop_NoDie_Time -= dt;
        if (Prop_NoDie_Time <= 0.0f) {
            Prop_NoDie_Time = 0.0f;
            // The wall is opened by the CanDie handler rather than here, so expiry and a direct
            // CanDie event take the same path.
            Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::CanDie);
        }
    }
    PlayGameTime += dt;
    SetText(PlayGameTimeText_, std::to_string(static_cast<int>(PlayGameTime)) + "s");
    ShowStarCut();
    DropBalls(dt);
}

void Playing::DropBalls(float dt) {
    if (!isFallBall || FallBallNum <= 0) return;
    FallBallAddTime_ += dt;
    if (FallBallAddTime_ < FallBallTime) return;
    FallBallAddTime_ = 0.0f;
    --FallBallNum;
    AddOneBall();
    if (FallBallNum <= 0) isFallBall = false;
}

void Playing::SetBarWidth(const engine::Ref<engine::ui::RectTransform>& bar, float width) {
    if (engine::ui::RectTransform* rect = bar.TryGet()) {
        rect->SetSize({std::clamp(width, 0.0f, Config::Star::width), Config::Star::height});
    }
}

void Playing::ShowStarCut() {
    const StarBars bars = StarCut(StarRank, PlayGameTime);
    if (bars.three) SetBarWidth(StarThree_, *bars.three);
    if (bars.two) SetBarWidth(StarTwo_, *bars.two);
}

void Playing::StarRankDeal() {
    SoundsHandle::AudioPlay("arkanoid_game_stary");
    // Without two limits there is nothing to rate, so the level goes straight to End with the 1
    // star PrepareInit stored.
    if (StarRank.size() < 2) {
        GameStateNotice::SetGameState(EnumGameState::End);
        return;
    }
    UserStart = StarsFor(StarRank, PlayGameTime);
    AddMenu("星星评分");
}

// Turns prop events into effects. GoOnNoDie outranks the timed version: once set, both NoDie and
// CanDie are ignored until PrepareInit clears it for the next level.
void Playing::PropEventCallBack(EnumPropEvent event) {
    using BallEvents = Events::Playing::Ball;
    using BrickEvents = Events::Playing::Brick;
    switch (event) {
        case EnumPropEvent::NoDie:
            if (GoOnNoDie) return;
            // Adds to the time left instead of replacing it: a second pickup with 4 s remaining
            // gives 14 s.
            Prop_NoDie_Time += kNoDieSeconds;
            SetBottomWall(true);
            break;
        case EnumPropEvent::GoOnNoDie:
            GoOnNoDie = true;
            Prop_NoDie_Time = 0.0f;
            SetBottomWall(true);
            break;
        case EnumPropEvent::CanDie:
            if (GoOnNoDie) return;
            Prop_NoDie_Time = 0.0f;
            SetBottomWall(false);
            break;
        case EnumPropEvent::Impact:
            // The static is set before the events go out so that balls made later, which missed
            // the event, can still read the current state.
            Brick::nowBrickState = EnumBrickState::Impact;
            BrickEvents::BrickStateEvent.Emit(EnumBrickState::Impact);
            BallEvents::BallEvent.Emit(EnumBallEvent::Impact);
            break;
        case EnumPropEvent::UnImpact:
            Brick::nowBrickState = EnumBrickState::Default;
            BrickEvents::BrickStateEvent.Emit(EnumBrickState::Default);
            BallEvents::BallEvent.Emit(EnumBallEvent::Default);
            break;
        case EnumPropEvent::FallBall:
            // FallBallNum has to be filled before this event is sent; with zero the event has no
            // effect.
            if (FallBallNum > 0) isFallBall = true;
            break;
        case EnumPropEvent::BallChangeBig:
            BallEvents::BallEvent.Emit(EnumBallEvent::BallChangeBig);
            break;
    }
}

void Playing::PropCreateCallBack(Prop::EnumPropType type, int x, int y) {
    engine::Node* box = PropBoxGO_.TryGet();
    const Data::Prefab prefab = Data::GetPrefab("Prop");
    if (!box || !prefab) return;
    engine::Node& node = GetWorld().Instantiate(*prefab, box);
    node.SetName("Prop");
    node.SetActive(true);
    if (Prop* prop = node.GetComponent<Prop>()) {
        prop->Init(type, x, y);
    } else {
        Debug::LogError("砖块上面的PropScript为null");
    }
}

void Playing::PlayingEventCallBack(EnumPlayingEvent event) {
    switch (event) {
        case EnumPlayingEvent::Go_On_Game:
            GoOnGame();
            break;
        case EnumPlayingEvent::AddOneBall:
            AddOneBall();
            break;
        case EnumPlayingEvent::BrickDestroyEnd:
            // The old bricks are gone, so the load PrepareInit put off can go ahead.
            get_level();
            break;
    }
}

void Playing::SpecialEffectsCallBack(EnumSpecialEffects effect) {
    engine::Node& self = GetNode();
    switch (effect) {
        case EnumSpecialEffects::ZoomScreen:
            Restart(self.Find("Game"));
            break;
        case EnumSpecialEffects::UpAndDownVibration:
            Restart(&self);
            break;
        case EnumSpecialEffects::SplashScreen:
            Restart(self.Find("Canvas/Game/闪屏"));
            break;
    }
}

void Playing::OnButton(engine::Node& node) {
    SoundsHandle::TouchAudioPlay();
    Debug::Log("touch " + node.Name() + " button!");
    if (node.Name() != "暂停按钮" || !Running()) return;
    // Without its menu a pause could never be left.
    if (!GameStateNotice::Is(EnumGameState::Suspend) && AddMenu("暂停菜单")) {
        GameStateNotice::SetGameState(EnumGameState::Suspend);
    }
}

void Playing::GoHall() {
    // Suspending first stops Update, so the clock and ball drops stand still while the lobby takes
    // over.
    if (Running()) GameStateNotice::SetGameState(EnumGameState::Suspend);
    AppStateManage::SetAppState(EnumAppState::Hall);
}

// A status of 1 is a win; with any other value the pass flag and the stars are sent as 0, whatever
// the caller gave. The reply handler captures plain values only, so it can run after the play
// screen is gone.
void Playing::SendGameOver(int level_id, int status, int stars) {
    const GameLevelNet::GameEnd end{Config::GameID, level_id, status, status == 1 ? 1 : 0, status == 1 ? stars : 0};
    gameOverAwaited = true;
    GameLevelNet::PostGameEnd(end, [level_id, status, stars](const std::string& reply) {
        if (!Game::DealNet(reply)) return;
        std::string msg;
        const int code = Game::ReplyCode(reply, &msg);
        // Code -200 leads to a retry that sends the same report again, so callbacks from
        // WhenGameOverReplied stay queued until a reply with another code arrives.
        if (code != -200) GameOverReplied();
        if (code == 1) {
            // Only a win is a cleared level.
            if (status == 1) Game::levelclear();
        } else if (code == -200) {
            Game::ShowRetryAlert([level_id, status, stars] { SendGameOver(level_id, status, stars); });
        } else {
            Kesh::Notice::ShowOneButtonAlert(Game::GameCanvas.TryGet(), "提示", msg, Kesh::Notice::Call{});
        }
    });
}

// Runs the callback only on code 1. Code -200 offers a retry with the same callback, and other
// codes show the server's message with a button that leads back to the lobby, so a refused start
// does not go on to play.
void Playing::SendStartGame(int level_id, std::function<void()> callback) {
    GameLevelNet::PostStartGame(Config::GameID, level_id, [level_id, callback](const std::string& reply) {
        if (!Game::DealNet(reply)) return;
        std::string msg;
        const int code = Game::ReplyCode(reply, &msg);
        if (code == 1) {
            if (callback) callback();
        } else if (code == -200) {
            Game::ShowRetryAlert([level_id, callback] { SendStartGame(level_id, callback); });
        } else {
            Kesh::Notice::ShowOneButtonAlert(Game::GameCanvas.TryGet(), "提示", msg, Kesh::Notice::Call([] {
                                                 AppStateManage::SetAppState(EnumAppState::Hall);
                                             }));
        }
    });
}

}  // namespace Quon::DZK
