#pragma once
// Base of the lobby's popup menus: the panel "BG" that opens and closes
// with the shared open and close animations, close buttons wired to close
// it, and the menu hidden before its first frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

class HallMenu : public engine::Component {
public:
    engine::Ref<engine::Node> menuBG;

    // Activates the menu and opens its panel.
    void OpenMenu();
    // Closes the panel, then deactivates the menu.
    void CloseMenu();

    void Awake() override;

protected:
    // Children of the menu whose tap closes it (those present are wired).
    virtual std::vector<std::string> CloseButtons() const { return {"BG/Button_Close", "BG/closeBtn"}; }
};
