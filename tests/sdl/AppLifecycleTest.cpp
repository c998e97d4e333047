// The desktop window's and the system's lifecycle events as the world's
// pause events, each change told once.

#include "platform/sdl/AppLifecycle.h"

#include "platform/core/Component.h"
#include "tests/support/HeadlessWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each pause call into a vector the test owns, in order and with repeats, so a change
// announced twice would show as an extra entry.
class PauseLog : public engine::Component {
public:
    // Not owned. It has to be set before the first event is handled, because OnApplicationPause
    // uses it without a null check.
    std::vector<std::string>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "unpause"); }
};

// Window changes share one SDL event type and differ in the window.event byte, so both have to be
// filled in. The phone's events, built by App, differ by type alone.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace

TEST(AppLifecycle, LeavingAndReturningPauseAndUnpauseOnce) {
    struct Case {
        std::string name;
        std::vector<SDL_Event> events;
        std::vector<std::string> heard;
        bool inBackgroundAfter;
    };
    // In the case announced twice, HIDDEN gives "pause" and MINIMIZED adds nothing, then SHOWN
    // gives "unpause" and RESTORED adds nothing. Returning without having left is silent too, so a
    // new lifecycle counts as in the foreground.
    const Case cases[] = {
        {"minimised and restored",
         {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, {"pause", "unpause"}, false},
        {"hidden then shown, announced twice",
         {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_SHOWN),
          Window(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "unpause"}, false},
        {"minimised then maximised", {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_MAXIMIZED)},
         {"pause", "unpause"}, false},
        {"phone background and foreground", {App(SDL_APP_DIDENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
         {"pause", "unpause"}, false},
        {"still minimised", {Window(SDL_WINDOWEVENT_MINIMIZED)}, {"pause"}, true},
        {"restored without leaving (un-maximise)", {Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_SHOWN)},
         {}, false},
        {"focus and resize are not about the background",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_SIZE_CHANGED), App(SDL_MOUSEMOTION)}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kesh::test::HeadlessWorld hw;
        std::vector<std::string> heard;
        hw.World().CreateRoot("listener").AddComponent<PauseLog>().heard = &heard;
        // A new lifecycle for each case, since it remembers whether the app is in the background:
        // "still minimised" ends there and would change what the next case hears.
        engine::sdl::AppLifecycle lifecycle;
        for (const SDL_Event& e : c.events) lifecycle.Handle(e, hw.World());
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(lifecycle.InBackground(), c.inBackgroundAfter);
    }
}
