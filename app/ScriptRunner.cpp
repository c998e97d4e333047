/*
 * Turns script text into a checked list of commands and plays them against a live world over many
 * frames. Parsing stops at the first bad line and gives no runner, so a script with a syntax error
 * runs no command at all. Step starts commands in order; Begin either finishes one at once or sets
 * wait_, and Waiting then polls that wait on later Steps until it clears. The wait fields are
 * shared by the commands, so just one can be in progress at a time. A run-time error goes through
 * Fail, which latches failed_ and ends the run.
 */
#include "app/ScriptRunner.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace kesh::app {
namespace {

// Seconds allowed to the wait commands and match3-bot when the script gives no timeout.
constexpr double kDefaultTimeout = 10.0;
// A drag has 13 points, 0 to 12: the press is at point 0, then comes one move a Step, then the
// release.
constexpr int kDragFrames = 12;

// Stripping '\r' lets scripts with Windows line endings parse, since getline leaves it on the
// line.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The whole string must be a number, so "5s" and "" both fail. For "5s" the 5 is still written to
// out, so callers must go by the result and not by out.
bool ToDouble(const std::string& s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

struct Grammar {
    const char* verb;
    size_t minArgs;
    size_t maxArgs;
    bool restIsText;  // the last argument takes the rest of the line unless quoted
};

// Counts leave out the verb itself. A verb added here also needs a branch in Begin, which ends in
// success for a verb it has no branch for.
const Grammar kGrammar[] = {
    {"frames", 1, 1, false},      {"seconds", 1, 1, false},      {"tap", 1, 1, false},
    {"drag", 3, 3, false},        {"type", 2, 2, true},          {"key", 1, 1, false},
    {"wait-scene", 1, 2, false},  {"wait-node", 1, 2, false},    {"wait-gone", 1, 2, false},
    {"wait-text", 2, 3, false},   {"expect-text", 2, 2, true},   {"expect-scene", 1, 1, false},
    {"dump", 0, 1, false},        {"screenshot", 1, 1, false},   {"quit", 0, 0, false},
    {"pause", 0, 0, false},       {"resume", 0, 0, false},       {"match3-bot", 2, 3, false},
    {"match3-board", 0, 0, false},
};

const Grammar* Find(const std::string& verb) {
    for (const Grammar& g : kGrammar) {
        if (verb == g.verb) return &g;
    }
    return nullptr;
}

// A bare ".png" is refused because it has no file name. The cast to unsigned char is needed
// because tolower is undefined for negative char values.
bool EndsWithPng(const std::string& file) {
    if (file.size() <= 4) return false;
    std::string tail = file.substr(file.size() - 4);
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == ".png";
}

// Reads one command line word by word; a word in double quotes may hold
// spaces, \" and \\.
class LineReader {
public:
    // Keeps a reference, so the line must outlive the reader.
    explicit LineReader(const std::string& line) : line_(line) {}

    // Skips blanks before it looks, so trailing blanks never count as one more argument.
    bool AtEnd() {
        SkipSpace();
        return pos_ >= line_.size();
    }

    // A quote opens a quoted word only as its first character; later in a word it is an ordinary
    // character. At the end of the line this gives an empty word and true, so callers check AtEnd
    // first.
    bool Next(std::string& word, std::string& error) {
        SkipSpace();
        word.clear();
        if (pos_ < line_.size() && line_[pos_] == '"') return Quoted(word, error);
        while (pos_ < line_.size() && !IsSpace(line_[pos_])) word += line_[pos_++];
        return true;
    }

    // The rest of the line as one argument: the unquoted text as written, or
    // one quoted word with nothing after it.
    bool Rest(std::string& text, std::string& error) {
        SkipSpace();
        if (pos_ < line_.size() && line_[pos_] == '"') {
            if (!Quoted(text, error)) return false;
            if (!AtEnd()) {
                error = "nothing may follow the quoted text";
                return false;
            }
            return true;
        }
        // Quotes and backslashes inside unquoted text stay as written; escapes are handled only in
        // Quoted.
        text = Trim(line_.substr(pos_));
        pos_ = line_.size();
        return true;
    }

private:
    static bool IsSpace(char ch) { return ch == ' ' || ch == '\t'; }
    void SkipSpace() {
        while (pos_ < line_.size() && IsSpace(line_[pos_])) ++pos_;
    }

    // Expects pos_ to be on the opening quote. On success pos_ is just past the closing one, at a
    // blank or the end of the line.
    bool Quoted(std::string& word, std::string& error) {
        word.clear();
        ++pos_;  // the opening quote
        while (pos_ < line_.size() && line_[pos_] != '"') {
            // Only a quote or a backslash can be escaped; a backslash before any other character
            // is kept as text.
            if (line_[pos_] == '\\' && pos_ + 1 < line_.size() &&
                (line_[pos_ + 1] == '"' || line_[pos_ + 1] == '\\')) {
                ++pos_;
            }
            word += line_[pos_++];
        }
        if (pos_ >= line_.size()) {
            error = "a quote is not closed";
            return false;
        }
        ++pos_;  // the closing quote
        if (pos_ < line_.size() && !IsSpace(line_[pos_])) {
            error = "a closing quote must end its argument";
            return false;
        }
        return true;
    }

    const std::string& line_;
    size_t pos_ = 0;
};

// Splits one line into its command; an error message when it does not fit
// the grammar.
std::optional<ScriptCommand> ParseLine(const std::string& line, std::string& error) {
    ScriptCommand c;
    LineReader reader(line);
    if (!reader.Next(c.verb, error)) return std::nullopt;
    const Grammar* g = Find(c.verb);
    if (!g) {
        error = "unknown command \"" + c.verb + "\"";
        return std::nullopt;
    }
    // For a verb with free text the last argument is held back for Rest: "type P a b" reads one
    // word, P, and then takes "a b" as the text.
    const size_t words = g->restIsText ? g->maxArgs - 1 : g->maxArgs;
    std::string word;
    while (c.args.size() < words && !reader.AtEnd()) {
        if (!reader.Next(word, error)) return std::nullopt;
        c.args.push_back(word);
    }
    // An empty quoted text still counts as an argument, so expect-text can ask for an empty text
    // with "".
    if (g->restIsText && !reader.AtEnd()) {
        if (!reader.Rest(word, error)) return std::nullopt;
        c.args.push_back(word);
    }
    // Catches both words left over and too few arguments. The range is shown only when the limits
    // differ: "1-2" for wait-node, "3" for drag.
    if (!reader.AtEnd() || c.args.size() < g->minArgs) {
        error = "\"" + c.verb + "\" takes " + std::to_string(g->minArgs) +
                (g->maxArgs != g->minArgs ? "-" + std::to_string(g->maxArgs) : "") + " argument(s)";
        return std::nullopt;
    }
    // Checked while parsing, so a wrong file name shows up before any command has run.
    if (c.verb == "screenshot" && !EndsWithPng(c.args[0])) {
        error = "screenshot writes PNG only: " + c.args[0] + " must end in .png";
        return std::nullopt;
    }
    return c;
}

// One line a node, indented by depth; the children of an inactive node are
// left out (no path reaches them).
void DumpTree(const engine::Node& node, int depth, std::string& out) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + node.Name() + (node.ActiveSelf() ? " [on]" : " [off]");
    // Counts direct children only, not the whole subtree.
    if (!node.ActiveSelf() && node.ChildCount() > 0) out += " (" + std::to_string(node.ChildCount()) + " hidden)";
    out += '\n';
    if (!node.ActiveSelf()) return;
    for (size_t i = 0; i < node.ChildCount(); ++i) DumpTree(*node.Child(i), depth + 1, out);
}

}  // namespace

