#pragma once
// The app leaving the screen and coming back, as the world's pause events:
// a minimised or hidden window, or the system sending the app to the
// background, pauses it; restored, shown again or back in the foreground
// resumes it. Each change is told once, however many events announce it.

union SDL_Event;

namespace engine {
class World;
}

namespace engine::sdl {

class AppLifecycle {
public:
    // False when the event says nothing about being in the background.
    bool Handle(const SDL_Event& event, World& world);
    bool InBackground() const { return inBackground_; }

private:
    void Set(bool background, World& world);

    bool inBackground_ = false;
};

}  // namespace engine::sdl
