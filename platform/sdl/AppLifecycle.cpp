/*
 * Reduces SDL application and window events to one background flag and passes its changes to the
 * world as pause or resume. Handle classifies the event first, then Set drops repeats.
 */
#include "platform/sdl/AppLifecycle.h"

#include "platform/core/World.h"

#include <SDL.h>

#include <optional>

namespace engine::sdl {
namespace {

// true: to the background, false: back, nullopt: neither.
std::optional<bool> BackgroundChange(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_DIDENTERBACKGROUND: return true;
        case SDL_APP_DIDENTERFOREGROUND: return false;
        // Window events need the second switch; the event union's window member is read only for
        // this type.
        case SDL_WINDOWEVENT: break;
        default: return std::nullopt;
    }
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: return false;
        default: return std::nullopt;
    }
}

}  // namespace

bool AppLifecycle::Handle(const SDL_Event& event, World& world) {
    const std::optional<bool> background = BackgroundChange(event);
    if (!background) return false;
    Set(*background, world);
    // Also true for a repeated announcement that changed nothing: the result tells what the event
    // was about.
    return true;
}

void AppLifecycle::Set(bool background, World& world) {
    if (background == inBackground_) return;
    inBackground_ = background;
    world.SetPaused(background);
}

}  // namespace engine::sdl
