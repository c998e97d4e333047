#pragma once
// Drives the app as a player would, one command a line ("#" starts a comment):
//   frames N | seconds S | tap PATH | drag PATH DX DY | type PATH TEXT | key back
//   wait-scene NAME [TIMEOUT_S] | wait-node PATH [TIMEOUT_S] | wait-gone PATH [TIMEOUT_S]
//   wait-text PATH TEXT [TIMEOUT_S] | expect-text PATH TEXT | expect-scene NAME
//   dump [PATH] | screenshot FILE.png | quit
//   pause | resume (the app goes to the background and comes back)
//   match3-bot win|lose PATH|MOVES [TIMEOUT_S] (plays the match-3 board until PATH
//   shows, or MOVES moves and the board's rest after them) | match3-board (prints it)
// PATH is a node path from a root ("Canvas/hallMenu/BG") or "*/suffix".
// An argument in double quotes may hold spaces ("*/Scroll View/Text"); \"
// and \\ stand for a quote and a backslash inside one.
// Taps and drags go through the input queue and the event system, so a
// covered node is not tapped.

#include "app/Match3Bot.h"
#include "platform/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class World;
}  // namespace engine

namespace kesh::app {

// What the runner needs from the UI and the renderer.
class ScriptDriver {
public:
    virtual ~ScriptDriver() = default;
    // Centre of the node's rect on screen (pixels, y down).
    virtual std::optional<engine::Vec2> ScreenPoint(engine::Node& node) = 0;
    // The text the node shows (its own text component or its first child's).
    virtual std::optional<std::string> TextOf(engine::Node& node) = 0;
    // Focuses an input field, types the text, and ends the edit.
    virtual bool Type(engine::Node& node, const std::string& text) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    // Output for the person running the script (dump).
    virtual void Print(const std::string& text) = 0;
};

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // the unquoted last argument of type/expect-text keeps its spaces
};

class ScriptRunner {
public:
    enum class Status { Running, Finished, Failed };

    // nullptr and a message in `error` when the script does not parse;
    // `source` (the file name) starts every message, with the line.
    static std::unique_ptr<ScriptRunner> Parse(const std::string& text, std::string& error,
                                               const std::string& source = "script");

    // Runs before each frame: carries out commands until one must wait.
    Status Step(engine::World& world, ScriptDriver& driver);
    const std::string& Error() const { return error_; }
    const std::vector<ScriptCommand>& Commands() const { return commands_; }
    bool QuitRequested() const { return quit_; }

private:
    bool Fail(const ScriptCommand& c, const std::string& message);
    bool Begin(engine::World& world, ScriptDriver& driver, const ScriptCommand& c);
    bool Waiting(engine::World& world, ScriptDriver& driver);
    bool Playing(engine::World& world, double now);

    std::string source_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::string error_;
    bool failed_ = false;
    bool quit_ = false;

    // The command in progress.
    enum class Wait { None, Frames, Until, Scene, Node, Gone, Text, Drag, Bot };
    Wait wait_ = Wait::None;
    int framesLeft_ = 0;
    double until_ = 0.0;
    std::string waitFor_;
    std::string waitText_;
    std::vector<engine::Vec2> dragPoints_;
    size_t dragStep_ = 0;
    Match3Bot bot_;
    Match3Bot::Goal botGoal_ = Match3Bot::Goal::Win;
    Match3Bot::Gesture gesture_;
    size_t gestureStep_ = 0;
    int movesLeft_ = -1;  // -1: play until the node shows
    const ScriptCommand* current_ = nullptr;
};

}  // namespace kesh::app
