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

    // The next move's gesture, or nothing while the board is busy, paused,
    // out of steps, without a move (it shuffles) or not there.
    std::optional<Gesture> Next(engine::World& world, Goal goal);
    // The last move played, for a failure message ("swap 3,4 -> 3,5").
    const std::string& LastMove() const { return lastMove_; }

private:
    int calmFrames_ = 0;
    std::string lastMove_;
};

}  // namespace kesh::app
