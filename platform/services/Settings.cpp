/*
 * Holds all settings in one JSON document that begins as Defaults and is changed by Load, Reset
 * and Set. The typed getters share At, which finds the value for a JSON pointer, and each returns
 * its fallback when the value is missing or of the wrong type. Nothing here locks, so a change
 * must not overlap other access from another thread.
 */
#include "platform/services/Settings.h"

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/services/Files.h"

namespace engine::Settings {
namespace {

// Built on first use, so static initialisers elsewhere can read settings too.
nlohmann::json& Current() {
    static nlohmann::json settings = Defaults();
    return settings;
}

const ProcessState::Registration kProcessState{"engine::Settings", [] { Reset(); }};

// The result points into the live document and holds only until the next Load, Reset or Set. A
// malformed pointer, such as one without its leading slash, throws in the constructor and ends as
// null.
const nlohmann::json* At(const std::string& pointer) {
    try {
        const nlohmann::json::json_pointer p(pointer);
        const nlohmann::json& all = Current();
        if (!all.contains(p)) return nullptr;
        return &all.at(p);
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

}  // namespace

nlohmann::json Defaults() {
    // Everything points at the local game server on loopback; scripts/play
    // writes the real port into a settings file.
    const std::string local = "http://127.0.0.1:8080";
    // A braced list becomes an object only if each element is a pair starting with a string;
    // otherwise it turns into an array.
    return {
        {"server", {{"release_url", local}, {"test_url", local}, {"test_flag_available", true}, {"test_host", ""}}},
        {"brick", {{"level_service_url", local + "/api/get_level"}}},
        {"wechat",
         {{"app_id", "wx_local_desktop"},
          {"app_secret", "local-desktop-secret"},
          {"api_base_url", local},
          {"installed", true},
          {"login_code", ""},
          {"share_result", 0},
          {"download_url", "https://weixin.qq.com/"}}},
        {"taptap",
         {{"client_id", "local-client"},
          {"client_token", "local-token"},
          {"server_url", local + "/taptap"},
          {"region", 0},
          // Desktop stand-in login: "success", "cancel", "error" (an SDK error
          // with login_error_code) or "exception" (a failure outside the SDK).
          {"login_result", "success"},
          {"login_error_code", 80001}}},
        {"store", {{"oppo_app_id", ""}, {"vivo_app_id", ""}, {"xiaomi_app_id", ""}, {"xiaomi_app_key", ""}}},
        {"mail",
         {{"host", ""},
          {"port", 25},
          {"user", ""},
          {"password", ""},
          {"recipient", "feedback@example.com"},
          {"outbox", true}}},
        {"match3", {{"cipher_key", "kesh-local-save-cipher-key-00001"}}},
        {"app", {{"build", 1}, {"channel", 6}, {"privacy_url", local + "/privacy"}}},
        {"device", {{"model", "desktop"}, {"platform", "android"}}},
        {"engine", {{"fixed_step", 0.02}}},
        {"ca_bundle", ""},
        {"album_dir", ""},
    };
}

bool Load(const std::filesystem::path& file) {
    // Resetting first keeps values of an earlier file or Set from surviving, even when the read
    // fails.
    Reset();
    auto text = Files::ReadFile(file);
    if (!text) {
        Log::Warningf("settings file {} not found; using defaults", file.string());
        return false;
    }
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Errorf("settings file {} is not a JSON object; using defaults", file.string());
        return false;
    }
    // Objects merge key by key, so {"mail": {"port": 587}} changes the port and keeps the other
    // mail defaults; arrays are replaced whole, and a null removes the key.
    Current().merge_patch(parsed);
    return true;
}

void Reset() { Current() = Defaults(); }

void Set(const std::string& pointer, nlohmann::json value) {
    // Missing levels on the path are created; a malformed pointer throws here, unlike in At.
    Current()[nlohmann::json::json_pointer(pointer)] = std::move(value);
}

const nlohmann::json& All() { return Current(); }

std::string String(const std::string& pointer, const std::string& fallback) {
    const auto* v = At(pointer);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

int Int(const std::string& pointer, int fallback) {
    const auto* v = At(pointer);
    // Fractions count as numbers and are cut toward zero: 2.9 reads as 2.
    return v && v->is_number() ? v->get<int>() : fallback;
}

double Number(const std::string& pointer, double fallback) {
    const auto* v = At(pointer);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool Bool(const std::string& pointer, bool fallback) {
    const auto* v = At(pointer);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine::Settings
