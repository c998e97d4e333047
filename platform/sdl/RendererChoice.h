#pragma once
// Which SDL renderer the desktop window asks for. With a GPU, the
// accelerated one. Where OpenGL could only be drawn in software (no GPU
// device, or software GL forced), SDL's own software renderer draws the same
// picture (the one screenshots come from) with about half the memory and CPU
// of a software GL driver, and presents through the window system's shared
// memory instead of a GL texture. SDL_RENDER_DRIVER, when set, decides.

#include <filesystem>

namespace engine::sdl {

struct RendererChoice {
    struct Machine {
        bool driverNamed = false;     // SDL_RENDER_DRIVER is set
        bool gpuDevice = false;       // a DRM or NVIDIA device node exists
        bool softwareGlForced = false;  // LIBGL_ALWAYS_SOFTWARE is on
        bool knownPlatform = false;   // one where the checks above mean something
    };

    // The running machine; `dev` is the device folder ("/dev").
    static Machine Look(const std::filesystem::path& dev = "/dev");
    static bool UseSoftware(const Machine& machine);
};

}  // namespace engine::sdl
