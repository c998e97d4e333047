/*
 * Runs the brick-breaker headless against scripted server replies. The constructor installs the
 * fake transport and registers the components, scenes and levels; a test then calls OpenGame,
 * PlayLevel and StartPlay in that order, each checking the game state it must end in. The
 * remaining helpers read the scene's nodes and Brick::At, or inspect and answer the requests the
 * transport has recorded. Part of the state they touch is static, such as Config::Level and
 * Playing::DZK_level.
 */
#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/BrickComponents.h"
#include "brick/Config.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/LobbyComponents.h"
#include "foundation/Net.h"
#include "platform/bridge/TapTapSdk.h"
#include "platform/core/World.h"
#include "platform/physics/Contact2D.h"
#include "platform/services/Settings.h"
#include "platform/ui/Text.h"

namespace brick_test {

using namespace Quon::DZK;

nlohmann::json LevelJson(const std::vector<Cell>& cells, double speed, const std::vector<int>& starRank) {
    nlohmann::json map = nlohmann::json::array();
    // The whole grid is filled first, so a cell that no test lists still exists and reads as
    // having no brick.
    for (int y = 0; y < kRows; ++y) {
        nlohmann::json row = nlohmann::json::array();
        for (int x = 0; x < kCols; ++x) row.push_back({{"hasBrick", false}});
        map.push_back(row);
    }
    for (const Cell& c : cells) {
        // The row comes first: Cell {4, 1} lands in map[1][4], and a cell listed twice keeps the
        // later entry. Drop type 0 is a real type, so "no drop" is told by hasPropFall being
        // false, not by the 0 written for prop -1.
        map[c.y][c.x] = {{"BrickType", c.type}, {"PropType", c.prop < 0 ? 0 : c.prop}, {"color", ""},
                         {"BrickSprite", 1},    {"hasBrick", true},                   {"hasPropFall", c.prop >= 0},
                         {"hp", c.hp},          {"isNoDie", c.nodie}};
    }
    nlohmann::json level = {{"BallSpeed", speed}, {"HasGuide", false}, {"GuideID", 0}, {"Map", map}};
    if (!starRank.empty()) level["StarRank"] = starRank;
    return level;
}

BrickFixture::BrickFixture() {
    engine::Settings::Set("/server/release_url", "https://game.example.com");
    auto fake = std::make_unique<engine::FakeHttpTransport>();
    // The pointer is taken before the move empties the unique_ptr; it is usable only while the
    // client keeps the transport.
    fake_ = fake.get();
    Quon::Kesh::Net::UseTransport(std::move(fake));
    Quon::Kesh::Net::Public::SetAuth("token-1", "1000001");
    engine::bridge::TapTapConfig config;
    config.clientId = "client";
    config.clientToken = "token";
    config.serverUrl = "http://127.0.0.1:1";
    config.analytics.enabled = true;
    engine::bridge::TapTapSdk::Current().Init(config);

    RegisterLobbyComponents();
    RegisterBrickComponents();
    engine::World& world = hw_.World();
    RegisterBrickScene(world);
    // Hall and Login are bare roots, so leaving the game loads a scene without the lobby's own
    // content.
    world.RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallStub"); });
    world.RegisterScene("Login", [](engine::World& w) { w.CreateRoot("LoginStub"); });
    LevelDataMgr::StartLoadLevel();
    LevelDataMgr::SetCurLevel(kHallLevel);
}

BrickFixture::~BrickFixture() = default;

void BrickFixture::OpenGame() {
    hw_.World().LoadScene("DZK_Game");
    // The loader waits 0.1 s, then the hall screen hands over to play.
    hw_.Seconds(0.3f);
    // A failed ASSERT returns from this helper only; the test body goes on after the call.
    ASSERT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::BuyProp);
}

void BrickFixture::PlayLevel(const nlohmann::json& level) {
    ASSERT_TRUE(Playing::DZK_level.has_value());
    // The level must be in the table and Config::Level must point at it before ReStart is set. The
    // table has to be loaded by then, which is why OpenGame comes first.
    Playing::DZK_level->levels[kTestLevel] = level;
    Config::Level = kTestLevel;
    GameStateNotice::SetGameState(EnumGameState::ReStart);
    hw_.Frames(3);
    ASSERT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::BuyProp);
}

