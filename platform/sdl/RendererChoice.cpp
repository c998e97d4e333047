/*
 * Gathers environment variables and device nodes into a plain record, then decides from that
 * record alone, so the decision step never touches the system.
 */
#include "platform/sdl/RendererChoice.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine::sdl {
namespace fs = std::filesystem;

namespace {

bool EnvOn(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0 && std::strcmp(value, "false") != 0;
}

bool HasGpuDevice(const fs::path& dev) {
    std::error_code ec;
    // A missing dri folder sets ec and yields an end iterator, so the loop is skipped and the
    // nvidia0 test below decides.
    for (const auto& entry : fs::directory_iterator(dev / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return fs::exists(dev / "nvidia0", ec);
}

}  // namespace

RendererChoice::Machine RendererChoice::Look(const fs::path& dev) {
    Machine m;
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    m.driverNamed = driver && *driver;
    m.gpuDevice = HasGpuDevice(dev);
    m.softwareGlForced = EnvOn("LIBGL_ALWAYS_SOFTWARE");
#ifdef __linux__
    m.knownPlatform = true;
#endif
    return m;
}

bool RendererChoice::UseSoftware(const Machine& machine) {
    // False means asking for acceleration, so a named driver or an unknown platform outranks a
    // missing GPU device.
    if (machine.driverNamed || !machine.knownPlatform) return false;
    return !machine.gpuDevice || machine.softwareGlForced;
}

}  // namespace engine::sdl