std::unique_ptr<ScriptRunner> ScriptRunner::Parse(const std::string& text, std::string& error,
                                                  const std::string& source) {
    auto runner = std::unique_ptr<ScriptRunner>(new ScriptRunner());
    runner->source_ = source;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // of the script file.
        ++lineNo;
        const std::string line = Trim(raw);
        // A "#" starts a comment only as the first non-blank character; after a command it is read
        // as an argument.
        if (line.empty() || line[0] == '#') continue;
        std::string message;
        auto command = ParseLine(line, message);
        if (!command) {
            error = source + ":" + std::to_string(lineNo) + ": " + message;
            return nullptr;
        }
        command->line = lineNo;
        runner->commands_.push_back(std::move(*command));
    }
    return runner;
}

// Always returns false so that Begin can return its result directly. Waiting and Playing drop the
// result and return true; Step then tells a failure from a running wait by failed_.
bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
    error_ = source_ + ":" + std::to_string(c.line) + " (" + c.verb + "): " + message;
    failed_ = true;
    engine::Log::Error(error_);
    return false;
}

ScriptRunner::Status ScriptRunner::Step(engine::World& world, ScriptDriver& driver) {
    if (failed_) return Status::Failed;
    if (wait_ != Wait::None) {
        if (Waiting(world, driver)) return failed_ ? Status::Failed : Status::Running;
        wait_ = Wait::None;
    }
    // Commands that need no wait run in the same Step, so an expect-text after a wait-node checks
    // the very state that ended the wait.
    while (next_ < commands_.size() && !quit_) {
        const ScriptCommand& c = commands_[next_++];
        // Points into commands_, which must not grow after Parse, because Waiting and Playing use
        // this pointer on later Steps to report errors.
        current_ = &c;
        if (!Begin(world, driver, c)) return Status::Failed;
        if (wait_ != Wait::None) return Status::Running;
    }
    return Status::Finished;
}

