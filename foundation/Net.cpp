/*
 * Queues form posts and sends them from a persistent pump component. Post appends to ResList,
 * Update takes one entry per frame, and the Request routine sends it, waits, and passes the reply
 * to the callback. Requests leave in queue order but do not wait for each other, so replies may
 * arrive in a different order. Queue, login, pump reference and HTTP client share one
 * ProcessState, which Awake fills with the stored login.
 */
#include "foundation/Net.h"

#include "foundation/Debug.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/services/Crypto.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quon::Kesh {
namespace {

constexpr double kTimeoutSeconds = 30.0;

struct ProcessState {
    bool IsDev = false;
    std::string Auth;
    std::string userid;
    // The pump object; a pump gone (its world ended, or someone destroyed
    // it) is made again by the next Post rather than leaving the queue
    // waiting for ever.
    engine::Ref<Net> pump;
    std::deque<Net::NetHandler> ResList;
    std::unique_ptr<engine::HttpClient> client;
};

ProcessState& State() {
    // Built on first use, so it is ready even when another static initialiser calls in early.
    static ProcessState state;
    return state;
}

const engine::ProcessState::Registration kProcessState{"Quon::Kesh::Net", [] { Net::ResetProcessState(); }};

// "scheme://host:port" of a URL, lower-cased; empty when it has none. A URL
// with user information names no host we trust.
std::string Origin(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    const size_t start = scheme + 3;
    // The search starts behind "://", otherwise the scheme's own slashes would end the origin.
    // Cutting here also means an '@' in a path or query does not count as user information.
    const size_t end = url.find_first_of("/?#", start);
    std::string origin = url.substr(0, end == std::string::npos ? url.size() : end);
    if (origin.find('@', start) != std::string::npos) return "";
    // tolower needs a non-negative value, hence the unsigned char parameter.
    std::transform(origin.begin(), origin.end(), origin.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return origin;
}

void EnsurePump() {
    ProcessState& s = State();
    if (s.pump.Alive()) return;
    engine::World& world = engine::World::Current();
    // The node name must match the one Awake tests, or the new pump would remove itself.
    s.pump = &world.CreateRoot("Kesh_Net").AddComponent<Net>();
}

}  // namespace

std::string Net::ResData::ToJson() const {
    nlohmann::ordered_json j;
    j["msg"] = msg;
    j["code"] = code;
    return j.dump();
}

void Net::Post(const std::string& url, engine::HttpForm data, Callback callback) {
    EnsurePump();
    NetHandler handler;
    // The false flag leaves the reply text as received; the form is sent as given.
    handler.args = {false, url, "", std::move(data), std::move(callback)};
    State().ResList.push_back(std::move(handler));
}

void Net::Post(const std::string& url, const std::string& text, Callback callback) {
    EnsurePump();
    NetHandler handler;
    // With no form present, Request builds one from the text; the true flag makes it scramble the
    // text and unscramble the reply.
    handler.args = {true, url, text, std::nullopt, std::move(callback)};
    State().ResList.push_back(std::move(handler));
}

const std::string& Net::Public::GetAuth() { return State().Auth; }
const std::string& Net::Public::GetUserID() { return State().userid; }

void Net::Public::SetAuth(const std::string& auth, const std::string& userId) {
    engine::Prefs::SetString(AuthSaveKey, auth);
    engine::Prefs::SetString(UserIDSaveKey, userId);
    State().Auth = auth;
    State().userid = userId;
}

void Net::Public::Logout() {
    // Requests still queued at logout go out with an empty token, since Update reads Auth when it
    // dequeues them.
    engine::Prefs::Delete(AuthSaveKey);
    engine::Prefs::Delete(UserIDSaveKey);
    State().Auth.clear();
    State().userid.clear();
}

void Net::Public::SetDev(bool value) { State().IsDev = value; }
bool Net::Public::GetDev() { return State().IsDev; }

std::string Net::Public::GetBaseUrl() {
    return State().IsDev ? engine::Settings::String("/server/test_url") : engine::Settings::String("/server/release_url");
}

std::string Net::Scramble(const std::string& text) {
    // The key starts at 1 because XOR with 0 would leave the text unchanged. It travels as the
    // first byte so the receiver can undo the XOR: key 5 turns "{" (0x7B) into the bytes 05 7E,
    // which encode as "BX4=".
    const auto key = static_cast<unsigned char>(engine::Random::Range(1, 250));
    std::string bytes(1, static_cast<char>(key));
    for (char c : text) bytes.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ key));
    return engine::Crypto::Base64Encode(bytes);
}

