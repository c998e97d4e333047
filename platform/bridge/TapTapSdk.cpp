/*
 * Imitates a login and analytics SDK with local settings and a local file. Init must succeed
 * first: until then SetUser and TrackEvent return without effect and a login ends with an error.
 * LoginAsync posts a closure to the bridge dispatcher; it lets Finish fill in a user or an error,
 * then runs the continuation. SetUser and TrackEvent both go through Record, which writes a line
 * to the file and keeps the record in memory.
 */
#include "platform/bridge/TapTapSdk.h"

#include "platform/bridge/BridgeDispatcher.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/core/Guard.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

namespace engine::bridge {
namespace {

// Appends one line to a data-folder file, owner-only like every file there.
bool AppendLine(std::string_view name, const std::string& line) {
    auto path = Files::DataPath(name);
    if (!path) return false;
    std::error_code ec;
    const auto folder = path->parent_path();
    // Errors in ec are not read; a folder that could not be made shows as a failed open below.
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    const int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A short write goes on from the first unwritten byte; an error or zero ends the loop, and
        // the size check below then returns false.
        if (n <= 0) break;
        written += size_t(n);
    }
    ::close(fd);
    return written == text.size();
}

}  // namespace

TapTapSdk& TapTapSdk::Current() { return World::Current().Service<TapTapSdk>(); }

TapTapConfig TapTapSdk::ConfigFromSettings() {
    TapTapConfig config;
    config.clientId = Settings::String("/taptap/client_id");
    config.clientToken = Settings::String("/taptap/client_token");
    config.serverUrl = Settings::String("/taptap/server_url");
    // Only 1 means global; every other value, such as 2, gives mainland China.
    config.region = Settings::Int("/taptap/region", 0) == 1 ? TapTapRegion::Global : TapTapRegion::MainlandChina;
    return config;
}

bool TapTapSdk::Init(const TapTapConfig& config) {
    if (initialized_) return true;
    if (config.clientId.empty() || config.clientToken.empty() || config.serverUrl.empty()) {
        Log::Error("TapTap SDK: start refused, the client id, client token or server address is empty");
        return false;
    }
    config_ = config;
    initialized_ = true;
    Log::Infof("TapTap SDK: started for client {} (region {}, analytics {})", config.clientId,
               config.region == TapTapRegion::MainlandChina ? "mainland China" : "global",
               config.analytics.enabled ? config.analytics.channel : std::string("off"));
    return true;
}

std::shared_ptr<const TapTapLogin> TapTapSdk::LoginAsync(LoginContinuation continuation) {
    auto login = std::make_shared<TapTapLogin>();
    // The closure shares ownership of the login, so it can finish even if the caller drops the
    // returned pointer. The outcome setting and start state are read when the closure runs, not at
    // this call.
    world_->Service<BridgeDispatcher>().Post([this, login, continuation = std::move(continuation)] {
        Finish(*login);
        if (continuation) Guard("TapTap login continuation", [&] { continuation(*login); });
    });
    return login;
}

void TapTapSdk::Finish(TapTapLogin& login) const {
    // Set first so that every branch, the early return included, leaves the login done.
    login.done_ = true;
    if (!initialized_) {
        login.error_ = TapTapError{false, 0, "TapTap SDK is not started"};
        return;
    }
    const std::string outcome = Settings::String("/taptap/login_result", "success");
    if (outcome == "success") {
        const std::string user = DesktopUserName();
        // For the user "ann" the id is "tap-ann" and the nickname "ann"; the avatar stays empty.
        login.user_ = TapTapUser{"tap-" + user, user, ""};
    } else if (outcome == "cancel") {
        login.error_ = TapTapError{true, kTapTapLoginCancelled, "login cancelled by the player"};
    } else if (outcome == "error") {
        const int code = Settings::Int("/taptap/login_error_code", 80001);
        login.error_ = TapTapError{true, code, "TapTap login failed"};
    } else {
        // Any other word ends here, so "exception" gives "TapTap login failed: exception" with
        // code 0.
        login.error_ = TapTapError{false, 0, "TapTap login failed: " + outcome};
    }
}

void TapTapSdk::SetUser(const std::string& userId) {
    if (!initialized_) return;
    user_ = userId;
    Record({"set_user", userId, "", "", 0.0});
}

void TapTapSdk::TrackEvent(const std::string& eventName, const std::string& propertiesJson) {
    if (!initialized_) return;
    Record({"track", user_, eventName, propertiesJson, 0.0});
}

void TapTapSdk::Record(TapTapAnalyticsRecord record) {
    record.time = world_->GetClock().unscaledTime;
    nlohmann::ordered_json line;
    line["time"] = record.time;
    line["kind"] = record.kind;
    line["user"] = record.user;
    if (record.kind == "track") {
        line["event"] = record.event;
        // Kept as an object in its own key order when it is JSON, else as text.
        auto parsed = json::ParseOrdered(record.properties);
        line["properties"] = parsed ? std::move(*parsed) : nlohmann::ordered_json(record.properties);
    }
    // With indent -1 and line breaks escaped by JSON, a record stays on one line; the replace
    // handler substitutes invalid UTF-8, where dump would otherwise throw.
    if (!AppendLine(kAnalyticsFile, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        Log::Warning("TapTap analytics: could not write the analytics log");
    }
    // Kept even when the file could not be written. The move comes last because the JSON line is
    // built from record.
    records_.push_back(std::move(record));
}

}  // namespace engine::bridge