bool ScriptRunner::Begin(engine::World& world, ScriptDriver& driver, const ScriptCommand& c) {
    const double now = world.GetClock().unscaledTime;
    // Reads the optional timeout at this argument index: 10 when it is absent, -1 when it is not a
    // number. Callers reject anything below 0, so both bad text and negative numbers are refused,
    // while 0 is allowed.
    auto timeout = [&](size_t index) {
        double t = kDefaultTimeout;
        if (c.args.size() > index && !ToDouble(c.args[index], t)) t = -1;
        return t;
    };
    if (c.verb == "frames") {
        double n = 0;
        if (!ToDouble(c.args[0], n) || n < 0) return Fail(c, "needs a frame count");
        wait_ = Wait::Frames;
        // Fractions are cut off: 2.7 becomes 2.
        framesLeft_ = static_cast<int>(n);
    } else if (c.verb == "seconds") {
        double s = 0;
        if (!ToDouble(c.args[0], s) || s < 0) return Fail(c, "needs a number of seconds");
        wait_ = Wait::Until;
        until_ = now + s;
    } else if (c.verb == "tap" || c.verb == "drag") {
        engine::Node* node = world.FindPath(c.args[0]);
        if (!node) return Fail(c, "no active node at " + c.args[0]);
        auto at = driver.ScreenPoint(*node);
        if (!at) return Fail(c, c.args[0] + " has no place on screen");
        if (c.verb == "tap") {
            world.GetInput().Pointer(engine::PointerAction::Down, *at);
            world.GetInput().Pointer(engine::PointerAction::Up, *at);
            // Holds the next command back so that the tap can be handled first.
            wait_ = Wait::Frames;
            framesLeft_ = 1;
        } else {
            double dx = 0, dy = 0;
            // Checked before the press is sent, so a bad distance does not leave the pointer down.
            if (!ToDouble(c.args[1], dx) || !ToDouble(c.args[2], dy)) return Fail(c, "needs DX and DY in pixels");
            dragPoints_.clear();
            for (int i = 0; i <= kDragFrames; ++i) {
                // Points are spread evenly from the node's centre: with DX 120 they lie 10 pixels
                // apart, and point 6 is at +60.
                const float t = static_cast<float>(i) / kDragFrames;
                dragPoints_.push_back({at->x + static_cast<float>(dx) * t, at->y + static_cast<float>(dy) * t});
            }
            dragStep_ = 0;
            wait_ = Wait::Drag;
            world.GetInput().Pointer(engine::PointerAction::Down, dragPoints_[0]);
        }
    } else if (c.verb == "type") {
        engine::Node* node = world.FindPath(c.args[0]);
        if (!node) return Fail(c, "no active node at " + c.args[0]);
        if (!driver.Type(*node, c.args[1])) return Fail(c, c.args[0] + " is not an input field");
        wait_ = Wait::Frames;
        framesLeft_ = 1;
    } else if (c.verb == "key") {
        if (c.args[0] != "back") return Fail(c, "only \"key back\" is known");
        world.GetInput().PressBack();
        wait_ = Wait::Frames;
        framesLeft_ = 1;
    } else if (c.verb == "wait-scene" || c.verb == "wait-node" || c.verb == "wait-gone") {
        const double t = timeout(1);
        if (t < 0) return Fail(c, "bad timeout " + c.args[1]);
        wait_ = c.verb == "wait-scene" ? Wait::Scene : c.verb == "wait-node" ? Wait::Node : Wait::Gone;
        waitFor_ = c.args[0];
        until_ = now + t;
    } else if (c.verb == "wait-text") {
        const double t = timeout(2);
        // The hint covers unquoted text: "wait-text P two words" parses with "two" as the text and
        // "words" as the timeout.
        if (t < 0) return Fail(c, "bad timeout " + c.args[2] + " (quote a text with spaces)");
        wait_ = Wait::Text;
        waitFor_ = c.args[0];
        waitText_ = c.args[1];
        until_ = now + t;
    } else if (c.verb == "expect-text") {
        engine::Node* node = world.FindPath(c.args[0]);
        if (!node) return Fail(c, "no active node at " + c.args[0]);
        auto text = driver.TextOf(*node);
        if (!text) return Fail(c, c.args[0] + " shows no text");
        const std::string want = c.args.size() > 1 ? c.args[1] : "";
        if (*text != want) return Fail(c, "expected \"" + want + "\" but " + c.args[0] + " shows \"" + *text + "\"");
    } else if (c.verb == "expect-scene") {
        if (world.ActiveScene() != c.args[0]) {
            return Fail(c, "expected scene " + c.args[0] + " but the scene is " + world.ActiveScene());
        }
    } else if (c.verb == "dump") {
        std::string out;
        if (c.args.empty()) {
            for (const engine::Node* root : world.Roots()) DumpTree(*root, 0, out);
        } else {
            const engine::Node* node = world.FindPath(c.args[0]);
            if (!node) return Fail(c, "no active node at " + c.args[0]);
            DumpTree(*node, 0, out);
        }
        driver.Print(out);
    } else if (c.verb == "screenshot") {
        std::string err;
        if (!driver.Screenshot(c.args[0], err)) return Fail(c, err);
    } else if (c.verb == "quit") {
        quit_ = true;
    } else if (c.verb == "match3-bot") {
        if (c.args[0] != "win" && c.args[0] != "lose") return Fail(c, "plays to \"win\" or to \"lose\"");
        const double t = timeout(2);
        if (t < 0) return Fail(c, "bad timeout " + c.args[2]);
        botGoal_ = c.args[0] == "win" ? Match3Bot::Goal::Win : Match3Bot::Goal::Lose;
        // Drops the gesture of an earlier match3-bot command, so Playing starts by looking at the
        // board.
        gesture_.clear();
        gestureStep_ = 0;
        double moves = -1;
        // A number of 0 or more is a move count; anything else leaves -1 and is taken as a node
        // path, which waitFor_ holds.
        movesLeft_ = ToDouble(c.args[1], moves) && moves >= 0 ? static_cast<int>(moves) : -1;
        wait_ = Wait::Bot;
        waitFor_ = c.args[1];
        until_ = now + t;
    } else if (c.verb == "match3-board") {
        const auto board = Match3Bot::Describe(world);
        if (!board) return Fail(c, "no match-3 board");
        engine::Files::FlushWrites();  // the board shown is the board saved
        driver.Print("match3-board: " + *board + "\n");
    } else if (c.verb == "pause") {
        // As a phone sends the app to the background.
        world.SetFocus(false);
        world.SetPaused(true);
    } else if (c.verb == "resume") {
        // Undoes pause in reverse order: unpaused first, then focused.
        world.SetPaused(false);
        world.SetFocus(true);
    }
    return true;
}

