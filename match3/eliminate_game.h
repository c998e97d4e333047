#pragma once
// The match-3 scene root on "Canvas": builds the board for the level the
// hall chose, the end menu over it on "TopCanvas", asks for the prop
// catalogue, and relays the board's end of the game to the end menu.

#include "match3/eliminate_endMenu.h"
#include "match3/eliminate_menu.h"
#include "match3/eliminate_propMenu.h"
#include "match3/eliminate_setMenu.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class World;
}  // namespace engine

class eliminate_game : public engine::Component {
public:
    static constexpr const char* kSceneName = "Eliminate";
    static constexpr const char* kCanvasTemplate = "Eliminate/UI/gameCanvas";
    static constexpr const char* kTopCanvasTemplate = "Eliminate/UI/topCanvas";

    static void Register(engine::World& world);

    void Awake() override;
    void Start() override;

    void gameEnd(bool isWin);
    int getStep() const;
    void addSteps(int num);
    eliminate_menu* board() const;
    // The board closes the prop bar's selection through this.
    void cancalProp();

    // Asks for the prop catalogue; `done` runs on every reply.
    static void setPropList(std::function<void()> done = {});

private:
    void bindPause();
    void createPropMenu(eliminate_menu& board);

    engine::Ref<engine::Node> topCanvas_;
    engine::Ref<eliminate_menu> board_;
    engine::Ref<eliminate_endMenu> endMenu_;
    engine::Ref<eliminate_setMenu> setMenu_;
    engine::Ref<eliminate_propMenu> propMenu_;
};
