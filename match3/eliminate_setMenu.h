#pragma once
// The pause menu: four switches, a restart that starts the same level again
// through the server, and a way back to the hall; each of the last two asks
// first in a dialog of its own. The board stays paused while it is open.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>

namespace engine {
class Node;
}

class eliminate_setMenu : public engine::Component {
public:
    static constexpr const char* kTemplate = "Pub_UI/setMenu";
    static constexpr const char* kRestartTemplate = "Pub_UI/restartMenu";
    static constexpr const char* kBackHallTemplate = "Pub_UI/backtohomeMenu";

    void Start() override;
    void setButtonEvent(std::function<void()> closeCall);
    void openSetMenu();
    void closeSetMenu();

    // A restart request or a scene change is under way.
    bool isLoad = false;

private:
    void initButton();
    engine::Node& initDialog(const char* path, const char* closeChild);
    void openDialog(engine::Node& dialog);
    void startGame();
    void backHall();

    engine::Ref<engine::Node> menuBG_;
    engine::Ref<engine::Node> restartMenu_;
    engine::Ref<engine::Node> backHallMenu_;
};