// Returns true while the command is in progress, and also when it has just failed. Each awaited
// condition is tested before its deadline, so one that comes true on a late frame still passes.
bool ScriptRunner::Waiting(engine::World& world, ScriptDriver& driver) {
    const double now = world.GetClock().unscaledTime;
    switch (wait_) {
        case Wait::None: return false;
        // With framesLeft_ at 1 the first poll returns true and leaves 0, and the second returns
        // false and lets the next command start.
        case Wait::Frames: return framesLeft_-- > 0;
        // The small margin absorbs rounding in the clock: with until_ at 1.0, a time of 0.9999995
        // counts as reached.
        case Wait::Until: return now + 1e-6 < until_;
        case Wait::Scene:
            if (world.ActiveScene() == waitFor_) return false;
            if (now >= until_) Fail(*current_, "scene " + waitFor_ + " did not load in time (scene is " +
                                                   world.ActiveScene() + ")");
            return true;
        case Wait::Node:
            if (world.FindPath(waitFor_)) return false;
            if (now >= until_) Fail(*current_, "node " + waitFor_ + " did not appear in time");
            return true;
        case Wait::Gone:
            // Also passes when the node was never there.
            if (!world.FindPath(waitFor_)) return false;
            if (now >= until_) Fail(*current_, "node " + waitFor_ + " is still there");
            return true;
        case Wait::Text: {
            engine::Node* node = world.FindPath(waitFor_);
            const std::optional<std::string> text = node ? driver.TextOf(*node) : std::nullopt;
            // An empty optional equals no string, not even an empty one, so a missing node or one
            // without text keeps waiting.
            if (text == waitText_) return false;
            if (now >= until_) {
                Fail(*current_, "expected \"" + waitText_ + "\" in time but " + waitFor_ +
                                    (!node ? " is not there" : text ? " shows \"" + *text + "\"" : " shows no text"));
            }
            return true;
        }
        case Wait::Drag:
            // Increments first because Begin already sent point 0 as the press.
            if (++dragStep_ < dragPoints_.size()) {
                world.GetInput().Pointer(engine::PointerAction::Move, dragPoints_[dragStep_]);
                return true;
            }
            world.GetInput().Pointer(engine::PointerAction::Up, dragPoints_.back());
            // Moves to a frame wait with nothing left, so the release gets one frame before the
            // next command. Returning true matters: on false, Step would go on at once.
            wait_ = Wait::Frames;
            framesLeft_ = 0;
            return true;
        case Wait::Bot: return Playing(world, now);
    }
    return false;
}

