#pragma once
// The TapTap SDK stand-in: start-up with its configuration, login whose
// continuation runs on the main thread at the next frame, and the analytics
// service (set user, track event). Analytics go, one JSON object a line, to
// "analytics.jsonl" in the data folder and stay in memory for tests; nothing
// is sent before a successful start.
//
// The desktop login's outcome is the setting "/taptap/login_result":
// "success", "cancel" (SDK error 80002), "error" (SDK error
// "/taptap/login_error_code") or "exception" (a failure outside the SDK).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::bridge {

enum class TapTapRegion { MainlandChina = 0, Global = 1 };

struct TapTapAnalyticsConfig {
    bool enabled = false;
    std::string channel;
    std::string gameVersion;
    bool collectAdvertiserId = false;
};

struct TapTapConfig {
    std::string clientId;
    std::string clientToken;  // a secret: never logged
    std::string serverUrl;
    TapTapRegion region = TapTapRegion::MainlandChina;
    TapTapAnalyticsConfig analytics;
};

struct TapTapUser {
    std::string objectId;
    std::string nickname;
    std::string avatar;
};

struct TapTapError {
    bool fromSdk = false;  // an SDK error with a code, or any other failure
    int code = 0;
    std::string message;
};

inline constexpr int kTapTapLoginCancelled = 80002;

// One login; poll IsDone() (a routine may co_await it) or pass a continuation.
class TapTapLogin {
public:
    bool IsDone() const { return done_; }
    bool Succeeded() const { return user_.has_value(); }
    const std::optional<TapTapUser>& User() const { return user_; }
    const std::optional<TapTapError>& Error() const { return error_; }

private:
    friend class TapTapSdk;
    bool done_ = false;
    std::optional<TapTapUser> user_;
    std::optional<TapTapError> error_;
};

struct TapTapAnalyticsRecord {
    std::string kind;        // "set_user" or "track"
    std::string user;        // the analytics user at the time
    std::string event;       // track only
    std::string properties;  // track only: the JSON text as given
    double time = 0.0;       // unscaled seconds of the world's clock
};

class TapTapSdk {
public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";

    explicit TapTapSdk(World& world) : world_(&world) {}

    static TapTapSdk& Current();
    // Client id, token, server address and region from "/taptap/..."; the
    // analytics part is the caller's (it knows the channel and version).
    static TapTapConfig ConfigFromSettings();

    // Refuses (false, an error in the log) when the client id, token or
    // server address is empty; a second start keeps the first configuration.
    bool Init(const TapTapConfig& config);
    bool IsInitialized() const { return initialized_; }
    const TapTapConfig& Config() const { return config_; }

    using LoginContinuation = std::function<void(const TapTapLogin&)>;
    std::shared_ptr<const TapTapLogin> LoginAsync(LoginContinuation continuation = {});

    void SetUser(const std::string& userId);
    void TrackEvent(const std::string& eventName, const std::string& propertiesJson);
    const std::vector<TapTapAnalyticsRecord>& AnalyticsRecords() const { return records_; }

private:
    void Finish(TapTapLogin& login) const;
    void Record(TapTapAnalyticsRecord record);

    World* world_;
    TapTapConfig config_;
    bool initialized_ = false;
    std::string user_;
    std::vector<TapTapAnalyticsRecord> records_;
};

}  // namespace engine::bridge
