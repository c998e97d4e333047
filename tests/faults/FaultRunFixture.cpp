#include "tests/faults/FaultRunFixture.h"

#include "app/SceneRegistry.h"
#include "foundation/LobbyComponents.h"
#include "foundation/Net.h"
#include "platform/core/Node.h"
#include "platform/services/CurlMulti.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "platform/ui/Text.h"
#include "server/ServerLog.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace kesh::test {
namespace {

// Frames that still wait after the last sign of a request out: the gap
// between the client taking a request off its queue and the proxy
// accepting it.
constexpr int kSettleFrames = 10;
constexpr auto kBusyFrameWait = std::chrono::milliseconds(2);
// A hang or drip far below the client's own timeout looks the same to it at
// any length; short, so that the runs do not sit in it.
constexpr double kHangSeconds = 0.3;

}  // namespace

const char* NameOf(WayOn way) {
    switch (way) {
        case WayOn::None: return "nothing";
        case WayOn::Alert: return "an alert";
        case WayOn::Toast: return "a toast";
        case WayOn::LoginPage: return "the login page";
        case WayOn::Lobby: return "the lobby";
    }
    return "?";
}

std::string TestName(std::string_view faultName) {
    std::string name;
    for (const char c : faultName) name += c == '-' ? std::string("_minus") : std::string(1, c);
    return name;
}

FaultRunFixture::FaultRunFixture()
    : dbPath_(hw_.DataDir() / "server.db") {
    server::Log::SetEcho(false);
    RegisterLobbyComponents();
    app::RegisterScenes(hw_.World());
    server::ServerOptions options;
    options.dbPath = dbPath_.string();
    options.assetsDir = HeadlessWorld::SourceDir() / "assets";
    options.workerThreads = 4;
    server_ = std::make_unique<server::GameServer>(std::move(options));
    server_->Start(0);
}

FaultRunFixture::~FaultRunFixture() {
    // The client first: nothing may still be waiting on the proxy.
    Quon::Kesh::Net::ResetProcessState();
    if (proxy_) proxy_->Stop();
    server_->Stop();
    server::Log::SetEcho(true);
}

void FaultRunFixture::StartProxy(std::vector<FaultRule> rules) {
    proxy_ = std::make_unique<FaultProxy>("127.0.0.1", server_->Port(), std::move(rules), kHangSeconds);
    const std::string base = "http://127.0.0.1:" + std::to_string(proxy_->Start(0));
    engine::Settings::Set("/server/release_url", base);
    engine::Settings::Set("/server/test_url", base);
    engine::Settings::Set("/wechat/api_base_url", base);
}

nlohmann::json FaultRunFixture::Post(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& fields) {
    httplib::Client client("127.0.0.1", server_->Port());
    httplib::Params params(fields.begin(), fields.end());
    const auto result = client.Post(path, httplib::Headers{{"Auth", token_}}, params);
    if (!result || result->status != 200) {
        ADD_FAILURE() << path << ": no reply from the server";
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(result->body, nullptr, false);
}

void FaultRunFixture::StoreLogin(const std::string& uniqueId) {
    const auto login = Post("/app/app/common_login",
                            {{"platform", "6"}, {"unique_id", uniqueId}, {"usr_name", "玩家"}, {"reg_type", "1"}});
    token_ = login["data"].value("auth", "");
    const std::string uid = login["data"].value("uid", "");
    ASSERT_FALSE(token_.empty()) << login.dump();
    const auto identity = Post("/app/user/check_id", {{"name", "张三"}, {"idcard", "11010519491231002X"}});
    ASSERT_EQ(identity.value("code", 0), 1) << identity.dump();
    engine::Prefs::SetString(Quon::Kesh::Net::AuthSaveKey, token_);
    engine::Prefs::SetString(Quon::Kesh::Net::UserIDSaveKey, uid);
}

nlohmann::json FaultRunFixture::Totals() {
    const auto reply = Post("/app/game/check_product", {});
    return reply.value("data", nlohmann::json::object());
}

void FaultRunFixture::Frame() {
    const bool busy = Quon::Kesh::Net::Queued() > 0 || (proxy_ && proxy_->Open() > 0);
    busyFrames_ = busy ? kSettleFrames : std::max(0, busyFrames_ - 1);
    hw_.Frames(1);
    // A transfer out: wait for its socket, a frame's time at most, as the
    // app's --fast run does (a silent proxy gets real time, a reply none).
    if (engine::CurlMulti::WaitForActivity(HeadlessWorld::kFrame)) return;
    if (busyFrames_ > 0) std::this_thread::sleep_for(kBusyFrameWait);
}

bool FaultRunFixture::Shown(std::string_view path) const { return hw_.Find(path) != nullptr; }

std::string FaultRunFixture::TextAt(std::string_view path) const {
    const engine::Node* node = hw_.Find(path);
    const auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->GetText() : "";
}

WayOn FaultRunFixture::Look() {
    if (Shown("*/Alert/BG/Button_oneButton") || Shown("*/Alert/BG/Button_twoButton")) return WayOn::Alert;
    if (Shown("*/toastMenu/toastTip/Text")) return WayOn::Toast;
    const std::string& scene = hw_.World().ActiveScene();
    if (scene == "Login" && Shown("*/loginPage/BG/showLayout/Button_wechat") && !Shown("*/loginPage/BG/loading")) {
        return WayOn::LoginPage;
    }
    if (scene == "Hall" && Shown("*/hallFrame/top") && !Shown("*/idlePrefabs")) return WayOn::Lobby;
    return WayOn::None;
}

}  // namespace kesh::test
