/*
 * Runs the scene by replacing the screen below its own node whenever the app state changes. Awake
 * finds the canvas for toasts and alerts, Start clears old play counters, subscribes to the state
 * channel and shows the loader, and AppStateChange then picks each following screen from the Data
 * cache. The static helpers work without an instance. A network reply goes through DealNet first
 * and ReplyCode second, while the analytics calls read the current level and play statics at the
 * moment they are made.
 */
#include "brick/Game.h"

#include "brick/AppStateManage.h"
#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/Debug.h"
#include "brick/GameStateNotice.h"
#include "brick/Hall.h"
#include "brick/Playing.h"
#include "brick/Racket.h"
#include "brick/VibrateHandle.h"
#include "foundation/Common.h"
#include "foundation/DataCollect.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "foundation/Notice.h"
#include "brick/Data.h"
#include "platform/assets/Resources.h"
#include "platform/core/Guard.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <nlohmann/json.hpp>

namespace Quon::DZK {
namespace {

using Quon::Kesh::DataCollect;

constexpr const char* kLoadingTemplate = "DZK/Prefab/Loading";
constexpr DataCollect::gametype kDZK = DataCollect::gametype::DZK;

// The level is looked up only after IsHaveLevel confirms it; without a current level, analytics
// receive 0.
int LevelNum() { return LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel()) ? LevelDataMgr::GetLevelData().SmallLevel : 0; }
int Island() { return LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel()) ? LevelDataMgr::GetLevelData().BigLevel : 0; }
// The cast drops the fraction, so 59.9 seconds are reported as 59.
int PlayedSeconds() { return static_cast<int>(Playing::PlayGameTime); }

}  // namespace

void Game::BindTouch(engine::Node* node, TouchCallback callback) { Kesh::Common::BindTouch(node, std::move(callback)); }

void Game::BindTouch(engine::Node* node, const std::string& nodename, TouchCallback callback) {
    Kesh::Common::BindTouch(node, nodename, std::move(callback));
}

void Game::ClearChildNode(engine::Node* node) {
    if (!node) return;
    // Works on a copy of the list, so destroying children cannot disturb the iteration; the last
    // child goes first.
    const std::vector<engine::Node*> children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(**it);
}

void Game::AdaptationScreenCanvas(engine::Node* canvas) { Kesh::Common::AdaptationScreenCanvas(canvas); }

float Game::ScreenFit(const engine::Screen& screen) {
    const int w = screen.width;
    const int h = screen.height;
    if (w <= 0 || h <= 0) return 1.0f;
    // Compares the width with the width that the height would need at the target ratio. For
    // 1080x2400, 2400 / 16 = 150, times 9 is 1350, and 1080 / 1350 gives 0.8. A square screen
    // takes the landscape branch.
    const double s = w < h ? w / ((h / 16) * 9.0) : w / ((h / 9) * 16.0);
    // Wide screens are never enlarged. A height too small for the integer division makes the
    // divisor 0 and the quotient infinite, which also ends as 1.
    return s >= 1.0 || !(s > 0.0) ? 1.0f : static_cast<float>(s);
}

int Game::ReplyCode(const std::string& reply, std::string* msg) {
    const nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
    // Parsing runs without exceptions, so broken text arrives here as a discarded value and fails
    // the object test. A missing code, or one that is not an integer, counts as no envelope too.
    if (!j.is_object() || !j.contains("code") || !j["code"].is_number_integer()) return -200;
    if (msg && j.contains("msg") && j["msg"].is_string()) *msg = j["msg"].get<std::string>();
    return j["code"].get<int>();
}

bool Game::DealNet(const std::string& reply) {
    Debug::Log("======= data ============");
    Debug::Log(reply);
    // True means only that the login has not lapsed. Unreadable replies (-200) and server errors
    // pass as well, so callers still have to check the code.
    if (ReplyCode(reply) != -1) return true;
    engine::Guard("brick toast", [] { Toast("登录已失效"); });
    Kesh::Net::Public::Logout();
    engine::World::Current().LoadScene("Login");
    return false;
}

int Game::StringToInt(const std::string& s) {
    size_t used = 0;
    try {
        const int value = std::stoi(s, &used);
        // The whole string must be consumed: "12" gives 12, but "12a" stops after two characters
        // and gives 0. Empty or overflowing input makes stoi throw and also ends as 0, so callers
        // cannot tell a failure from a real zero.
        if (used == s.size()) return value;
    } catch (const std::exception&) {
    }
    Debug::LogError("StringToInt err string =" + s);
    return 0;
}

void Game::Toast(const std::string& text) { Kesh::Notice::ShowToast(GameCanvas.TryGet(), text); }

void Game::ShowRetryAlert(std::function<void()> retry) {
    Kesh::Notice::ShowOneButtonAlert(GameCanvas.TryGet(), "网络错误", "网络错误导致异常,点击下方确认按钮重试!~",
                                     Kesh::Notice::Call(std::move(retry)));
}

