/*
 * Owns the SDL window and its renderer, feeds events to the world and shows its frames. Open
 * builds everything in order and the destructor takes it down again, also after an Open that
 * stopped half way. UpdateLayout works out the letterbox that input, the world's screen size and
 * drawing share, so PumpEvents, which refreshes it, belongs before Present or SaveScreenshot in a
 * frame. Both of those go through Draw, which leaves presenting to its caller.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/DeviceClipboard.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::sdl {

namespace {

void RouteClipboardToSystem() {
    DeviceClipboard::SetSystemHooks(
        [] {
            // SDL hands over an allocated string, which is copied before it is freed; null becomes
            // an empty string.
            char* text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    // Failing here returns before an SdlWindow exists, so its destructor does not run
    // SDL_QuitSubSystem for a start that failed.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_, 150, 267);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (RendererChoice::UseSoftware(RendererChoice::Look())) {
        // Without this SDL would present the software picture through GL.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        window->native_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    } else {
        window->native_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    }
    // The retry gives up vsync as well, and it also covers a software request that failed above.
    if (!window->native_) {
        Log::Warningf("no accelerated renderer ({}); drawing in software", SDL_GetError());
        window->native_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->native_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window->native_, &info) == 0) {
        // Records what the renderer reports, which can differ from options.vsync, for instance
        // after the retry above.
        window->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Infof("window on {} video, {} renderer{}", SDL_GetCurrentVideoDriver(), info.name,
                   window->vsync_ ? " with vsync" : "");
    }
    // SDL reads this hint when a texture is created, so it has to be set before any are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window->renderer_ = std::make_unique<SdlRenderer>(window->native_);
    window->UpdateLayout(nullptr);
    RouteClipboardToSystem();
    AudioEngine::SetBackendFactory([](World&) -> std::unique_ptr<AudioBackend> { return MixerAudioBackend::Open(); });
    return window;
}

SdlWindow::~SdlWindow() {
    AudioEngine::SetBackendFactory({});
    // The hooks call SDL's clipboard, so they are taken away while video is still running.
    DeviceClipboard::SetSystemHooks({}, {});
    input_.WantText(false);
    // The texture cache inside was built on native_, so it has to go before that renderer is
    // destroyed.
    renderer_.reset();
    if (native_) SDL_DestroyRenderer(native_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::UpdateLayout(World* world) {
    int drawableW = 0, drawableH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(native_, &drawableW, &drawableH);
    SDL_GetWindowSize(window_, &windowW, &windowH);
    viewport_ = Letterbox(drawableW, drawableH);
    // A drawable 1600 wide in a window 800 wide gives 2 pixels per point; a zero-width window
    // falls back to 1.
    const float pixelsPerPoint = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    input_.SetLayout(viewport_, drawableW, drawableH, pixelsPerPoint);
    // An empty picture area leaves the world's last screen size in place, so the world is not
    // given a size of zero.
    if (world && viewport_.width > 0 && viewport_.height > 0) world->GetScreen() = {viewport_.width, viewport_.height};
}

bool SdlWindow::PumpEvents(World& world) {
    UpdateLayout(&world);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        lifecycle_.Handle(e, world);
        if (e.type == SDL_QUIT) {
            // A quit only clears the flag; the queue is still drained, so later events are not
            // left for the next call.
            open = false;
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateLayout(&world);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The button may come up where this window cannot see it, so the press is
                    // ended here, before the world hears that it lost focus.
                    input_.Release(world.GetInput());
                    world.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    open = false;
                    break;
                default:
                    break;
            }
        } else {
            input_.Handle(e, world.GetInput());
        }
    }
    return open;
}

FrameStats SdlWindow::Draw(World& world) {
    SDL_RenderSetViewport(native_, nullptr);
    SDL_SetRenderDrawColor(native_, 0, 0, 0, 255);
    SDL_RenderClear(native_);  // the letterbox bars
    const SDL_Rect area{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    // Drawing now starts from (0, 0) at the letterbox corner, so batches and clip rects need no
    // offset.
    SDL_RenderSetViewport(native_, &area);
    return renderer_->Render(world);
}

FrameStats SdlWindow::Present(World& world) {
    const FrameStats stats = Draw(world);
    SDL_RenderPresent(native_);
    return stats;
}

bool SdlWindow::SaveScreenshot(World& world, const std::filesystem::path& file, std::string& error) {
    if (viewport_.width <= 0 || viewport_.height <= 0) {
        error = "the window has no picture area";
        return false;
    }
    Draw(world);  // read back before presenting: the shown buffer's content is undefined
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, viewport_.width, viewport_.height, 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!picture) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    // The rect is taken within the viewport Draw set: the letterbox.
    if (SDL_RenderReadPixels(native_, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) != 0) {
        error = std::string("cannot read the window's picture: ") + SDL_GetError();
        return false;
    }
    // Presented before the file is written, so the frame is shown even if saving fails.
    SDL_RenderPresent(native_);
    if (IMG_SavePNG(picture.get(), file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::sdl
