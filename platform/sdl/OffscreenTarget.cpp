/*
 * Draws a world into an SDL surface in memory and reads it back as a PNG or as single pixels. The
 * constructor builds a surface, a software renderer on it and an SdlRenderer on top, and the
 * destructor takes them down in reverse. SaveScreenshot ties the steps together and reuses the
 * caller's target between calls.
 */
#include "platform/sdl/OffscreenTarget.h"

#include "platform/core/World.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::sdl {

// Stops at the first step that fails and leaves its reason in error_; renderer_ then stays null,
// which is what Ok() tests.
OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        error_ = "empty picture size";
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = SDL_GetError();
        return;
    }
    native_ = SDL_CreateSoftwareRenderer(surface_);
    if (!native_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(native_);
}

OffscreenTarget::~OffscreenTarget() {
    renderer_.reset();  // its textures belong to the native renderer
    if (native_) SDL_DestroyRenderer(native_);
    if (surface_) SDL_FreeSurface(surface_);
}

FrameStats OffscreenTarget::Render(World& world) {
    if (!renderer_) return {};
    return renderer_->Render(world);
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (!surface_) {
        error = error_;
        return false;
    }
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// Positions outside the picture give 0, the same value as a fully transparent black pixel. Rows
// are found by pitch, since they may be padded. Bytes 12 34 56 FF read as 0x123456FF.
uint32_t OffscreenTarget::PixelRgba(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool SaveScreenshot(World& world, std::unique_ptr<OffscreenTarget>& target, const std::filesystem::path& file,
                    std::string& error) {
    const Screen& screen = world.GetScreen();
    // A target that failed to build keeps its size, so it is not rebuilt until the screen size
    // changes or the caller resets it.
    if (!target || target->Width() != screen.width || target->Height() != screen.height) {
        target = std::make_unique<OffscreenTarget>(screen.width, screen.height);
    }
    if (!target->Ok()) {
        error = "offscreen rendering unavailable: " + target->Error();
        return false;
    }
    target->Render(world);
    return target->SavePng(file, error);
}

}  // namespace engine::sdl
