#include "app/ScriptRunner.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <charconv>
#include <sstream>

namespace kesh::app {
namespace {

constexpr double kDefaultTimeout = 10.0;
constexpr int kDragFrames = 12;

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ToDouble(const std::string& s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

struct Grammar {
    const char* verb;
    size_t minArgs;
    size_t maxArgs;
    bool restIsText;  // the last argument takes the rest of the line
};

const Grammar kGrammar[] = {
    {"frames", 1, 1, false},      {"seconds", 1, 1, false},     {"tap", 1, 1, false},
    {"drag", 3, 3, false},        {"type", 2, 2, true},         {"key", 1, 1, false},
    {"wait-scene", 1, 2, false},  {"wait-node", 1, 2, false},   {"expect-text", 2, 2, true},
    {"expect-scene", 1, 1, false}, {"screenshot", 1, 1, false}, {"quit", 0, 0, false},
    {"pause", 0, 0, false},       {"resume", 0, 0, false},
};

const Grammar* Find(const std::string& verb) {
    for (const Grammar& g : kGrammar) {
        if (verb == g.verb) return &g;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ScriptRunner> ScriptRunner::Parse(const std::string& text, std::string& error) {
    auto runner = std::unique_ptr<ScriptRunner>(new ScriptRunner());
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptCommand c;
        c.line = lineNo;
        std::istringstream words(line);
        words >> c.verb;
        const Grammar* g = Find(c.verb);
        if (!g) {
            error = "line " + std::to_string(lineNo) + ": unknown command \"" + c.verb + "\"";
            return nullptr;
        }
        std::string word;
        while (c.args.size() + 1 < std::max<size_t>(g->maxArgs, 1) && words >> word) c.args.push_back(word);
        if (g->restIsText) {
            std::string rest;
            std::getline(words, rest);
            rest = Trim(rest);
            if (!rest.empty()) c.args.push_back(rest);
        } else {
            while (words >> word) c.args.push_back(word);
        }
        if (c.args.size() < g->minArgs || c.args.size() > g->maxArgs) {
            error = "line " + std::to_string(lineNo) + ": \"" + c.verb + "\" takes " + std::to_string(g->minArgs) +
                    (g->maxArgs != g->minArgs ? "-" + std::to_string(g->maxArgs) : "") + " argument(s)";
            return nullptr;
        }
        runner->commands_.push_back(std::move(c));
    }
    return runner;
}

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
    error_ = "script line " + std::to_string(c.line) + " (" + c.verb + "): " + message;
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
    while (next_ < commands_.size() && !quit_) {
        const ScriptCommand& c = commands_[next_++];
        current_ = &c;
        if (!Begin(world, driver, c)) return Status::Failed;
        if (wait_ != Wait::None) return Status::Running;
    }
    return Status::Finished;
}

bool ScriptRunner::Begin(engine::World& world, ScriptDriver& driver, const ScriptCommand& c) {
    const double now = world.GetClock().unscaledTime;
    auto timeout = [&](size_t index) {
        double t = kDefaultTimeout;
        if (c.args.size() > index && !ToDouble(c.args[index], t)) t = -1;
        return t;
    };
    if (c.verb == "frames") {
        double n = 0;
        if (!ToDouble(c.args[0], n) || n < 0) return Fail(c, "needs a frame count");
        wait_ = Wait::Frames;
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
            wait_ = Wait::Frames;
            framesLeft_ = 1;
        } else {
            double dx = 0, dy = 0;
            if (!ToDouble(c.args[1], dx) || !ToDouble(c.args[2], dy)) return Fail(c, "needs DX and DY in pixels");
            dragPoints_.clear();
            for (int i = 0; i <= kDragFrames; ++i) {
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
    } else if (c.verb == "wait-scene" || c.verb == "wait-node") {
        const double t = timeout(1);
        if (t < 0) return Fail(c, "bad timeout " + c.args[1]);
        wait_ = c.verb == "wait-scene" ? Wait::Scene : Wait::Node;
        waitFor_ = c.args[0];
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
    } else if (c.verb == "screenshot") {
        std::string err;
        if (!driver.Screenshot(c.args[0], err)) return Fail(c, err);
    } else if (c.verb == "quit") {
        quit_ = true;
    } else if (c.verb == "pause") {
        // As a phone sends the app to the background.
        world.SetFocus(false);
        world.SetPaused(true);
    } else if (c.verb == "resume") {
        world.SetPaused(false);
        world.SetFocus(true);
    }
    return true;
}

bool ScriptRunner::Waiting(engine::World& world, ScriptDriver& /*driver*/) {
    const double now = world.GetClock().unscaledTime;
    switch (wait_) {
        case Wait::None: return false;
        case Wait::Frames: return framesLeft_-- > 0;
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
        case Wait::Drag:
            if (++dragStep_ < dragPoints_.size()) {
                world.GetInput().Pointer(engine::PointerAction::Move, dragPoints_[dragStep_]);
                return true;
            }
            world.GetInput().Pointer(engine::PointerAction::Up, dragPoints_.back());
            wait_ = Wait::Frames;
            framesLeft_ = 0;
            return true;
    }
    return false;
}

}  // namespace kesh::app
