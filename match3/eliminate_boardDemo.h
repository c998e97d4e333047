#pragma once
// A board on its own, for screenshots and trying the rules by hand: holes,
// every terrain kind, the four specials and a target block on a fixed map.
// BuildBoard also serves tests that want a board from a cell map.

#include "match3/eliminate_menu.h"
#include "platform/core/Component.h"

namespace engine {
class Node;
}

class eliminate_boardDemo : public engine::Component {
public:
    static constexpr const char* kSceneName = "EliminateDemo";

    // The board view under `parent`, cells, blocks and terrain built, loaded
    // (still paused, as a board starts).
    static eliminate_menu& BuildBoard(engine::Node& parent, const Eliminate_Grid& mapList,
                                      const Eliminate_Grid& blockList, const Eliminate_Grid& terrainList);

    void Awake() override;
    bool WantsUpdate() const override { return false; }
};
