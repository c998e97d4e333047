#pragma once
// A player's hand on the match-3 board for scripts ("match3-bot"): once the
// board is at rest and takes moves, it reads the live board and plays one
// move as pointer gestures on the screen, so every move goes through the
// event system like a finger's. To win it plays the move the board's own
// possible-move search offers (a swipe, or a double tap on a special); to
// lose it prefers a swap whose match clears none of the open target blocks.

#include "platform/core/Input.h"
#include "platform/core/Math.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace kesh::app {

class Match3Bot {
public:
    enum class Goal { Win, Lose };

    struct PointerEvent {
        engine::PointerAction action;
        engine::Vec2 at;
    };
    // One list of pointer events a frame, in order.
    using Gesture = std::vector<std::vector<PointerEvent>>;

    // Call once a frame: true once the board has stayed at rest, ready for a
    // move, for a few frames.
    bool Ready(engine::World& world);
    // The next move's gesture for a ready board, or nothing when it has no
    // move (it shuffles).
    std::optional<Gesture> Next(engine::World& world, Goal goal);
    // The board as one line: steps, score, open targets and every cell's
    // block, rows from the top ("B" blue ... "." empty, "#" no cell); nothing
    // without a board.
    static std::optional<std::string> Describe(engine::World& world);
    // The last move played, for a failure message ("swap 3,4 -> 3,5").
    const std::string& LastMove() const { return lastMove_; }

private:
    int calmFrames_ = 0;
    std::string lastMove_;
    // The board before the last move, and the moves it refused since it last changed.
    std::string lastBoard_;
    std::set<std::string> refused_;
};

}  // namespace kesh::app
