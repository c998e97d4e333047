#pragma once
// The root of the brick-breaker's scene. It fits the play field to the
// screen, shows the loader and then swaps screens on every app-state change,
// and offers the services every brick-breaker screen uses: button binding,
// child clearing, the reply pre-check, the share contents and analytics.

#include "brick/Events.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace Quon::DZK {

class Game : public engine::Component {
public:
    struct DataWeChat {
        std::string image_url;
        std::string summary;
        std::string target_url;
        std::string title;
    };

    // Parent of every toast and alert the brick-breaker shows.
    static inline engine::Ref<engine::Node> GameCanvas;

    using TouchCallback = std::function<void(engine::Node&)>;
    static void BindTouch(engine::Node* node, TouchCallback callback);
    static void BindTouch(engine::Node* node, const std::string& nodename, TouchCallback callback);
    static void ClearChildNode(engine::Node* node);
    static void AdaptationScreenCanvas(engine::Node* canvas);
    // The play field's scale on a screen of this size: 1, or less on screens
    // narrower than 9:16 (portrait) or 16:9 (landscape).
    static float ScreenFit(const engine::Screen& screen);

    // The reply pre-check: a lapsed login (-1) logs out and goes to "Login".
    static bool DealNet(const std::string& reply);
    // Code of a reply envelope; -200 when the text is no envelope.
    static int ReplyCode(const std::string& reply, std::string* msg = nullptr);
    static int StringToInt(const std::string& s);
    static void GetShareUrl(std::function<void(const DataWeChat&)> callback);
    // The retry alert of a failed request: its button sends it again.
    static void ShowRetryAlert(std::function<void()> retry);
    static void Toast(const std::string& text);

    static void quit_level();
    static void levelLose();
    static void levelclear();
    static void useItem(int itemID);
    static void buyItem(int itemID, int currencyNum);

    // Process-wide counters a new visit must not inherit from a visit left
    // mid-level.
    static void ResetPlayStatics();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    void AppStateChange(EnumAppState oldState, EnumAppState newState);

private:
    void LoadingAppState(const std::string& name);

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Game",
                                                                         [] { GameCanvas = {}; }};
};

}  // namespace Quon::DZK