void Game::GetShareUrl(std::function<void(const DataWeChat&)> callback) {
    Kesh::Net::Post("/app/app/get_share_contents", engine::HttpForm{}, [callback](const std::string& reply) {
        if (!DealNet(reply)) return;
        std::string msg;
        const int code = ReplyCode(reply, &msg);
        if (code == -200) {
            // The retry repeats the whole request with the same callback, which has not run yet at
            // this point.
            ShowRetryAlert([callback] { GetShareUrl(callback); });
        } else if (code != 1) {
            Toast(msg);
        } else if (callback) {
            const nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
            DataWeChat out;
            // A reply without this section falls back to an empty object, so the callback still
            // runs, with four empty strings.
            const nlohmann::json wechat = j.value("/data/wechat"_json_pointer, nlohmann::json::object());
            if (wechat.is_object()) {
                out.image_url = wechat.value("image_url", "");
                out.summary = wechat.value("summary", "");
                out.target_url = wechat.value("target_url", "");
                out.title = wechat.value("title", "");
            }
            callback(out);
        }
    });
}

void Game::quit_level() { DataCollect::Game::quit_level(LevelNum(), 0, Island(), kDZK, PlayedSeconds()); }
void Game::levelLose() { DataCollect::Game::levelLose(LevelNum(), 0, Island(), kDZK, PlayedSeconds()); }
void Game::levelclear() {
    DataCollect::Game::levelclear(LevelNum(), Island(), 0, kDZK, PlayedSeconds(), 1, Playing::UserStart);
}
void Game::useItem(int itemID) { DataCollect::Game::useItem(LevelNum(), Island(), 0, itemID, kDZK, 1); }
void Game::buyItem(int itemID, int currencyNum) {
    DataCollect::Game::buyItem(itemID, 1, DataCollect::currencytype::Diamond, currencyNum,
                               DataCollect::consumptionresult::Success, kDZK);
}

// The game state is put back without emitting an event, so listeners do not react to this
// clean-up.
void Game::ResetPlayStatics() {
    GameStateNotice::Reset();
    Brick::ResetStatics();
    Ball::ResetStatics();
    Racket::ResetStatics();
    Playing::ResetStatics();
}

void Game::Awake() {
    engine::Node* canvas = GetWorld().FindPath("GameCanvas/Canvas");
    // A scene without this path leaves the reference empty instead of stopping the start-up.
    GameCanvas = canvas ? engine::Ref<engine::Node>(canvas) : engine::Ref<engine::Node>{};
    AdaptationScreenCanvas(canvas);
}

void Game::Start() {
    // A visit left mid-level (logout, a lapsed login) must not leak its
    // counters and game state into this one.
    ResetPlayStatics();
    const float s = ScreenFit(GetWorld().GetScreen());
    GetNode().SetLocalScale({s, s, s});
    Events::AppState::AppStateChangeEvent.On(this, &Game::AppStateChange);
    ClearChildNode(&GetNode());
    // The loader's own template comes straight from Resources, because the Data cache is filled
    // only once the loader runs.
    if (auto loading = engine::Resources::Get().LoadTemplate(kLoadingTemplate)) {
        engine::Node& screen = GetWorld().Instantiate(*loading, &GetNode());
        screen.SetName("Loading");
        screen.SetLocalScale({1, 1, 1});
    } else {
        Debug::LogError(std::string("LoadingAppState err! Loading Prefab =") + kLoadingTemplate);
    }
    VibrateHandle::LoadSetting();
    if (engine::render::Camera* camera = engine::render::Camera::Main(GetWorld())) {
        Debug::Log("orthographicSize = " + std::to_string(camera->OrthographicSize()));
    }
}

void Game::OnDestroy() {
    // Must name the same object and method as the On call in Start, or the channel would keep
    // calling a destroyed component.
    Events::AppState::AppStateChangeEvent.Off(this, &Game::AppStateChange);
    GameCanvas = {};
}

void Game::AppStateChange(EnumAppState oldState, EnumAppState newState) {
    Debug::Log(std::string("AppStateChange oldState=") + Name(oldState) + " newState=" + Name(newState));
    // The old screen goes before the new one is chosen, so a switch to Loading, or to a template
    // that is not cached, leaves the root empty.
    ClearChildNode(&GetNode());
    switch (newState) {
        case EnumAppState::Playing:
            LoadingAppState("Playing");
            break;
        case EnumAppState::Hall:
            // Records whether the hall was reached straight from the loader; it is set before
            // either route below is taken.
            Hall::isLoadingCome = oldState == EnumAppState::Loading;
            if (!LevelDataMgr::isDZK) {
                // Outside isDZK mode the hall is a separate scene, so no screen is created under
                // this node.
                StartRoutine(DataMgrScenes::LoadScene("Hall"));
                return;
            }
            LoadingAppState("Hall");
            break;
        case EnumAppState::DZKHall:
            // Uses the same template as Hall but stays in this scene whatever isDZK says.
            LoadingAppState("Hall");
            break;
        case EnumAppState::Loading:
            break;
    }
}

void Game::LoadingAppState(const std::string& name) {
    const Data::Prefab prefab = Data::GetPrefab(name);
    if (!prefab) {
        Debug::LogError("LoadingAppState err! Loading Prefab =" + name);
        return;
    }
    engine::Node& screen = GetWorld().Instantiate(*prefab, &GetNode());
    screen.SetName(name);
    screen.SetLocalScale({1, 1, 1});
    AdaptationScreenCanvas(screen.Find("Canvas"));
}

}  // namespace Quon::DZK
