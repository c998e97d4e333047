#pragma once
// The framework's own notices: a toast, a one-button and a two-button alert.
// Each call makes a fresh copy of "Pub_UI/toastMenu" or "Pub_UI/Alert" under
// `parent` (named like the template); the copy removes itself when done.
// Toasts are not queued: close calls overlap at the same place.

#include "foundation/ResMgr.h"
#include "platform/core/ProcessState.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace Quon::Kesh {

class Notice {
public:
    using Call = std::function<void()>;
    using AlertCall = std::function<void(engine::Node&)>;

    static void ShowToast(engine::Node* parent, const std::string& content);
    // The button closes the alert, then calls `callback`.
    static void ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                   Call callback);
    // The button calls `callback` with the alert, which stays up: the
    // callback decides whether to destroy it.
    static void ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                   AlertCall callback);
    // Either button closes the alert, then calls its callback.
    static void ShowTwoButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                   Call cancelCallback, Call confirmCallback);

    // Does the work. A template missing a part it needs is logged and its
    // copy removed; nothing raises.
    class MB {
    public:
        static inline ResMgr::Prefab AlertGo;
        static inline ResMgr::Prefab ToastGo;

        static void ShowToast(engine::Node* parent, const std::string& content);
        static void ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                       Call callback);
        static void ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                       AlertCall callback);
        static void ShowTwoButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                       Call cancelCallback, Call confirmCallback);

        // Back to a fresh start (tests, through engine::ProcessState::ResetAll).
        static void ResetProcessState();
        static inline const engine::ProcessState::Registration processState_{"Notice::MB", &ResetProcessState};
    };
};

}  // namespace Quon::Kesh