// One frame of the bot: the next frame of a gesture under way, else the end
// check, else a new move once the board is ready for one.
bool ScriptRunner::Playing(engine::World& world, double now) {
    // A started gesture is played to its end before the node or the deadline is checked, so the
    // pointer is not left down halfway.
    if (gestureStep_ < gesture_.size()) {
        for (const Match3Bot::PointerEvent& e : gesture_[gestureStep_]) world.GetInput().Pointer(e.action, e.at);
        ++gestureStep_;
        return true;
    }
    if (movesLeft_ < 0 && world.FindPath(waitFor_)) return false;
    // Comes before the Ready check, so a board that never comes to rest still times out.
    if (now >= until_) {
        const std::string last = bot_.LastMove().empty() ? "no move was played" : "last move: " + bot_.LastMove();
        Fail(*current_, (movesLeft_ < 0 ? "node " + waitFor_ + " did not appear" : "the moves were not played") +
                            " in time (" + last + ")");
        return true;
    }
    if (!bot_.Ready(world)) return true;
    // Tested only after Ready, so with 2 moves the command ends when the board has settled after
    // the second.
    if (movesLeft_ == 0) return false;  // the moves are played and the board is at rest
    // With no move to play the count stays as it is, and the next Step asks again.
    if (auto gesture = bot_.Next(world, botGoal_)) {
        gesture_ = std::move(*gesture);
        gestureStep_ = 0;
        if (movesLeft_ > 0) --movesLeft_;
    }
    return true;
}

}  // namespace kesh::app