std::string Net::Unscramble(const std::string& text) {
    const std::string bytes = engine::Crypto::Base64Decode(text);
    // Guards the read of the key byte below.
    if (bytes.empty()) throw std::runtime_error("接收的数据异常!");
    const auto key = static_cast<unsigned char>(bytes[0]);
    std::string out;
    for (size_t i = 1; i < bytes.size(); ++i) out.push_back(static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ key));
    // A body holding just the key byte leaves the output empty, so that is tested before the first
    // character is read.
    if (out.empty() || out[0] != '{') throw std::runtime_error("接收的数据异常!不是以{开头的json!");
    return out;
}

void Net::UseTransport(std::unique_ptr<engine::HttpTransport> transport) {
    State().client = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings(), std::move(transport));
}

void Net::ResetProcessState() {
    ProcessState& s = State();
    s.IsDev = false;
    s.Auth.clear();
    s.userid.clear();
    s.pump = nullptr;
    s.ResList.clear();
    s.client.reset();
}

size_t Net::Queued() { return State().ResList.size(); }

engine::HttpClient& Net::Client() {
    ProcessState& s = State();
    if (!s.client) s.client = std::make_unique<engine::HttpClient>(engine::HttpConfig::FromSettings());
    return *s.client;
}

void Net::Awake() {
    // Only the pump object carries the client; copies elsewhere remove themselves.
    if (GetNode().Name() != "Kesh_Net") {
        // Removes the component alone, not its node, and returns before the login is loaded.
        GetWorld().Destroy(*this);
        return;
    }
    GetWorld().MakePersistent(GetNode());
    ProcessState& s = State();
    // Empty stored values are skipped, so a pump made again later does not wipe a login held in
    // memory.
    if (const std::string auth = engine::Prefs::GetString(AuthSaveKey); !auth.empty()) s.Auth = auth;
    if (const std::string id = engine::Prefs::GetString(UserIDSaveKey); !id.empty()) s.userid = id;
}

void Net::Update(float) {
    // Runs even with an empty queue, because requests already sent still need their replies
    // processed.
    Client().Pump();
    ProcessState& s = State();
    if (s.ResList.empty()) return;
    // The entry is moved out and popped before its routine starts, so a callback that posts again
    // can change the queue freely.
    NetHandler next = std::move(s.ResList.front());
    s.ResList.pop_front();
    // Base URL, test flag and token are read as the request leaves the queue.
    StartRoutine(Request(std::move(next), s.Auth, Public::GetBaseUrl()));
}

// Parameters are taken by value so that they live in the routine across the wait, whatever happens
// to the login or queue meanwhile.
engine::Routine Net::Request(NetHandler handler, std::string auth, std::string baseUrl) {
    const Callback callback = handler.args.callback;
    // True only when "http" stands at position 0. Other paths are appended to the base URL with no
    // separator added.
    const bool fullUrl = handler.args.url.rfind("http", 0) == 0;
    const std::string url = fullUrl ? handler.args.url : baseUrl + handler.args.url;
    Debug::Log(baseUrl);

    engine::HttpForm form = handler.args.formMsg.value_or(engine::HttpForm{});
    // An empty text sends a form without the "Data" field.
    if (!handler.args.formMsg && handler.args.isEncrypt && !handler.args.msg.empty()) {
        form.Add("Data", Scramble(handler.args.msg));
    }
    engine::HttpRequest request = engine::HttpRequest::PostForm(url, form).WithTimeout(kTimeoutSeconds);
    // The token travels only to the game server's own host.
    if (!fullUrl || Origin(url) == Origin(baseUrl)) request.WithHeader("Auth", auth);

    auto op = Client().Send(std::move(request));
    co_await op;

    if (!op->Succeeded()) {
        Debug::LogError(op->Error());
        // This reply is already plain JSON, so it skips Unscramble even for the text form.
        const std::string reply = ResData{op->Error(), -200}.ToJson();
        try {
            if (callback) callback(reply);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
        co_return;
    }
    try {
        // Unscrambling sits inside the try, so a malformed reply is logged instead of escaping the
        // routine.
        const std::string text = handler.args.isEncrypt ? Unscramble(op->Body()) : op->Body();
        if (callback) callback(text);
    } catch (const std::exception& e) {
        engine::Log::Error("============= 回调函数内部错误 ===========");
        engine::Log::Error(e.what());
    }
}

}  // namespace Quon::Kesh
