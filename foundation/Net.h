#pragma once
// The one transport to the game server. Every request is a form-encoded POST
// queued through Net::Post; the persistent pump object "Kesh_Net", made by the
// first Post of the process, starts at most one queued request per frame and
// hands each reply text to its callback on the main thread. Transport
// failures become a reply of the server's own envelope with code -200, so
// callers handle them on their ordinary reply path. The client also keeps the
// login token and user id (in memory and in the preference store) and
// chooses between the release and the test server.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/HttpForm.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class HttpClient;
class HttpTransport;
}  // namespace engine

namespace Quon::Kesh {

class Net : public engine::Component {
public:
    using Callback = std::function<void(const std::string&)>;

    struct NetHandler {
        struct Args {
            bool isEncrypt = false;
            std::string url;
            std::string msg;
            std::optional<engine::HttpForm> formMsg;
            Callback callback;
        };
        Args args;
    };

    // The reply the client writes itself for a failed request.
    struct ResData {
        std::string msg;
        int code = -200;
        std::string ToJson() const;
    };

    // Queues a POST of `data` to `url` (a path behind the base URL, or a full
    // URL beginning with "http"). Returns at once; `callback` runs later.
    static void Post(const std::string& url, engine::HttpForm data, Callback callback);
    // The text form: the form holds one field "Data" with the scrambled text,
    // and the reply is unscrambled before the callback.
    static void Post(const std::string& url, const std::string& text, Callback callback);

    // The static facade the other subsystems use.
    struct Public {
        static const std::string& GetAuth();
        static const std::string& GetUserID();
        static void SetAuth(const std::string& auth, const std::string& userId);
        static void Logout();
        static void SetDev(bool value);
        static bool GetDev();
        static std::string GetBaseUrl();
    };

    // The payload scrambler of the text form.
    static std::string Scramble(const std::string& text);
    // Throws std::runtime_error with the player-facing reasons.
    static std::string Unscramble(const std::string& text);

    static inline const std::string AuthSaveKey = "Auth";
    static inline const std::string UserIDSaveKey = "QORVA_User_ID";

    // Test seams: replace the transport (a fake), or forget all process state
    // (as a new process would start).
    static void UseTransport(std::unique_ptr<engine::HttpTransport> transport);
    static void ResetProcessState();
    static size_t Queued();

    void Awake() override;
    void Update(float dt) override;

private:
    static engine::Routine Request(NetHandler handler, std::string auth, std::string baseUrl);
    static engine::HttpClient& Client();
};

}  // namespace Quon::Kesh