void BrickFixture::StartPlay() {
    ASSERT_TRUE(ui_.Tap("*/购买道具/BG/startBtn_jinruyouxi"));
    hw_.Frames(1);
    // A level with a tutorial waits on its page.
    if (GameStateNotice::Is(EnumGameState::Guide)) {
        hw_.Frames(1);
        ASSERT_TRUE(ui_.Tap("*/Canvas/Guide/遮罩"));
        hw_.Frames(1);
    }
    ASSERT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
}

std::vector<Ball*> BrickFixture::Balls() const {
    engine::Node* box = hw_.Find("*/Game/BallBox");
    std::vector<Ball*> out;
    if (!box) return out;
    for (engine::Node* child : box->Children()) {
        // A node marked for destruction can still hang under the box, so a ball already lost is
        // left out here.
        if (child->IsDestroying()) continue;
        if (auto* ball = child->GetComponent<Ball>()) out.push_back(ball);
    }
    return out;
}

Ball& BrickFixture::OnlyBall() const {
    const std::vector<Ball*> balls = Balls();
    // ASSERT macros need a void function, so this throws instead, and GoogleTest reports the
    // exception as a failure of the test.
    if (balls.size() != 1) throw std::runtime_error("expected one ball, found " + std::to_string(balls.size()));
    return *balls.front();
}

void BrickFixture::HitBrick(int x, int y) {
    Brick* brick = Brick::At(x, y);
    ASSERT_NE(brick, nullptr) << "no brick at " << x << "," << y;
    engine::physics::Contact2D contact;
    // The handler is called directly with a contact named "Ball", so a hit lands on an exact cell
    // without steering a real ball there.
    contact.name = "Ball";
    brick->OnCollisionEnter2D(contact);
}

int BrickFixture::BricksLeft() const {
    int n = 0;
    // Counts occupied cells, walls and no-die bricks included, unlike Brick::SurplusBrickNum.
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            if (Brick::At(x, y)) ++n;
    return n;
}

int BrickFixture::PropsFalling() const {
    engine::Node* box = hw_.Find("*/Game/PropBox");
    return box ? static_cast<int>(box->ChildCount()) : 0;
}

int BrickFixture::Sent(const std::string& path) const {
    int count = 0;
    // Matches by substring and includes requests already answered, so the count only makes sense
    // against the whole test so far.
    for (const auto& request : fake_->Requests()) count += request.url.find(path) != std::string::npos;
    return count;
}

std::string BrickFixture::LastBody(const std::string& path) const {
    std::string body;
    for (const auto& request : fake_->Requests()) {
        // Each match overwrites the one before, so the latest request wins; with no match the
        // result is empty.
        if (request.url.find(path) != std::string::npos) body = request.body;
    }
    return body;
}

void BrickFixture::Answer(const std::string& path, const std::string& body) {
    auto index = fake_->FindPending(path);
    ASSERT_TRUE(index.has_value()) << "no pending request to " << path;
    // The HTTP status is 200 even for a refusal, which is told by the code in the body. The two
    // frames let the game act on the reply before the test looks.
    fake_->Answer(*index, 200, body);
    hw_.Frames(2);
}

std::vector<std::string> BrickFixture::Toasts() const {
    std::vector<std::string> out;
    engine::Node* canvas = hw_.Find("GameCanvas/Canvas");
    if (!canvas) return out;
    for (auto* text : canvas->GetComponentsInChildren<engine::ui::Text>(true)) {
        // Every non-empty text under this canvas is listed, so callers look for a message with
        // Contains rather than compare the whole list.
        if (!text->GetText().empty()) out.push_back(text->GetText());
    }
    return out;
}

std::vector<std::string> BrickFixture::Tracked() const {
    std::vector<std::string> out;
    for (const auto& record : engine::bridge::TapTapSdk::Current().AnalyticsRecords()) {
        if (record.kind == "track") out.push_back(record.event);
    }
    return out;
}

}  // namespace brick_test
