#pragma once
// A picture the size of the engine screen, drawn by SDL's software renderer:
// no display, no GPU, so headless runs and CI can take real screenshots.

#include "platform/sdl/SdlRenderer.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class World;
}

namespace engine::sdl {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False when SDL could not make the surface or its renderer (see Error()).
    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    FrameStats Render(World& world);
    // The last rendered frame as PNG.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;
    // RGBA bytes of the last frame, rows from the top.
    const SDL_Surface* Surface() const { return surface_; }
    uint32_t PixelRgba(int x, int y) const;  // 0xRRGGBBAA

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* native_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::string error_;
};

// Renders `world` at its screen size and writes the picture; keeps `target`
// between calls so textures are uploaded once (it is remade when the screen
// size changes).
bool SaveScreenshot(World& world, std::unique_ptr<OffscreenTarget>& target, const std::filesystem::path& file,
                    std::string& error);

}  // namespace engine::sdl
