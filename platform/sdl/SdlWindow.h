#pragma once
// The desktop window: portrait, resizable, the picture letterboxed to the
// phone's aspect; the engine screen is the letterbox in drawable pixels.
// Owns SDL's video and the window's renderer; while it is open, the system
// clipboard backs the device clipboard and SDL2_mixer plays the sound.

#include "platform/sdl/AppLifecycle.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class World;
}

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Kesh";
    int width = 450;
    int height = 800;
    bool vsync = true;
};

class SdlWindow {
public:
    // nullptr and a message when there is no display or SDL refuses.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes pending events: input into the world's input, size changes into
    // its screen, focus into its application events. False once the window
    // was closed.
    bool PumpEvents(World& world);
    // Draws the world into the letterbox and shows the picture.
    FrameStats Present(World& world);

    // Draws the world as Present does and writes the letterbox as read back
    // from the window's renderer (PNG).
    bool SaveScreenshot(World& world, const std::filesystem::path& file, std::string& error);

    // Whether presenting waits for the display (else the caller paces).
    bool Vsync() const { return vsync_; }
    const Viewport& CurrentViewport() const { return viewport_; }
    SdlInput& Input() { return input_; }

private:
    SdlWindow() = default;
    void UpdateLayout(World* world);
    FrameStats Draw(World& world);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* native_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInput input_;
    AppLifecycle lifecycle_;
    Viewport viewport_;
    bool vsync_ = false;
};

}  // namespace engine::sdl
